// SPDX-License-Identifier: GPL-3.0-or-later
// Writes SIZE bytes of "N" to FILE through platform::WriteWholeFile and exits with 0 when
// it reports success. With LIMIT the process may write no file beyond LIMIT bytes, so
// that a write fails after it has begun; with "end-after-write" in its place the process
// ends as soon as an in-place write has put the new bytes into the file, before its
// recovery copy is removed. Run by the tests as another user.
// Usage: write_whole_file FILE SIZE [LIMIT | end-after-write]
#include "platform/SafeFile.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    if (argc > 3 && std::strcmp(argv[3], "end-after-write") == 0) {
        platform::InPlaceWriteDone = [] { ::_exit(3); };
    } else if (argc > 3) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead
        const rlimit limit{rlim_t(std::atoll(argv[3])), rlim_t(std::atoll(argv[3]))};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
    }
    const QByteArray bytes(qsizetype(std::atoll(argv[2])), 'N');
    return platform::WriteWholeFile(QString::fromLocal8Bit(argv[1]), bytes) ? 0 : 1;
}
