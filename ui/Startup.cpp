// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Startup.h"

#include "platform/HelpViewer.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/ErsetzenDlgUnit.h"
#include "ui/InfoDlgUnit.h"
#include "ui/MainUnit.h"
#include "ui/ParameterDlgUnit.h"
#include "ui/SetupDlgUnit.h"
#include "ui/SuchenDlgUnit.h"
#include "ui/WrapNotice.h"
#include "ui/ZeileDlgUnit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

namespace {
std::unique_ptr<TMain> MainWindow;
}

void InitialiseApplication(QApplication &app)
{
    // Qt's own German texts, so that file and print dialogs speak German whatever the
    // system locale is.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // The editor's own context menu in German too.
    auto *editorTranslator = new QTranslator(&app);
    if (editorTranslator->load(QLocale(QLocale::German), QStringLiteral("qscintilla"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(editorTranslator);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QApplication::setFont(font);

    platform::SetHelpFile(QStringLiteral("Tamrel.hlp"));

    // The desktop session ending runs the same close request as the close box.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager &manager) {
        if (!Main || !Main->isVisible())
            return;
        if (!manager.allowsInteraction())
            Main->WriteConfiguration(); // no question may be asked now
        else if (!Main->close())
            manager.cancel();
    });
}

namespace {

// What the window's first paint does without: the dialogs (children of the main window,
// they die with it), the hidden panels, and the window's icon, which the window manager
// draws into the title bar before it shows the window.
void CompleteForms()
{
    if (!Main || InfoDlg)
        return;
    Main->CreatePanels();
    Main->setWindowIcon(QIcon(QStringLiteral(":/tamrel.png")));
    InfoDlg = new TInfoDlg(Main);
    BefehlDlg = new TBefehlDlg(Main, Main->Edit);
    SetupDlg = new TSetupDlg(Main);
    ParameterDlg = new TParameterDlg(Main);
    SuchenDlg = new TSuchenDlg(Main);
    ErsetzenDlg = new TErsetzenDlg(Main, Main->Edit);
    ZeileDlg = new TZeileDlg(Main);
    WrapNotice = new TWrapNotice(Main, Main->Edit);
}

// Calls its function once, from the event loop, after the window was first exposed (and
// so painted), or after a second at the latest.
class AfterFirstExpose : public QObject
{
public:
    AfterFirstExpose(QWindow *window, std::function<void()> then) : QObject(window), Then(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(FallbackMs, this, [this] { Run(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { Run(); });
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int FallbackMs = 1000;

    void Run()
    {
        if (Then)
            std::exchange(Then, nullptr)();
        deleteLater();
    }

    std::function<void()> Then;
};

} // namespace

void CreateForms(FormsOrder order)
{
    MainWindow = std::make_unique<TMain>();
    Main = MainWindow.get();
    Main->show();
    Main->Edit->setFocus();
    if (order == FormsOrder::RestAfterFirstPaint && Main->windowHandle())
        new AfterFirstExpose(Main->windowHandle(), CompleteForms);
    else
        CompleteForms();
}

void OpenStartFile(const QString &file)
{
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(file));
    const QFileInfo info(path);
    // A link that leads nowhere is a file that exists, and cannot be read.
    if (!info.exists() && !info.isSymLink() && info.absoluteDir().exists())
        Main->StartNamedDocument(path);
    else
        Main->OpenNamedFile(path);
}

void DestroyForms()
{
    InfoDlg = nullptr;
    BefehlDlg = nullptr;
    SetupDlg = nullptr;
    ParameterDlg = nullptr;
    SuchenDlg = nullptr;
    ErsetzenDlg = nullptr;
    ZeileDlg = nullptr;
    WrapNotice = nullptr;
    Main = nullptr;
    MainWindow.reset();
}
