// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own temporary folders, "tamrel-XXXXXX" in the system's temporary folder:
// one for the program, one for each run that may outlive it. A folder is in use while an
// open descriptor of it holds a lock (flock) on it: the program holds its own folder's,
// a run's goes with its DOSBox and with the process that removes the folder when that
// DOSBox ends. A mark file says that a folder follows this rule; a folder with the mark
// that nobody holds any more was left behind, and the next start removes it.
#include <QString>

namespace platform {

class OwnFolder
{
public:
    // Makes the folder, locked and marked; isValid says whether that worked.
    OwnFolder();
    // Removes the folder and all in it, unless it was handed over.
    ~OwnFolder();
    OwnFolder(const OwnFolder &) = delete;
    OwnFolder &operator=(const OwnFolder &) = delete;

    bool isValid() const { return Lock >= 0; }
    QString path() const { return Path; }
    QString filePath(const QString &name) const { return Path + QLatin1Char('/') + name; }
    // The open descriptor that holds the lock.
    int lockDescriptor() const { return Lock; }
    // Another process holds the lock now and removes the folder: this object lets go of both.
    void HandOver();

private:
    QString Path;
    int Lock = -1;
};

// Removes everything below the folder, given by an open descriptor, and then the folder
// itself by its path. Links are removed, never followed. Only plain system calls, so that
// a process forked from the program may call it. True when all is gone.
bool RemoveFolderTree(int folder, const char *path);

// Removes the program's folders that were left behind: this user's, marked, and held by
// no process, neither by a program nor by a DOSBox.
void RemoveLeftFolders();

} // namespace platform
