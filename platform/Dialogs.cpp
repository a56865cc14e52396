// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QVariant>
#include <QScreen>

namespace platform {

void MakeDialogFrame(QDialog &dialog, int clientWidth, int clientHeight, const QString &caption)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(clientWidth, clientHeight);
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
}

void CentreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void PlaceControl(QWidget &control, const char *name, const QString &caption, const QRect &place)
{
    control.setObjectName(QString::fromLatin1(name));
    QString spoken = caption.trimmed();
    spoken.remove(QLatin1Char('&'));
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    control.setAccessibleName(spoken);
    control.setGeometry(place);
}

int ShowModal(QDialog &dialog)
{
    // Where the dialog was last closed is kept by its owner window under the dialog's
    // name, so that a dialog made for each use (the print dialog) also reopens there.
    QObject *keeper = dialog.parentWidget() ? static_cast<QObject *>(dialog.parentWidget()->window()) : &dialog;
    const QByteArray key = "tamrelLastPlace/" + dialog.objectName().toUtf8();
    const QVariant place = keeper->property(key.constData());
    if (place.isValid()) {
        dialog.move(place.toPoint());
    } else {
        dialog.adjustSize(); // a size to centre before the first showing
        CentreOnScreen(dialog);
    }
    const int result = dialog.exec();
    keeper->setProperty(key.constData(), dialog.pos());
    return result;
}

} // namespace platform
