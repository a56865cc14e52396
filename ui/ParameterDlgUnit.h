#pragma once
#include <QDialog>

class TParameterDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TParameterDlg(QWidget *parent = nullptr);
};

inline TParameterDlg *ParameterDlg = nullptr;
