#pragma once
#include <QDialog>

class TSetupDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSetupDlg(QWidget *parent = nullptr);
};

inline TSetupDlg *SetupDlg = nullptr;
