#include "ui/InfoDlgUnit.h"

#include "platform/Dialogs.h"

TInfoDlg::TInfoDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoDlg"));
    platform::MakeDialogFrame(*this, 288, 214, QStringLiteral("Info über Tamrel..."));
}
