// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HelpViewer.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

const QString ViewerCaption = QStringLiteral("Tamrel-Hilfe");
// The anchor of the contents page in the help file.
const QString ContentsAnchor = QStringLiteral("inhalt");

QString helpFileName;
QPointer<QWidget> viewerWindow;
QPointer<QTextBrowser> viewerBrowser;

QString MissingHelpText(const QString &fileName, const QStringList &folders)
{
    return QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden oder kann nicht gelesen werden. "
                          "Gesucht wurde in diesen Ordnern:\n")
               .arg(fileName)
           + folders.join(QLatin1Char('\n'));
}

QToolButton *NavigationButton(QWidget *parent, const char *name, const QString &caption,
                              const QKeySequence &key)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (!key.isEmpty())
        button->setShortcut(key);
    return button;
}

// Beside the owner's window where the screen has room, so that the help does not hide the
// document; centred when there is no owner.
void PlaceBesideOwner(QWidget &window, QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : nullptr;
    if (!screen) {
        CentreOnScreen(window);
        return;
    }
    const QRect ownerFrame = owner->frameGeometry();
    // The window manager frames both windows alike.
    const QSize decoration = ownerFrame.size() - owner->geometry().size();
    window.move(PlaceBeside(ownerFrame, window.size() + decoration, screen->availableGeometry()).topLeft());
}

// One window for the whole run: a row of navigation buttons above the text.
QTextBrowser *MakeViewer(QWidget *owner)
{
    // A window of the owner's: it closes with the program and does not keep it running.
    // A main window of its own, so that assistive technology announces it as a window.
    auto *window = new QMainWindow(owner ? owner->window() : nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpViewer"));
    window->setWindowTitle(ViewerCaption);
    window->setAccessibleName(ViewerCaption);
    auto *page = new QWidget(window);
    window->setCentralWidget(page);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

    auto *browser = new QTextBrowser(page);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    browser->setAccessibleName(QStringLiteral("Hilfetext"));
    browser->setOpenExternalLinks(false);
    // A caret that the keyboard moves, so that a screen reader reads the text line by line.
    browser->setTextInteractionFlags(browser->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    // The program's small dialog font is too small for reading at length.
    browser->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    QToolButton *back = NavigationButton(page, "HelpBack", QStringLiteral("&Zurück"), QKeySequence::Back);
    QToolButton *forward = NavigationButton(page, "HelpForward", QStringLiteral("&Vorwärts"), QKeySequence::Forward);
    QToolButton *contents = NavigationButton(page, "HelpContents", QStringLiteral("&Inhalt"), QKeySequence(Qt::Key_F1));
    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(back, &QToolButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QToolButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    QObject::connect(contents, &QToolButton::clicked, browser, [browser] {
        QUrl url = browser->source();
        url.setFragment(ContentsAnchor);
        browser->setSource(url);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(browser);

    window->resize(620, 540);
    PlaceBesideOwner(*window, owner ? owner->window() : nullptr);
    viewerWindow = window;
    viewerBrowser = browser;
    return browser;
}

} // namespace

QRect PlaceBeside(const QRect &owner, const QSize &size, const QRect &screen)
{
    // Each side: the place beside it, aligned with the owner's top or left edge, and the
    // room the screen has there.
    struct Side {
        QPoint place;
        int room;
        bool horizontal;
    };
    const Side sides[] = {
        {{owner.right() + 1, owner.top()}, screen.right() - owner.right(), true},
        {{owner.left() - size.width(), owner.top()}, owner.left() - screen.left(), true},
        {{owner.left(), owner.bottom() + 1}, screen.bottom() - owner.bottom(), false},
        {{owner.left(), owner.top() - size.height()}, owner.top() - screen.top(), false},
    };
    auto fits = [&size](const Side &side) { return side.room >= (side.horizontal ? size.width() : size.height()); };
    const Side *chosen = std::find_if(std::begin(sides), std::end(sides), fits);
    if (chosen == std::end(sides))
        chosen = std::max_element(std::begin(sides), std::end(sides),
                                  [](const Side &a, const Side &b) { return a.room < b.room; });
    // Kept on the screen, the left and top edges first.
    const int x = std::max(screen.left(), std::min(chosen->place.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(chosen->place.y(), screen.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

void SetHelpFile(const QString &fileName) { helpFileName = fileName; }
QString HelpFile() { return helpFileName; }

QStringList HelpFolders(const QString &programFolder, const QString &currentFolder)
{
    return {QDir::cleanPath(programFolder),
            QDir::cleanPath(programFolder + QStringLiteral("/../share/tamrel")),
            QDir::cleanPath(currentFolder)};
}

QString LocateHelpFile(const QString &fileName, const QStringList &folders)
{
    auto usable = [](const QFileInfo &file) { return file.isFile() && file.isReadable(); };
    if (fileName.isEmpty())
        return {};
    if (fileName.contains(QLatin1Char('/'))) {
        const QFileInfo file(fileName);
        return usable(file) ? file.absoluteFilePath() : QString();
    }
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder), fileName);
        if (usable(file))
            return file.absoluteFilePath();
    }
    return {};
}

void ShowHelpContents(QWidget *owner) { ShowHelpAt(owner, ContentsAnchor); }

void ShowHelpAt(QWidget *owner, const QString &anchor)
{
    const QStringList folders = HelpFolders(QCoreApplication::applicationDirPath(), QDir::currentPath());
    const QString path = LocateHelpFile(helpFileName, folders);
    if (path.isEmpty()) {
        ShowError(owner, MissingHelpText(helpFileName, folders));
        return;
    }
    QTextBrowser *browser = viewerBrowser ? viewerBrowser.data() : MakeViewer(owner);
    QWidget *window = browser->window();
    // Shown before the page is set, so that the contents anchor is scrolled to in a laid-out view.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(anchor);
    browser->setSource(url);
    browser->setFocus();
}

void QuitHelp() { delete viewerWindow.data(); }

QWidget *HelpWindow() { return viewerWindow.data(); }

} // namespace platform
