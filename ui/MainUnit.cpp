#include "ui/MainUnit.h"

#include "core/Configuration.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterSetup.h"
#include "platform/Printing.h"
#include "platform/SafeFile.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/InfoDlgUnit.h"
#include "ui/ParameterDlgUnit.h"
#include "ui/SetupDlgUnit.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString ConfigurationReadFailed = QStringLiteral(
    "Kann Konfigurationsdatei nicht lesen. Tamrel wird eventuell nicht richtig konfiguriert sein. "
    "Beim Beenden wird eine neue Konfiguration geschrieben.");
const QString ConfigurationMalformed = QStringLiteral(
    "Die Konfigurationsdatei enthälf fehlerhafte Daten. Tamrel wird die Standardkonfiguration "
    "verwenden. Beim Beenden wird eine neue Konfiguration geschrieben.");
const QString ConfigurationWriteFailed = QStringLiteral(
    "Kann Konfigurationsdatei nicht schreiben. Die Tamrel-Einstellungen werden eventuell nicht "
    "richtig konfiguriert sein. Prüfen Sie bitte ob die Konfigurationsdatei \"TAMREL.INI\" "
    "schreibgeschützt ist.");
const QString SaveFailedText = QStringLiteral(
    "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist "
    "schreibgeschützt.");

using Handler = void (TMain::*)();

struct MenuItem {
    const char *name;    // objectName; empty for a separator
    const char *caption;
    QKeySequence shortcut;
    Handler handler;
};

struct Menu {
    const char *name;
    const char *caption;
    std::vector<MenuItem> items;
};

const MenuItem Separator(const char *name) { return {name, nullptr, {}, nullptr}; }

std::vector<Menu> MenuTable()
{
    return {
        {"Datei1", "&Datei",
         {{"MNeu", "&Neu", {}, &TMain::MNeuClick},
          {"MOeffnen", "Ö&ffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), &TMain::MOeffnenClick},
          {"MSpeichern", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &TMain::MSpeichernClick},
          {"MSpeichernunter", "Speichern &unter...", {}, &TMain::MSpeichernunterClick},
          Separator("N1"),
          {"MDrucken", "&Drucken...", QKeySequence(Qt::CTRL | Qt::Key_P), &TMain::MDruckenClick},
          {"MDruckereinrichtung", "Drucker&einrichtung", {}, &TMain::MDruckereinrichtungClick},
          Separator("N2"),
          {"MBeenden", "&Beenden", {}, &TMain::MBeendenClick}}},
        {"Bearbeiten1", "&Bearbeiten",
         {{"MAusschneiden", "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), &TMain::MAusschneidenClick},
          {"MKopieren", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), &TMain::MKopierenClick},
          {"MEinfuegen", "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V), &TMain::MEinfuegenClick},
          Separator("N6"),
          {"MBefehl", "&Befehl einfügen...", QKeySequence(Qt::CTRL | Qt::Key_B), &TMain::MBefehlClick}}},
        {"Ausfhren1", "Aus&führen",
         {{"MDebug", "Im &Debug-Modus starten", QKeySequence(Qt::Key_F7), &TMain::MDebugClick},
          {"MStarten", "&Starten", QKeySequence(Qt::Key_F9), &TMain::MStartenClick},
          Separator("N3"),
          {"MParameter", "&Parameter...", {}, &TMain::MParameterClick},
          Separator("N4"),
          {"MEinstellungen", "&Einstellungen", {}, &TMain::MEinstellungenClick}}},
        {"Hilfe1", "&Hilfe",
         {{"MHilfe", "&Hilfe", QKeySequence(Qt::Key_F1), &TMain::MHilfeClick},
          Separator("N5"),
          {"MInfo", "&Info...", {}, &TMain::MInfoClick}}},
    };
}

struct ToolbarButton {
    const char *name;    // objectName; empty for a separator
    const char *toolTip;
    const char *picture; // resource name; a second picture "<name>_grau" gives the disabled look
    bool greyPicture;
    Handler handler;
};

const ToolbarButton ToolbarTable[] = {
    {"TBNeu", "Neu", "neu", false, &TMain::TBNeuClick},
    {"TBOeffnen", "Öffnen", "oeffnen", false, &TMain::TBOeffnenClick},
    {"TBSpeichern", "Speichern", "speichern", false, &TMain::TBSpeichernClick},
    {nullptr, nullptr, nullptr, false, nullptr},
    {"TBAusschneiden", "Ausschneiden", "ausschneiden", false, &TMain::TBAusschneidenClick},
    {"TBKopieren", "Kopieren", "kopieren", false, &TMain::TBKopierenClick},
    {"TBEinfuegen", "Einfügen", "einfuegen", false, &TMain::MEinfuegenClick},
    {nullptr, nullptr, nullptr, false, nullptr},
    {"TBBefehl", "Befehl einfügen", "befehl", true, &TMain::TBBefehlClick},
    {"TBEinstellungen", "Einstellungen", "einstellungen", true, &TMain::TBEinstellungenClick},
    {"TBStart", "Starten", "starten", true, &TMain::MStartenClick},
    {"TBDebug", "Start im Debug-Modus", "debug", true, &TMain::MDebugClick},
    {nullptr, nullptr, nullptr, false, nullptr},
    {"TBDrucken", "Drucken", "drucken", false, &TMain::MDruckenClick},
    {nullptr, nullptr, nullptr, false, nullptr},
    {"TBInfo", "Info", "info", false, &TMain::MInfoClick},
    {"TBHilfe", "Hilfe", "hilfe", false, &TMain::MHilfeClick},
};

QIcon ToolbarIcon(const ToolbarButton &button)
{
    const QString name = QString::fromLatin1(button.picture);
    QIcon icon(QStringLiteral(":/%1.png").arg(name));
    if (button.greyPicture)
        icon.addFile(QStringLiteral(":/%1_grau.png").arg(name), QSize(16, 16), QIcon::Disabled);
    return icon;
}

} // namespace

QString ConfigurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tamrel.INI");
}

