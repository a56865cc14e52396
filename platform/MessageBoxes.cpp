#include "platform/MessageBoxes.h"

#include "core/Messages.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace platform {
namespace {

// Wraps the text at half the screen width and centres the box; Qt itself would wrap
// at a fixed limit and centre over the owner.
void LayoutOnScreen(QMessageBox &box)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); label && screen) {
        const int limit = screen->availableGeometry().width() / 2;
        label->setWordWrap(true);
        const int natural = label->fontMetrics().horizontalAdvance(box.text());
        label->setFixedWidth(qMin(natural + 2, limit));
    }
    box.adjustSize();
    CentreOnScreen(box);
}

enum class Buttons { Ok, YesNoCancel, YesNo };

int Run(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text, Buttons buttons)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::Ok) {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        LayoutOnScreen(box);
        box.exec();
        return AnswerCancel;
    }
    QPushButton *yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    if (buttons == Buttons::YesNo) {
        box.setDefaultButton(no);
        box.setEscapeButton(no);
    } else {
        QPushButton *cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
    }
    LayoutOnScreen(box);
    box.exec();
    if (box.clickedButton() == yes)
        return AnswerYes;
    if (box.clickedButton() == no)
        return AnswerNo;
    return AnswerCancel;
}

} // namespace

void ShowError(QWidget *owner, const QString &text)
{
    Run(owner, QMessageBox::Critical, QStringLiteral("Fehler"), text, Buttons::Ok);
}

void ShowInformation(QWidget *owner, const QString &text)
{
    Run(owner, QMessageBox::Information, QStringLiteral("Information"), text, Buttons::Ok);
}

int Confirm(QWidget *owner, const QString &text)
{
    return Run(owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text, Buttons::YesNoCancel);
}

int ConfirmLoss(QWidget *owner, const QString &text)
{
    return Run(owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text, Buttons::YesNo);
}

void ShowGeneralError(QWidget *owner, const QString &failureText)
{
    const QString caption = QString::fromStdString(core::GeneralErrorCaption(core::ProgramFileOfOrigin));
    const QString text = QString::fromStdString(core::WithFullStop(failureText.toStdString()));
    Run(owner, QMessageBox::Critical, caption, text, Buttons::Ok);
}

} // namespace platform
