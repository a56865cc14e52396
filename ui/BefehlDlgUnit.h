#pragma once
#include <QDialog>

class TBefehlDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TBefehlDlg(QWidget *parent = nullptr);
};

inline TBefehlDlg *BefehlDlg = nullptr;
