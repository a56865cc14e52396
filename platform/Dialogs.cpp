#include "platform/Dialogs.h"

#include <QGuiApplication>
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

int ShowModal(QDialog &dialog)
{
    // Qt keeps an explicitly placed window where it was moved, so after the first
    // centring the dialog reopens where the user left it.
    if (!dialog.property("tamrelPlaced").toBool()) {
        CentreOnScreen(dialog);
        dialog.setProperty("tamrelPlaced", true);
    }
    return dialog.exec();
}

} // namespace platform
