// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line, the check of files without a window, start-up, event
// loop, shut-down.
#include "core/BatchCheck.h"
#include "core/CheckReport.h"
#include "core/CharacterSetGuess.h"
#include "core/DocumentText.h"
#include "core/StartArguments.h"
#include "platform/HelpViewer.h"
#include "platform/RunFolders.h"
#include "platform/RunKeeper.h"
#include "ui/DocumentSize.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QFile>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct CheckedText {
    std::string Text; // UTF-8, as the editor holds it
    core::CheckOptions Options;
};

// The file's text as Open reads it, in the character set its bytes most likely were
// written in. The name is used byte for byte: a name that is not UTF-8 is a file like any
// other.
core::UnreadableFile WhyUnreadable(const std::filesystem::path &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return core::UnreadableFile::Missing;
    if (!std::filesystem::is_regular_file(status))
        return core::UnreadableFile::NotRegular;
    return core::UnreadableFile::Unreadable;
}

std::optional<std::string> ReadBytes(const std::filesystem::path &path, std::uintmax_t size)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!file || !file.read(bytes.data(), std::streamsize(size)) || file.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;
    return bytes;
}

// Why the file is not read, as the program's error output says it; empty when it is read.
std::string Refusal(const std::string &file, core::BatchDialect dialect, std::optional<CheckedText> &read)
{
    const std::filesystem::path path(file);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        const QString name = QString::fromUtf8(path.filename().string());
        if (!error) {
            const QString tooLarge = DocumentSizeRefusal(name, qint64(size));
            if (!tooLarge.isEmpty())
                return file + ": " + tooLarge.toStdString() + "\n";
            if (const std::optional<std::string> bytes = ReadBytes(path, size)) {
                CheckedText checked;
                checked.Options.Dialect = dialect;
                std::string_view view(*bytes);
                checked.Options.Set = core::GuessCharacterSet(view);
                checked.Options.Utf8 = checked.Options.Set == core::CharacterSet::Utf8;
                // A byte-order mark is no part of the text, as the editor shows it.
                view.remove_prefix(core::ByteOrderMarkLength(view, checked.Options.Set));
                checked.Text.resize(view.size() * 3);
                bool afterCr = false;
                checked.Text.resize(core::DecodeDocumentUtf8(view, checked.Text.data(), checked.Options.Set, afterCr));
                read = std::move(checked);
            }
        }
    }
    return read ? std::string() : core::UnreadableFileText(file, WhyUnreadable(path));
}

// "--check": each file's findings in the chosen form, the file as given. 0 when no file
// has a finding shown, 1 when one has, 2 when a file cannot be read; the others are still
// checked.
int RunCheck(const core::StartArguments &start)
{
    const core::BatchDialect dialect = core::DialectOf(start.CheckInterpreter);
    const bool json = start.CheckFormat == core::ReportFormat::Json;
    int status = 0;
    bool firstObject = true;
    if (json)
        std::cout << '[';
    for (const std::string &file : start.CheckFiles) {
        std::optional<CheckedText> read;
        if (const std::string refusal = Refusal(file, dialect, read); !refusal.empty()) {
            std::cout.flush();
            std::cerr << refusal;
            status = 2;
            continue;
        }
        for (const core::BatchFinding &finding : core::CheckBatchFile(read->Text, read->Options)) {
            if (!core::IsShown(finding, start.CheckFilter))
                continue;
            if (json)
                std::cout << (firstObject ? "\n" : ",\n") << core::JsonObject(file, read->Text, finding);
            else
                std::cout << core::ReportLine(start.CheckFormat, file, read->Text, finding);
            firstObject = false;
            if (status == 0)
                status = 1;
        }
    }
    if (json)
        std::cout << (firstObject ? "]\n" : "\n]\n");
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
    CreateForms(FormsOrder::RestAfterFirstPaint);
    if (start.File)
        OpenStartFile(QFile::decodeName(start.File->c_str()));
    const int result = app.exec();
    platform::QuitHelp();
    DestroyForms();
    return result;
}
