// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Suche am Anfang fortgesetzt.": a search that went on from the text's start says so,
// without a box and without taking the keyboard from where it is: beside the found line
// over the editor, or in the replace dialog's own line while that is open. One timer takes
// the notice away after two seconds; a second notice starts it again.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TEdit;

inline const QString WrapNoticeText = QStringLiteral("Suche am Anfang fortgesetzt.");

class TWrapNotice : public QObject
{
    Q_OBJECT

public:
    static constexpr int ShownMs = 2000;

    TWrapNotice(QObject *parent, TEdit *edit);

    // Over the editor, just below the line of position (a byte of its text), or above it
    // where the view has no room below.
    void ShowNearLine(long position);
    // In label, a line of a dialog that is open.
    void ShowIn(QLabel *label);
    void Hide();
    // The label that shows the notice now, else nothing.
    QLabel *Shown() const { return ShownLabel; }

private:
    void Show(QLabel *label);

    TEdit *Edit;
    QLabel *NearLine; // a child of the editor's viewport
    QPointer<QLabel> ShownLabel;
    QTimer Timer;
};

inline TWrapNotice *WrapNotice = nullptr;
