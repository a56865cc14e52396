#include "ui/ParameterDlgUnit.h"

#include "platform/Dialogs.h"

TParameterDlg::TParameterDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParameterDlg"));
    platform::MakeDialogFrame(*this, 248, 112, QStringLiteral("Startparameter"));
}
