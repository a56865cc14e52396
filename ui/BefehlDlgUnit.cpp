#include "ui/BefehlDlgUnit.h"

#include "platform/Dialogs.h"

TBefehlDlg::TBefehlDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BefehlDlg"));
    platform::MakeDialogFrame(*this, 336, 328, QStringLiteral("Befehl auswählen"));
}
