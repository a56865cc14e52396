// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line, the check of files without a window, start-up, event
// loop, shut-down.
#include "core/BatchCheck.h"
#include "core/CharacterSetGuess.h"
#include "core/DocumentText.h"
#include "core/StartArguments.h"
#include "platform/HelpViewer.h"
#include "platform/RunFolders.h"
#include "platform/RunKeeper.h"
#include "platform/SafeFile.h"
#include "ui/DocumentSize.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct CheckedText {
    std::u16string Text;
    core::CharacterSet Set = core::CharacterSet::Ansi;
};

// The file's text as Open reads it: a regular file that Open would not refuse for its size,
// in the character set its bytes most likely were written in.
std::optional<CheckedText> ReadAsOpenDoes(const QString &path, qint64 size)
{
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(path, size);
    if (!bytes)
        return std::nullopt;
    std::string_view view(bytes->constData(), size_t(bytes->size()));
    CheckedText read;
    read.Set = core::GuessCharacterSet(view);
    view.remove_prefix(core::ByteOrderMarkLength(view, read.Set));
    read.Text.resize(view.size());
    read.Text.resize(core::DecodeDocument(view, read.Text.data(), read.Set));
    return read;
}

core::UnreadableFile WhyUnreadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return core::UnreadableFile::Missing;
    if (!info.isFile())
        return core::UnreadableFile::NotRegular;
    return core::UnreadableFile::Unreadable;
}

// Why the file is not read, as the program's error output says it; empty when it is read.
std::string Refusal(const std::string &file, const QString &path, std::optional<CheckedText> &read)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        const QString tooLarge = DocumentSizeRefusal(info.fileName(), info.size());
        if (!tooLarge.isEmpty())
            return file + ": " + tooLarge.toStdString() + "\n";
        read = ReadAsOpenDoes(path, info.size());
    }
    return read ? std::string() : core::UnreadableFileText(file, WhyUnreadable(path));
}

// "--check": each file's findings as FILE:LINE: MESSAGE, the file as given. 0 when no
// file has a finding, 1 when one has, 2 when a file cannot be read; the others are still
// checked.
int RunCheck(const core::StartArguments &start)
{
    const core::BatchDialect dialect = core::DialectOf(start.CheckInterpreter);
    int status = 0;
    for (const std::string &file : start.CheckFiles) {
        const QString path = QFile::decodeName(file.c_str());
        std::optional<CheckedText> read;
        if (const std::string refusal = Refusal(file, path, read); !refusal.empty()) {
            std::cout.flush();
            std::cerr << refusal;
            status = 2;
            continue;
        }
        const std::vector<core::BatchFinding> findings = core::CheckBatchFile(read->Text, dialect, read->Set);
        for (const core::BatchFinding &finding : findings)
            std::cout << file << ':' << finding.Line << ": " << core::FindingMessage(finding) << '\n';
        if (!findings.empty() && status == 0)
            status = 1;
    }
    std::cout.flush();
    return std::cout ? status : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the toolkit starts: it would take its options even from after "--", and
    // it aborts when there is no display, which "--help", "--version" and "--check" do not
    // need.
    const core::StartArguments start = core::ParseStartArguments(std::vector<std::string>(argv, argv + argc));
    switch (start.Action) {
    case core::StartAction::ShowUsage:
        std::cout << core::UsageText();
        return 0;
    case core::StartAction::ShowVersion:
        std::cout << core::ProgramTitleText << '\n';
        return 0;
    case core::StartAction::RefuseOption:
        std::cerr << core::RefusalText(start.Refused);
        return 2;
    case core::StartAction::RefuseCheck:
        std::cerr << core::CheckRefusalText(start.Refused);
        return 2;
    case core::StartAction::Check:
        return RunCheck(start);
    case core::StartAction::Run:
        break;
    }

    // The keeper of the runs that may outlive the program is forked while the program is
    // small and has one thread; folders that earlier programs left behind go.
    platform::StartRunKeeper();
    platform::RemoveLeftFolders();

    // The toolkit sees the program name and its own options only.
    std::vector<std::string> toolkitArguments = start.ToolkitArguments;
    std::vector<char *> toolkitArgv;
    for (std::string &word : toolkitArguments)
        toolkitArgv.push_back(word.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkitArguments.size());

    QApplication app(toolkitArgc, toolkitArgv.data());
    InitialiseApplication(app);
    CreateForms(FormsOrder::DialogsAfterFirstPaint);
    if (start.File)
        OpenStartFile(QFile::decodeName(start.File->c_str()));
    const int result = app.exec();
    platform::QuitHelp();
    DestroyForms();
    return result;
}