TMain::TMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowIcon(QIcon(QStringLiteral(":/tamrel.png")));
    CreateEditor();
    CreateMenus();
    CreateToolbar();
    Status = statusBar();
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(true);
    Status->setAccessibleName(QStringLiteral("Status"));
    Status->installEventFilter(this);
    Status->setMouseTracking(true);
    resize(515, 396);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormCreate();
}

TMain::~TMain() = default;

void TMain::CreateEditor()
{
    Edit = new QPlainTextEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setAccessibleName(QStringLiteral("Edit"));
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    Edit->setFont(font);
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit->setTabChangesFocus(false);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection is hidden while the focus is elsewhere, for example in a dialog.
    QPalette palette = Edit->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    Edit->setPalette(palette);
    setCentralWidget(Edit);
    setFocusProxy(Edit);
    Edit->setFocus();
}

void TMain::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu &menu : MenuTable()) {
        QMenu *m = bar->addMenu(QString::fromUtf8(menu.caption));
        m->setObjectName(QString::fromLatin1(menu.name));
        for (const MenuItem &item : menu.items) {
            QAction *action = item.caption ? m->addAction(QString::fromUtf8(item.caption)) : m->addSeparator();
            action->setObjectName(QString::fromLatin1(item.name));
            if (!item.caption)
                continue;
            action->setShortcut(item.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, item.handler);
        }
    }
}

