// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunFolders.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

const char NamePrefix[] = "tamrel-";
// The mark of a folder that follows the lock rule; written only once the lock is held.
const char MarkName[] = ".tamrel-in-use";
// Deeper than any folder of ours; DOS may make folders on a drive that is ours.
constexpr int MaxDepth = 32;

// An entry as getdents64 returns it.
struct DirectoryEntry {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool IsFolder(int folder, const DirectoryEntry &entry)
{
    if (entry.type != DT_UNKNOWN)
        return entry.type == DT_DIR;
    struct stat status;
    return ::fstatat(folder, entry.name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

bool RemoveContents(int folder, int depth);

bool RemoveEntry(int folder, const DirectoryEntry &entry, int depth)
{
    if (!IsFolder(folder, entry))
        return ::unlinkat(folder, entry.name, 0) == 0;
    const int below = ::openat(folder, entry.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (below < 0)
        return false;
    const bool emptied = RemoveContents(below, depth + 1);
    ::close(below);
    return emptied && ::unlinkat(folder, entry.name, AT_REMOVEDIR) == 0;
}

// One pass over the folder's entries; true when it held none or all went. Entries that
// go while the folder is read may make the reading skip others: the caller reads again.
bool RemovePass(int folder, int depth, bool &removedAny)
{
    alignas(DirectoryEntry) char buffer[2048];
    bool removedAll = true;
    if (::lseek(folder, 0, SEEK_SET) != 0)
        return false;
    for (;;) {
        const long read = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (read <= 0)
            return read == 0 && removedAll;
        for (long at = 0; at < read;) {
            const auto &entry = *reinterpret_cast<const DirectoryEntry *>(buffer + at);
            at += entry.length;
            if (IsDotOrDotDot(entry.name))
                continue;
            if (RemoveEntry(folder, entry, depth))
                removedAny = true;
            else
                removedAll = false;
        }
    }
}

bool RemoveContents(int folder, int depth)
{
    if (depth > MaxDepth)
        return false;
    for (;;) {
        bool removedAny = false;
        const bool removedAll = RemovePass(folder, depth, removedAny);
        if (removedAll && !removedAny)
            return true;
        if (!removedAny)
            return false;
    }
}

// Takes the folder when it was left behind: this user's, marked, and held by nobody.
// Returns its descriptor, locked, or -1.
int TakeLeftFolder(const QByteArray &path)
{
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    struct stat status;
    const bool left = ::fstat(folder, &status) == 0 && status.st_uid == ::geteuid()
                      && ::flock(folder, LOCK_EX | LOCK_NB) == 0
                      && ::faccessat(folder, MarkName, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    if (!left) {
        ::close(folder);
        return -1;
    }
    return folder;
}

} // namespace

OwnFolder::OwnFolder()
{
    QByteArray name = QFile::encodeName(QDir::tempPath()) + '/' + NamePrefix + "XXXXXX";
    if (!::mkdtemp(name.data()))
        return;
    Path = QFile::decodeName(name);
    const int folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A start-up that looks at the folder just now lets go at once: it is not marked yet.
    const bool locked = folder >= 0 && ::flock(folder, LOCK_SH) == 0;
    const int mark = locked ? ::openat(folder, MarkName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
    if (mark < 0) {
        if (folder >= 0)
            ::close(folder);
        ::rmdir(name.constData());
        Path.clear();
        return;
    }
    ::close(mark);
    Lock = folder;
}

OwnFolder::~OwnFolder()
{
    if (Lock < 0)
        return;
    RemoveFolderTree(Lock, QFile::encodeName(Path).constData());
    ::close(Lock);
}

void OwnFolder::HandOver()
{
    if (Lock >= 0)
        ::close(Lock);
    Lock = -1;
}

bool RemoveFolderTree(int folder, const char *path)
{
    return RemoveContents(folder, 0) && ::rmdir(path) == 0;
}

void RemoveLeftFolders()
{
    const QString temporary = QDir::tempPath();
    const QStringList names = QDir(temporary).entryList({QLatin1String(NamePrefix) + QLatin1Char('*')},
                                                        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(temporary + QLatin1Char('/') + name);
        const int folder = TakeLeftFolder(path);
        if (folder < 0)
            continue;
        RemoveFolderTree(folder, path.constData());
        ::close(folder);
    }
}

} // namespace platform
