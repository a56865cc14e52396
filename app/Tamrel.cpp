// Program entry: the command line, start-up, event loop, shut-down.
#include "core/StartArguments.h"
#include "platform/HelpViewer.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QFile>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // Read before the toolkit starts: it would take its options even from after "--", and
    // it aborts when there is no display, which "--help" and "--version" do not need.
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
    case core::StartAction::Run:
        break;
    }

    // The toolkit sees the program name and its own options only.
    std::vector<std::string> toolkitArguments = start.ToolkitArguments;
    std::vector<char *> toolkitArgv;
    for (std::string &word : toolkitArguments)
        toolkitArgv.push_back(word.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkitArguments.size());

    QApplication app(toolkitArgc, toolkitArgv.data());
    InitialiseApplication(app);
    CreateForms();
    if (start.File)
        OpenStartFile(QFile::decodeName(start.File->c_str()));
    const int result = app.exec();
    platform::QuitHelp();
    DestroyForms();
    return result;
}