void TMain::CreateToolbar()
{
    Toolbar1 = new QDockWidget(QStringLiteral("Werkzeugleiste"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setAllowedAreas(Qt::TopDockWidgetArea);
    Toolbar1->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetVerticalTitleBar);
    Toolbar1->setFocusPolicy(Qt::NoFocus);

    // While docked, a narrow grip on the left takes the place of the title bar; dragging
    // it floats the toolbar, whose window then shows its caption and close button.
    ToolbarGrip = new QFrame(Toolbar1);
    static_cast<QFrame *>(ToolbarGrip)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    ToolbarGrip->setFixedWidth(6);
    Toolbar1->setTitleBarWidget(ToolbarGrip);
    connect(Toolbar1, &QDockWidget::topLevelChanged, this, &TMain::ToolbarFloatingChanged);

    Toolbar1Buttons = new QToolBar(Toolbar1);
    Toolbar1Buttons->setObjectName(QStringLiteral("Toolbar1Buttons"));
    Toolbar1Buttons->setMovable(false);
    Toolbar1Buttons->setFloatable(false);
    Toolbar1Buttons->setIconSize(QSize(16, 16));
    Toolbar1Buttons->setFocusPolicy(Qt::NoFocus);
    Toolbar1Buttons->setAccessibleName(QStringLiteral("Werkzeugleiste"));
    int separators = 0;
    for (const ToolbarButton &entry : ToolbarTable) {
        if (!entry.name) {
            auto *separator = new QWidget(Toolbar1Buttons);
            separator->setObjectName(QStringLiteral("TBSeparator%1").arg(++separators));
            separator->setFixedSize(6, 22);
            Toolbar1Buttons->addWidget(separator);
            continue;
        }
        auto *button = new QToolButton(Toolbar1Buttons);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setToolTip(QString::fromUtf8(entry.toolTip));
        button->setAccessibleName(QString::fromUtf8(entry.toolTip));
        button->setIcon(ToolbarIcon(entry));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(23, 22);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, entry.handler);
        Toolbar1Buttons->addWidget(button);
    }
    Toolbar1->setWidget(Toolbar1Buttons);
    addDockWidget(Qt::TopDockWidgetArea, Toolbar1);
}

void TMain::ToolbarFloatingChanged(bool floating)
{
    if (floating) {
        Toolbar1->setTitleBarWidget(nullptr);
        Toolbar1->setFeatures(Toolbar1->features() & ~QDockWidget::DockWidgetVerticalTitleBar);
        ToolbarGrip->hide();
    } else {
        Toolbar1->setFeatures(Toolbar1->features() | QDockWidget::DockWidgetVerticalTitleBar);
        Toolbar1->setTitleBarWidget(ToolbarGrip);
        ToolbarGrip->show();
    }
}

// ---- Start-up, title, close request -----------------------------------------------

void TMain::FormCreate()
{
    ProgramTitle = QStringLiteral("Tamrel 1.0");
    Edit->document()->setModified(false);
    DocumentName = UntitledName;
    SetWindowTitle();
    DocumentPath.clear();
    StartParameter.clear();
    DialogAnswer = 0;
    ReadConfiguration();
}

void TMain::SetWindowTitle()
{
    setWindowTitle(DocumentName + QStringLiteral(" - ") + ProgramTitle);
}

void TMain::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    FormCloseQuery(CanClose);
    event->setAccepted(CanClose);
}

void TMain::FormCloseQuery(bool &CanClose)
{
    WriteConfiguration();
    CanClose = true;
    if (!Edit->document()->isModified())
        return;
    DialogAnswer = ConfirmUnsaved();
    CanClose = DialogAnswer == platform::AnswerNo;
}

// ---- Configuration file -------------------------------------------------------------

void TMain::ReadConfiguration()
{
    core::Settings settings{CloseAfterRun, Interpreter.toStdString(), InterpreterPath.toStdString()};
    QFile file(ConfigurationFilePath());
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        readable = file.error() == QFileDevice::NoError;
    }
    if (!readable) {
        platform::ShowError(this, ConfigurationReadFailed);
        settings = core::DefaultSettings();
    } else if (core::ParseConfiguration(std::string_view(bytes.constData(), bytes.size()), settings)
               == core::ConfigurationRead::Malformed) {
        platform::ShowError(this, ConfigurationMalformed);
    }
    CloseAfterRun = settings.CloseAfterRun;
    Interpreter = QString::fromStdString(settings.Interpreter);
    InterpreterPath = QString::fromStdString(settings.InterpreterPath);
}

