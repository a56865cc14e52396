#include "ui/SetupDlgUnit.h"

#include "platform/Dialogs.h"

TSetupDlg::TSetupDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupDlg"));
    platform::MakeDialogFrame(*this, 295, 255, QStringLiteral("Einstellungen"));
}
