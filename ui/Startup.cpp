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
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <memory>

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

void CreateForms()
{
    MainWindow = std::make_unique<TMain>();
    Main = MainWindow.get();
    Main->show();
    Main->Edit->setFocus();
    // The dialogs are children of the main window and die with it.
    InfoDlg = new TInfoDlg(Main);
    BefehlDlg = new TBefehlDlg(Main, Main->Edit);
    SetupDlg = new TSetupDlg(Main);
    ParameterDlg = new TParameterDlg(Main);
    SuchenDlg = new TSuchenDlg(Main);
    ErsetzenDlg = new TErsetzenDlg(Main, Main->Edit);
    ZeileDlg = new TZeileDlg(Main);
    WrapNotice = new TWrapNotice(Main, Main->Edit);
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