void TMain::WriteConfiguration()
{
    const core::Settings settings{CloseAfterRun, Interpreter.toStdString(), InterpreterPath.toStdString()};
    const std::string bytes = core::FormatConfiguration(settings);
    const QString path = ConfigurationFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!platform::WriteWholeFile(path, QByteArray(bytes.data(), qsizetype(bytes.size()))))
        platform::ShowError(this, ConfigurationWriteFailed);
}

// ---- Document commands ---------------------------------------------------------------

int TMain::ConfirmUnsaved()
{
    DialogAnswer = platform::Confirm(this, DocumentName + QStringLiteral(" wurde nicht gespeichert. Jetzt speichern?"));
    return DialogAnswer;
}

void TMain::AdoptFile(const QString &path)
{
    DocumentPath = path;
    DocumentName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    SetWindowTitle();
}

void TMain::MakeUntitled()
{
    Edit->clear();
    Edit->document()->setModified(false);
    DocumentName = UntitledName;
    DocumentPath.clear();
    SetWindowTitle();
}

void TMain::SaveFailed() { platform::ShowError(this, SaveFailedText); }

void TMain::TBNeuClick() {}

void TMain::TBOeffnenClick() {}

void TMain::TBSpeichernClick() {}

void TMain::MSpeichernunterClick() {}

// ---- Menu handlers that forward ---------------------------------------------------------

void TMain::MNeuClick() { TBNeuClick(); }
void TMain::MOeffnenClick() { TBOeffnenClick(); }
void TMain::MSpeichernClick() { TBSpeichernClick(); }
void TMain::MDruckenClick() { TBDruckenClick(); }
void TMain::MDebugClick() { TBDebugClick(); }
void TMain::MStartenClick() { TBStartClick(); }
void TMain::TBEinstellungenClick() { MEinstellungenClick(); }
void TMain::MBeendenClick() { close(); }

// ---- Clipboard ----------------------------------------------------------------------------

void TMain::MAusschneidenClick() { Edit->cut(); }
void TMain::MKopierenClick() { Edit->copy(); }
void TMain::MEinfuegenClick() { Edit->paste(); }
void TMain::TBAusschneidenClick() { Edit->cut(); }
void TMain::TBKopierenClick() { Edit->copy(); }

// ---- Dialogs --------------------------------------------------------------------------------

void TMain::MBefehlClick() { platform::ShowModal(*BefehlDlg); }

void TMain::TBBefehlClick() { platform::ShowModal(*BefehlDlg); }

void TMain::MParameterClick() { platform::ShowModal(*ParameterDlg); }

void TMain::MEinstellungenClick() { platform::ShowModal(*SetupDlg); }

void TMain::MInfoClick() { platform::ShowModal(*InfoDlg); }

void TMain::MHilfeClick() { platform::ShowHelpContents(this); }

// ---- Running ----------------------------------------------------------------------------------

void TMain::TBStartClick() {}

void TMain::TBDebugClick() {}

// ---- Printing ---------------------------------------------------------------------------------

void TMain::TBDruckenClick()
{
    if (platform::PrintEditorText(Printer, *Edit, this) == platform::PrintOutcome::Failed)
        platform::ShowError(this, QStringLiteral("Problem mit dem Druckertreiber. Bitte prüfen Sie, ob ein "
                                                 "Drucker installiert ist."));
}

void TMain::MDruckereinrichtungClick()
{
    if (platform::ShowPrinterSetup(Printer, this) == platform::SetupOutcome::Failed)
        platform::ShowError(this, QStringLiteral("Kein Drucker installiert. Bitte installieren Sie einen "
                                                 "Drucker über Systemsteuerung - Drucker."));
}

// ---- Status bar --------------------------------------------------------------------------------

void TMain::StatusMouseMove() { Status->clearMessage(); }

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Status && event->type() == QEvent::MouseMove)
        StatusMouseMove();
    return QMainWindow::eventFilter(watched, event);
}
