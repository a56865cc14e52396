// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drives of a DOSBox run, for the DOSBox layer only: the program's own temporary
// folder, the run's folder of links in it, and the plan of which host folder becomes
// which drive. What DOS cannot name is reached through links with short names.
#include "platform/RunFolders.h"

#include <QDir>
#include <QString>

#include "core/CodePage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SteppingCopies;

// DOSBox starts on C:, which stands for the run's current folder.
constexpr char CurrentDrive = 'C';

// A temporary folder of the program's own (platform/RunFolders.h): DOSBox's configuration,
// language file and working folder, and one subfolder of links for each run. The program's
// folder serves the debug runs, whose DOSBox ends with the program, and is removed when the
// program ends (the object is destroyed with the program's other static objects). Each run
// that may outlive the program has a folder of its own, which goes when its DOSBox ends.
struct LinkFolders {
    OwnFolder root;
    int runs = 0;
    bool configured = false;
    bool languageWritten = false;
};

LinkFolders &Links();

// The drives of one run, in the order they are mounted.
class DrivePlan
{
public:
    struct Drive {
        char letter;
        QString folder;    // the host folder the drive stands for
        QString mountPath; // the folder itself, or a link to it
    };
    explicit DrivePlan(LinkFolders &folders) : Folders(folders) {}

    std::vector<Drive> drives;
    QString runFolder; // the run's folder of links, made at the first link
    std::shared_ptr<SteppingCopies> stepping; // the stepping copies, once made

    // The folder on a drive of its own; the same folder keeps its drive.
    std::optional<char> Mount(const QString &folder);

    // The DOS path of a file: below C: when that is allowed and DOS can name the way,
    // else in its own folder on a drive of its own, else through a link. Empty when none
    // can be made.
    QString Reach(const QString &file, bool belowCurrent);

    // The batch file of ours that carries the run's command line, by its DOS path.
    QString BatchFile(const std::string &bytes);

    // The stepping copy of the document, with those of the batch files it calls and the
    // wait program, its markers on its own drive, by its DOS path. Empty when a file
    // cannot be read or written.
    QString SteppingCopy(const QString &documentPath, const std::vector<std::size_t> &stops,
                         core::CharacterSet characterSet);

private:
    bool MakeRunFolder();
    std::optional<char> NewLetter();
    QString LinkPath(char letter) const;
    QString LinkFile(const QString &file);
    QString RunFolderFile(const QString &name, const std::function<std::string(char drive)> &bytes);

    LinkFolders &Folders;
    char next = CurrentDrive;
};

} // namespace platform
