#include "platform/HelpViewer.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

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

// One window for the whole run: a row of navigation buttons above the text.
QTextBrowser *MakeViewer(QWidget *owner)
{
    // A window of the owner's: it closes with the program and does not keep it running.
    auto *window = new QWidget(owner ? owner->window() : nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpViewer"));
    window->setWindowTitle(ViewerCaption);
    window->setAccessibleName(ViewerCaption);

    auto *browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    browser->setAccessibleName(QStringLiteral("Hilfetext"));
    browser->setOpenExternalLinks(false);
    // The program's small dialog font is too small for reading at length.
    browser->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    QToolButton *back = NavigationButton(window, "HelpBack", QStringLiteral("&Zurück"), QKeySequence::Back);
    QToolButton *forward = NavigationButton(window, "HelpForward", QStringLiteral("&Vorwärts"), QKeySequence::Forward);
    QToolButton *contents = NavigationButton(window, "HelpContents", QStringLiteral("&Inhalt"), QKeySequence(Qt::Key_F1));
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
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(buttons);
    layout->addWidget(browser);

    window->resize(620, 540);
    CentreOnScreen(*window);
    viewerWindow = window;
    viewerBrowser = browser;
    return browser;
}

} // namespace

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

void ShowHelpContents(QWidget *owner)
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
    url.setFragment(ContentsAnchor);
    browser->setSource(url);
    browser->setFocus();
}

void QuitHelp() { delete viewerWindow.data(); }

QWidget *HelpWindow() { return viewerWindow.data(); }

} // namespace platform
