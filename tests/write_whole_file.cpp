// SPDX-License-Identifier: GPL-3.0-or-later
// Writes SIZE bytes of "N" to FILE through platform::WriteWholeFile and exits with 0 when
// it reports success. With LIMIT the process may write no file beyond LIMIT bytes, so
// that a write fails after it has begun. Run by the tests as another user.
// Usage: write_whole_file FILE SIZE [LIMIT]
#include "platform/SafeFile.h"

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    if (argc > 3) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead
        const rlimit limit{rlim_t(std::atoll(argv[3])), rlim_t(std::atoll(argv[3]))};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
    }
    const QByteArray bytes(qsizetype(std::atoll(argv[2])), 'N');
    return platform::WriteWholeFile(QString::fromLocal8Bit(argv[1]), bytes) ? 0 : 1;
}
