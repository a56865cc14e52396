#pragma once
#include <QDialog>

class TInfoDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget *parent = nullptr);
};

inline TInfoDlg *InfoDlg = nullptr;
