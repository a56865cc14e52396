// Program entry: start-up, event loop, shut-down.
#include "platform/HelpViewer.h"
#include "ui/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitialiseApplication(app);
    CreateForms();
    const int result = app.exec();
    platform::QuitHelp();
    DestroyForms();
    return result;
}
