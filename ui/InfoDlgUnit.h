// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The info box: the program's picture, name and version, and the maker's notice.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

class QKeyEvent;
class QShowEvent;

// The texts that MInfoClick puts into the box.
inline const QString InfoCopyright = QStringLiteral("Copyright © 2026 Die Tamrel-Entwickler");
inline const QString InfoCaption = QStringLiteral("Info über Tamrel...");

class TInfoDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *LProgramm = nullptr;
    QLabel *LCopyright = nullptr;
    QPushButton *Button1 = nullptr;

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

inline TInfoDlg *InfoDlg = nullptr;
