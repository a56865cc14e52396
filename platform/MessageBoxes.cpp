// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBoxes.h"

#include "core/Messages.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <span>
#include <vector>

namespace platform {
namespace {

// Wraps the text at half the screen width and centres the box; Qt itself would wrap
// at a fixed limit and centre over the owner.
void LayoutOnScreen(QMessageBox &box)
{
    // The primary screen can be null, for instance with no display attached; the width limit is
    // then skipped and the box is only sized and centred.
    QScreen *screen = QGuiApplication::primaryScreen();
    // Qt gives the text label inside a message box this object name. It is an internal name, so a
    // label that is not found leaves Qt's own wrapping in place.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); label && screen) {
        const int limit = screen->availableGeometry().width() / 2;
        label->setWordWrap(true);
        // Measured as one unwrapped line, with 2 pixels to spare so that rounding does not wrap a
        // text that just fits. On a screen 1920 wide the limit is 960: a text of 300 gets 302, one
        // of 2000 gets 960 and wraps.
        const int natural = label->fontMetrics().horizontalAdvance(box.text());
        label->setFixedWidth(qMin(natural + 2, limit));
    }
    // The size must be settled before centring, because the new label width changes it.
    box.adjustSize();
    CentreOnScreen(box);
}

// One row of a button table; the row order is the order in which Run adds the buttons.
struct BoxButton {
    const char *text;
    QMessageBox::ButtonRole role;
    int answer;
    bool isDefault;
};

// Each kind of box's buttons; the last one answers Escape and the close box.
const BoxButton OkButtons[] = {{"OK", QMessageBox::AcceptRole, AnswerCancel, true}};
const BoxButton YesNoCancelButtons[] = {{"&Ja", QMessageBox::YesRole, AnswerYes, true},
                                        {"&Nein", QMessageBox::NoRole, AnswerNo, false},
                                        {"Abbrechen", QMessageBox::RejectRole, AnswerCancel, false}};
const BoxButton YesNoButtons[] = {{"&Ja", QMessageBox::YesRole, AnswerYes, false},
                                  {"&Nein", QMessageBox::NoRole, AnswerNo, true}};

// Shows the box and returns the answer of the button pressed.
int Run(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
        std::span<const BoxButton> buttons)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as it is.
    box.setTextFormat(Qt::PlainText);
    // Runs parallel to buttons, so the same index leads from a pressed button back to its answer.
    std::vector<QPushButton *> pushButtons;
    for (const BoxButton &button : buttons) {
        pushButtons.push_back(box.addButton(QString::fromLatin1(button.text), button.role));
        if (button.isDefault)
            box.setDefaultButton(pushButtons.back());
    }
    // Needs at least one row: back() on an empty table is undefined.
    box.setEscapeButton(pushButtons.back());
    // Comes after the buttons are added, so that they count towards the size.
    LayoutOnScreen(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == pushButtons[i])
            return buttons[i].answer;
    // Reached when no listed button was recorded as clicked; it gives the same answer as Escape.
    return buttons.back().answer;
}

} // namespace

void ShowError(QWidget *owner, const QString &text)
{
    Run(owner, QMessageBox::Critical, QStringLiteral("Fehler"), text, OkButtons);
}

void ShowInformation(QWidget *owner, const QString &text)
{
    Run(owner, QMessageBox::Information, QStringLiteral("Information"), text, OkButtons);
}

int Confirm(QWidget *owner, const QString &text)
{
    return Run(owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text, YesNoCancelButtons);
}

int ConfirmLoss(QWidget *owner, const QString &text)
{
    return Run(owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text, YesNoButtons);
}

bool ConfirmWarning(QWidget *owner, const QString &caption, const QString &text)
{
    // Only AnswerYes (6) becomes true, so No, Escape and the close box all mean false.
    return Run(owner, QMessageBox::Warning, caption, text, YesNoButtons) == AnswerYes;
}

void ShowGeneralError(QWidget *owner, const QString &failureText)
{
    const QString caption = QString::fromStdString(core::GeneralErrorCaption(core::CaptionProgramFile));
    const QString text = QString::fromStdString(core::WithFullStop(failureText.toStdString()));
    Run(owner, QMessageBox::Critical, caption, text, OkButtons);
}

} // namespace platform
