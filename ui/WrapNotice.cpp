// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WrapNotice.h"

#include "ui/editor/EditUnit.h"

#include <QAccessible>
#include <QLabel>

#include <algorithm>

// Shows a short notice in one of two places: a label of its own laid over the editor's viewport,
// or a label the caller lends. Both ways end in Show, which remembers the label in ShownLabel and
// starts the single-shot timer, whose timeout calls Hide. Hide conceals its own label but just
// empties a lent one, which keeps its place in the dialog.
TWrapNotice::TWrapNotice(QObject *parent, TEdit *edit)
    : QObject(parent), Edit(edit), NearLine(new QLabel(edit->viewport()))
{
    NearLine->setObjectName(QStringLiteral("WrapNotice"));
    NearLine->setFocusPolicy(Qt::NoFocus);
    NearLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    NearLine->setAutoFillBackground(true);
    NearLine->setForegroundRole(QPalette::ToolTipText);
    NearLine->setBackgroundRole(QPalette::ToolTipBase);
    NearLine->setFrameShape(QFrame::Box);
    NearLine->setMargin(2);
    NearLine->hide();
    Timer.setSingleShot(true);
    Timer.setInterval(ShownMs);
    connect(&Timer, &QTimer::timeout, this, &TWrapNotice::Hide);
}

void TWrapNotice::ShowNearLine(long position)
{
    const auto send = [this](unsigned int message, unsigned long wParam, long lParam) {
        return int(Edit->SendScintilla(message, wParam, lParam));
    };
    const int lineHeight = std::max(1, send(QsciScintillaBase::SCI_TEXTHEIGHT, 0, 0));
    const int x = send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position);
    const int y = send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
    // Show sets this text too, but the label's size is needed here to place it.
    NearLine->setText(WrapNoticeText);
    NearLine->adjustSize();
    const QSize view = Edit->viewport()->size();
    const int below = y + lineHeight;
    // In a view 300 high, with y 270, lines of 16 and a label of 22, 286 + 22 exceeds 300, so the
    // label goes to 248.
    const int top = below + NearLine->height() <= view.height() ? below : std::max(0, y - NearLine->height());
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int left = std::clamp(x, 0, std::max(0, view.width() - NearLine->width()));
    NearLine->move(left, top);
    NearLine->raise();
    Show(NearLine);
}

void TWrapNotice::ShowIn(QLabel *label) { Show(label); }

void TWrapNotice::Show(QLabel *label)
{
    // ShownLabel holds one label, so a notice left in another would never be taken away.
    if (ShownLabel && ShownLabel != label)
        Hide();
    label->setText(WrapNoticeText);
    label->setAccessibleName(WrapNoticeText);
    label->show();
    ShownLabel = label;
    Timer.start();
    // The keyboard stays where it is: assistive technology hears of the notice as an alert.
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TWrapNotice::Hide()
{
    Timer.stop();
    // The QPointer is also null once a lent label has been destroyed.
    if (!ShownLabel)
        return;
    if (ShownLabel == NearLine)
        NearLine->hide();
    else
        ShownLabel->clear();
    ShownLabel->setAccessibleName(QString());
    ShownLabel = nullptr;
}
