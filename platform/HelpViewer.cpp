#include "platform/HelpViewer.h"

namespace platform {
namespace {
QString helpFileName;
}

void SetHelpFile(const QString &fileName) { helpFileName = fileName; }
QString HelpFile() { return helpFileName; }
void ShowHelpContents(QWidget *) {}
void QuitHelp() {}

} // namespace platform
