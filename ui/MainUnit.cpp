#include "ui/MainUnit.h"

#include "core/CharacterSetGuess.h"
#include "core/CodePage.h"
#include "core/CommandLine.h"
#include "core/Configuration.h"
#include "core/DocumentText.h"
#include "core/StartArguments.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileDrops.h"
#include "platform/HelpViewer.h"
#include "platform/Launch.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterSetup.h"
#include "platform/Printing.h"
#include "platform/SafeFile.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/InfoDlgUnit.h"
#include "ui/ParameterDlgUnit.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/SetupDlgUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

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
const QString PrinterDriverProblem = QStringLiteral(
    "Problem mit dem Druckertreiber. Bitte prüfen Sie, ob ein Drucker installiert ist.");
const QString NoPrinterInstalled = QStringLiteral(
    "Kein Drucker installiert. Bitte installieren Sie einen Drucker über Systemsteuerung - Drucker.");
const QString SaveFailedText = QStringLiteral(
    "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist "
    "schreibgeschützt.");
const QString LaunchFailed = QStringLiteral("Der Befehlsinterpreter konnte nicht gestartet werden.");
// The information boxes that follow the launch error and say what is missing.
// %1 is the user's Tamrel DOS folder.
const QString SteppingInterpreterNeeded = QStringLiteral(
    "Der Debug-Modus braucht einen eigenen DOS-Befehlsinterpreter, der die Batchdatei Zeile für "
    "Zeile ausführen kann, zum Beispiel den COMMAND.COM von FreeDOS oder 4DOS. Die eingebaute "
    "Befehlszeile von DOSBox kann das nicht.\n\n"
    "Den COMMAND.COM von FreeDOS gibt es in den Paketen des FreeDOS-Projekts (Paket FreeCOM). "
    "Legen Sie ihn mit dem Dateinamen COMMAND.COM in den Ordner\n%1\n(Tamrel legt diesen Ordner "
    "nicht selbst an) oder in einen Ordner des Suchpfads (PATH).\n\n"
    "Für NDOS oder 4DOS wählen Sie in den Einstellungen \"Alternativer Befehlsinterpreter\" und "
    "geben unter \"Pfad:\" den Ordner an, in dem NDOS.COM oder 4DOS.COM liegt; auch im Ordner "
    "oben werden sie gefunden.");
const QString DosBoxMissing = QStringLiteral(
    "DOS-Programme wie 4DOS.COM oder NDOS.COM und der COMMAND.COM von DOS laufen unter Linux in "
    "DOSBox, und DOSBox ist nicht installiert.\n\n"
    "Unter Debian installieren Sie DOSBox im Terminal mit dem Befehl\n"
    "sudo apt install dosbox");
const QString TerminalMissing = QStringLiteral(
    "Der gewählte Befehlsinterpreter ist ein Linux-Programm und läuft in einem Terminalfenster, "
    "aber es wurde keines gefunden: weder \"x-terminal-emulator\" noch \"xterm\".\n\n"
    "Unter Debian installieren Sie xterm im Terminal mit dem Befehl\n"
    "sudo apt install xterm");
const QString QuoteInDocumentName = QStringLiteral(
    "Der Dateiname enthält ein Anführungszeichen (\"). Eine solche Datei kann nicht gestartet "
    "werden, denn das Anführungszeichen würde den Dateinamen im Aufruf des Befehlsinterpreters "
    "beenden. Bitte benennen Sie die Datei um, oder speichern Sie sie mit \"Speichern unter...\" "
    "unter einem Namen ohne Anführungszeichen.");

// Asked before converting into a set that lacks characters of the document; %1 names
// the set, %2 the characters.
const QString CharacterLostQuestion = QStringLiteral(
    "Dieses Zeichen gibt es im Zeichensatz %1 nicht: %2. Es wird beim Umwandeln zu \"?\". "
    "Trotzdem umwandeln?");
const QString CharactersLostQuestion = QStringLiteral(
    "Diese Zeichen gibt es im Zeichensatz %1 nicht: %2. Sie werden beim Umwandeln zu \"?\". "
    "Trotzdem umwandeln?");

QString CharacterSetName(core::CharacterSet set)
{
    return set == core::CharacterSet::Oem850 ? QStringLiteral("DOS (OEM 850)") : QStringLiteral("Windows (ANSI)");
}

using Handler = void (TMain::*)();

struct MenuItem {
    const char *name;    // objectName
    const char *caption; // nullptr for a separator
    QKeySequence shortcut;
    Handler handler;     // nullptr for a submenu
    bool radio = false;  // one of the exclusive items of its menu
    std::vector<MenuItem> items = {}; // a submenu's items
};

struct Menu {
    const char *name;
    const char *caption;
    std::vector<MenuItem> items;
};

MenuItem Separator(const char *name) { return {name, nullptr, {}, nullptr}; }

MenuItem Radio(const char *name, const char *caption, Handler handler) { return {name, caption, {}, handler, true}; }

MenuItem Submenu(const char *name, const char *caption, std::vector<MenuItem> items)
{
    return {name, caption, {}, nullptr, false, std::move(items)};
}

std::vector<Menu> MenuTable()
{
    return {
        {"Datei1", "&Datei",
         {{"MNeu", "&Neu", {}, &TMain::MNeuClick},
          {"MOeffnen", "Ö&ffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), &TMain::MOeffnenClick},
          {"MSpeichern", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &TMain::MSpeichernClick},
          {"MSpeichernunter", "Speichern &unter...", {}, &TMain::MSpeichernunterClick},
          Submenu("MZeichensatz", "&Zeichensatz",
                  {Radio("MZeichensatzAnsi", "&Windows (ANSI)", &TMain::MZeichensatzAnsiClick),
                   Radio("MZeichensatzOem", "&DOS (OEM 850)", &TMain::MZeichensatzOemClick),
                   Separator("N7"),
                   {"MAlsAnsiLesen", "Als W&indows-Text lesen", {}, &TMain::MAlsAnsiLesenClick},
                   {"MAlsOemLesen", "Als D&OS-Text lesen", {}, &TMain::MAlsOemLesenClick}}),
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
         {{"MPruefen", "&Batchdatei prüfen", QKeySequence(Qt::Key_F8), &TMain::MPruefenClick},
          {"MDebug", "Im &Debug-Modus starten", QKeySequence(Qt::Key_F7), &TMain::MDebugClick},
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

// Adds the items to the menu; the radio items of one menu exclude each other.
void AddMenuItems(TMain &main, QMenu &menu, const std::vector<MenuItem> &items)
{
    QActionGroup *radios = nullptr;
    for (const MenuItem &item : items) {
        QAction *action = nullptr;
        if (!item.caption) {
            action = menu.addSeparator();
        } else if (!item.handler) {
            QMenu *submenu = menu.addMenu(QString::fromUtf8(item.caption));
            submenu->setObjectName(QString::fromLatin1(item.name));
            AddMenuItems(main, *submenu, item.items);
            action = submenu->menuAction();
        } else {
            action = menu.addAction(QString::fromUtf8(item.caption));
            action->setShortcut(item.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(action, &QAction::triggered, &main, item.handler);
            if (item.radio) {
                if (!radios)
                    radios = new QActionGroup(&menu);
                action->setCheckable(true);
                radios->addAction(action);
            }
        }
        action->setObjectName(QString::fromLatin1(item.name));
    }
}

// ---- The editor's character filter -------------------------------------------------------

QString ToRepresentable(QString text, core::CharacterSet set)
{
    for (QChar &ch : text)
        if (!core::IsRepresentable(set, ch.unicode()))
            ch = QLatin1Char('?');
    return text;
}

bool HoldsUnrepresentable(const QString &text, core::CharacterSet set)
{
    return std::any_of(text.cbegin(), text.cend(), [set](QChar ch) { return !core::IsRepresentable(set, ch.unicode()); });
}

std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())};
}

// The characters listed for the question; an invisible one is named by its code.
QString CharacterList(std::u16string_view characters)
{
    QStringList names;
    for (const char16_t ch : characters) {
        const QChar c(ch);
        const bool invisible = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        names << (invisible ? QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper() : QString(c));
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

// DOS puts a tab stop on every eighth column: eight advances of one character of the
// fixed-pitch font, so that columns keep to the character grid.
void TEdit::SetTabStops()
{
    setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

void TEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetTabStops();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a line separator, which the code page cannot hold: it is
    // an ordinary line break here, as in an 8-bit edit control.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    if (!HoldsUnrepresentable(event->text(), DocumentCharacterSet)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), ToRepresentable(event->text(), DocumentCharacterSet),
                       event->isAutoRepeat(), ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!HoldsUnrepresentable(event->commitString(), DocumentCharacterSet)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(ToRepresentable(event->commitString(), DocumentCharacterSet), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
}

void TEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(ToRepresentable(source->text(), DocumentCharacterSet));
    QPlainTextEdit::insertFromMimeData(&plain);
}

// A dragged file is opened, not inserted as its address; dragged text goes in as text.
void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QPlainTextEdit::dragEnterEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QPlainTextEdit::dragMoveEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const platform::DropContent content = platform::AnswerFileDrag(*event);
    if (content.Kind == platform::DropKind::Text)
        QPlainTextEdit::dropEvent(event);
    else if (content.Kind == platform::DropKind::LocalFile && FileDropped)
        FileDropped(content.File);
}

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
    CreateMenuBarKey();
    CreateToolbar();
    Pruefergebnis = new TPruefergebnis(this, Edit);
    Status = statusBar();
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(true);
    Status->setAccessibleName(QStringLiteral("Status"));
    Status->installEventFilter(this);
    Status->setMouseTracking(true);
    setAcceptDrops(true);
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
    auto *edit = new TEdit(this);
    edit->FileDropped = [this](const QString &file) { QueueDroppedFile(file); };
    Edit = edit;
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
        AddMenuItems(*this, *m, menu.items);
    }
    MZeichensatzAnsi = findChild<QAction *>(QStringLiteral("MZeichensatzAnsi"));
    MZeichensatzOem = findChild<QAction *>(QStringLiteral("MZeichensatzOem"));
}

void TMain::CreateMenuBarKey()
{
    auto *key = new QAction(this);
    key->setObjectName(QStringLiteral("MenuBarKey"));
    key->setShortcut(QKeySequence(Qt::Key_F10));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, &TMain::MenuBarKeyF10);
    addAction(key);
    // Escape in an open menu leaves the menu bar at once (see eventFilter).
    for (QAction *menu : menuBar()->actions())
        if (menu->menu())
            menu->menu()->installEventFilter(this);
}

void TMain::LeaveMenuBar()
{
    QMenuBar *bar = menuBar();
    if (!bar->hasFocus())
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &escape);
}

bool TMain::IsEscapeInBarMenu(QObject *watched, QEvent *event) const
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *menu = qobject_cast<QMenu *>(watched);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && menu
           && menuBar()->actions().contains(menu->menuAction());
}

void TMain::MenuBarKeyF10()
{
    if (auto *datei = findChild<QMenu *>(QStringLiteral("Datei1")))
        menuBar()->setActiveAction(datei->menuAction());
}

void TMain::CreateToolbar()
{
    Toolbar1 = new QDockWidget(QStringLiteral("Werkzeugleiste"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setAllowedAreas(Dock1);
    Toolbar1->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetVerticalTitleBar);
    Toolbar1->setFocusPolicy(Qt::NoFocus);

    // While docked, a narrow grip on the left takes the place of the title bar; dragging
    // it floats the toolbar, whose window then shows its caption and close button.
    auto *grip = new QFrame(Toolbar1);
    grip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grip->setLineWidth(1);
    // The dock lays out a title bar by its size hint, which a layout gives it.
    auto *gripLayout = new QHBoxLayout(grip);
    gripLayout->setContentsMargins(0, 0, 0, 0);
    gripLayout->addSpacing(4);
    grip->setFixedWidth(6);
    grip->setCursor(Qt::SizeAllCursor);
    ToolbarGrip = grip;
    Toolbar1->setTitleBarWidget(ToolbarGrip);
    connect(Toolbar1, &QDockWidget::topLevelChanged, this, &TMain::ToolbarFloatingChanged);
    Toolbar1->installEventFilter(this);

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
    addDockWidget(Dock1, Toolbar1);
}

void TMain::ToolbarFloatingChanged(bool floating)
{
    if (floating) {
        Toolbar1->setTitleBarWidget(nullptr);
        Toolbar1->setFeatures(Toolbar1->features() & ~QDockWidget::DockWidgetVerticalTitleBar);
        ToolbarGrip->hide();
        // A floating toolbar is a small window just around its buttons.
        Toolbar1->resize(Toolbar1->sizeHint());
        ToolbarWindowRefusesKeyboard();
    } else {
        Toolbar1->setFeatures(Toolbar1->features() | QDockWidget::DockWidgetVerticalTitleBar);
        Toolbar1->setTitleBarWidget(ToolbarGrip);
        ToolbarGrip->show();
    }
    KeepKeyboardInMainWindow();
}

// The floating toolbar's window is never given the keyboard by the window manager. Its
// native window may be made only when it is shown, so this runs then too.
void TMain::ToolbarWindowRefusesKeyboard()
{
    if (QWindow *window = Toolbar1->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus);
}

// The toolbar never takes the keyboard: when its floating window becomes active (the
// window manager activates a window it maps), the main window is activated again.
void TMain::KeepKeyboardInMainWindow()
{
    activateWindow();
    Edit->setFocus();
}

// ---- Start-up, title, close request -----------------------------------------------

void TMain::FormCreate()
{
    ProgramTitle = QString::fromLatin1(core::ProgramTitleText);
    Edit->document()->setModified(false);
    AdoptCharacterSet(core::CharacterSet::Ansi);
    DocumentName = UntitledName;
    SetWindowTitle();
    DocumentPath.clear();
    StartParameter.clear();
    DialogAnswer = 0;
    ReadConfiguration();
}

void TMain::SetWindowTitle()
{
    // "[*]" is Qt's placeholder for the modified mark; doubled, it shows as it is.
    QString title = DocumentName + QStringLiteral(" - ") + ProgramTitle;
    setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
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
    switch (ConfirmUnsaved()) {
    case platform::AnswerNo:
        break; // the changes are lost
    case platform::AnswerYes:
        switch (SaveDocumentFirst()) {
        case SaveOutcome::Saved:
            break;
        case SaveOutcome::Failed:
            SaveFailed();
            CanClose = false;
            break;
        case SaveOutcome::Cancelled:
            CanClose = false;
            break;
        }
        break;
    default:
        CanClose = false;
        break;
    }
}

// ---- Configuration file -------------------------------------------------------------

void TMain::ReadConfiguration()
{
    core::Settings settings{CloseAfterRun, Interpreter.toStdString(), InterpreterPath.toStdString()};
    // Read only up to the fourth line end: lines after it are never read, however long.
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(
        ConfigurationFilePath(), qint64(core::ConfigurationReadLimit), [](QByteArrayView read) {
            return core::ConfigurationLength(std::string_view(read.data(), size_t(read.size())));
        });
    if (!bytes) {
        platform::ShowError(this, ConfigurationReadFailed);
        settings = core::DefaultSettings();
    } else if (core::ParseConfiguration(std::string_view(bytes->constData(), size_t(bytes->size())), settings)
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

// The raw text keeps a no-break space that toPlainText would turn into a blank. It is
// encoded piece by piece into one small buffer: a buffer as large as the file would cost
// more in fresh memory than the encoding itself.
bool TMain::SaveText(const QString &path)
{
    const QString text = Edit->document()->toRawText();
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    constexpr size_t PieceLength = 256 * 1024;
    QByteArray buffer(qsizetype(2 * PieceLength), Qt::Uninitialized);
    return platform::WriteWholeFile(path, [&](QIODevice &file) {
        for (size_t at = 0; at < view.size(); at += PieceLength) {
            const std::u16string_view piece = view.substr(at, PieceLength);
            const qsizetype size = qsizetype(core::EncodeDocument(piece, buffer.data(), DocumentCharacterSet));
            if (file.write(buffer.constData(), size) != size)
                return false;
        }
        return true;
    });
}

// Reads the whole file before the editor is touched: a failed load leaves the document.
// Only a regular file no larger than the editor can hold is read at all.
bool TMain::LoadText(const QString &path)
{
    const std::optional<QByteArray> read = platform::ReadRegularFile(path, LargestDocument);
    if (!read)
        return false;
    const QByteArray &bytes = *read;
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    const core::CharacterSet set = core::GuessCharacterSet(view);
    QString text(bytes.size(), Qt::Uninitialized);
    const size_t length = core::DecodeDocument(view, reinterpret_cast<char16_t *>(text.data()), set);
    text.truncate(qsizetype(length));
    Edit->setPlainText(text);
    AdoptCharacterSet(set);
    return true;
}

void TMain::AdoptFile(const QString &path)
{
    DocumentPath = path;
    const std::u16string_view name =
        core::FileNamePart(std::u16string_view(reinterpret_cast<const char16_t *>(path.utf16()), size_t(path.size())));
    DocumentName = QString(reinterpret_cast<const QChar *>(name.data()), qsizetype(name.size()));
    SetWindowTitle();
}

void TMain::MakeUntitled()
{
    Edit->clear();
    Edit->document()->setModified(false);
    DocumentName = UntitledName;
    DocumentPath.clear();
    SetWindowTitle();
    AdoptCharacterSet(core::CharacterSet::Ansi);
}

void TMain::SaveFailed() { platform::ShowError(this, SaveFailedText); }

QString TMain::RunOpenDialog() { return RunFileDialog(OpenDialog1, false); }

QString TMain::RunSaveDialog() { return RunFileDialog(SaveDialog1, true); }

// Both file dialogs are made at their first use and then kept, so they remember the
// last file.
QString TMain::RunFileDialog(QFileDialog *&dialog, bool save)
{
    if (!dialog)
        dialog = platform::MakeFileDialog(this, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                                          save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    const QString file = platform::RunFileDialog(*dialog);
    if (!file.isEmpty())
        FollowChosenFile(file);
    return file;
}

// As on the platform of origin, the current folder follows the chosen file, so that a
// batch file normally runs in its own folder.
void TMain::FollowChosenFile(const QString &file) { QDir::setCurrent(QFileInfo(file).absolutePath()); }

TMain::SaveOutcome TMain::SaveDocumentFirst()
{
    QString target = DocumentPath;
    if (IsUntitled()) {
        target = RunSaveDialog();
        if (target.isEmpty())
            return SaveOutcome::Cancelled;
    }
    return SaveText(target) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// Open without a guard: a file that cannot be read goes to the general error box.
void TMain::OpenChosenFileUnguarded(const QString &file)
{
    if (file.isEmpty())
        return;
    if (!LoadAndAdopt(file))
        platform::ShowGeneralError(this, QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(file));
}

bool TMain::LoadAndAdopt(const QString &file)
{
    if (!LoadText(file))
        return false;
    AdoptFile(file);
    Edit->document()->setModified(false);
    return true;
}

void TMain::TBNeuClick()
{
    if (!Edit->document()->isModified()) {
        MakeUntitled();
        return;
    }
    switch (ConfirmUnsaved()) {
    case platform::AnswerNo:
        MakeUntitled();
        break;
    case platform::AnswerYes:
        switch (SaveDocumentFirst()) {
        case SaveOutcome::Saved:
            MakeUntitled();
            break;
        case SaveOutcome::Failed:
            SaveFailed();
            break;
        case SaveOutcome::Cancelled:
            break;
        }
        break;
    default:
        break;
    }
}

void TMain::TBOeffnenClick()
{
    OpenFileChosenBy([this] { return RunOpenDialog(); });
}

void TMain::OpenNamedFile(const QString &file)
{
    OpenFileChosenBy([this, &file] {
        FollowChosenFile(file);
        return file;
    });
}

// The drop is answered first; the question and the messages come from the event loop, so
// that no modal box keeps the program the file came from waiting.
void TMain::QueueDroppedFile(const QString &file)
{
    QMetaObject::invokeMethod(this, [this, file] { OpenNamedFile(file); }, Qt::QueuedConnection);
}

void TMain::StartNamedDocument(const QString &file)
{
    FollowChosenFile(file);
    MakeUntitled();
    AdoptFile(file);
}

// Open with its question first; chooseFile stands where the open dialog is run and
// returns an empty name for a cancelled choice.
void TMain::OpenFileChosenBy(const std::function<QString()> &chooseFile)
{
    if (!Edit->document()->isModified()) {
        OpenChosenFileUnguarded(chooseFile());
        return;
    }
    switch (ConfirmUnsaved()) {
    case platform::AnswerNo:
        OpenChosenFileUnguarded(chooseFile());
        break;
    case platform::AnswerYes: {
        // Guarded as a whole: a failure in saving or loading shows the save message.
        const SaveOutcome saved = SaveDocumentFirst();
        if (saved == SaveOutcome::Failed) {
            SaveFailed();
            break;
        }
        if (saved == SaveOutcome::Cancelled)
            break;
        const QString file = chooseFile();
        if (!file.isEmpty() && !LoadAndAdopt(file))
            SaveFailed();
        break;
    }
    default:
        break;
    }
}

void TMain::TBSpeichernClick()
{
    if (!IsUntitled()) {
        if (SaveText(DocumentPath))
            Edit->document()->setModified(false);
        else
            SaveFailed();
        return;
    }
    MSpeichernunterClick();
}

void TMain::MSpeichernunterClick()
{
    const QString file = RunSaveDialog();
    if (file.isEmpty())
        return;
    if (!SaveText(file)) {
        SaveFailed();
        return;
    }
    AdoptFile(file);
    Edit->document()->setModified(false);
}

// ---- Character set ------------------------------------------------------------------------

void TMain::AdoptCharacterSet(core::CharacterSet set)
{
    DocumentCharacterSet = set;
    (set == core::CharacterSet::Oem850 ? MZeichensatzOem : MZeichensatzAnsi)->setChecked(true);
}

void TMain::MZeichensatzAnsiClick() { ConvertTo(core::CharacterSet::Ansi); }
void TMain::MZeichensatzOemClick() { ConvertTo(core::CharacterSet::Oem850); }
void TMain::MAlsAnsiLesenClick() { ReadAgainAs(core::CharacterSet::Ansi); }
void TMain::MAlsOemLesenClick() { ReadAgainAs(core::CharacterSet::Oem850); }

// The characters stay and the next save writes them in the new set, so the bytes to be
// written change: the modified mark is set. Characters the new set lacks become "?", but
// only after the user agrees. A new undo history starts, so that no undo brings back a
// character the new set cannot hold.
void TMain::ConvertTo(core::CharacterSet set)
{
    if (set != DocumentCharacterSet) {
        const QString text = Edit->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        const std::u16string missing = core::MissingCharacters(View(text), set);
        if (!missing.empty()) {
            const QString &question = missing.size() == 1 ? CharacterLostQuestion : CharactersLostQuestion;
            if (platform::ConfirmLoss(this, question.arg(CharacterSetName(set), CharacterList(missing)))
                != platform::AnswerYes) {
                AdoptCharacterSet(DocumentCharacterSet); // the radio item goes back
                return;
            }
            ReplaceEditorText(ToRepresentable(text, set));
        }
        Edit->document()->clearUndoRedoStacks();
        Edit->document()->setModified(true);
    }
    AdoptCharacterSet(set);
}

// The bytes a save would write now, read again in the other set: the text changes, the
// bytes stay, and so does the modified mark.
void TMain::ReadAgainAs(core::CharacterSet set)
{
    if (set == DocumentCharacterSet)
        return;
    const bool modified = Edit->document()->isModified();
    const QString raw = Edit->document()->toRawText();
    QString text(raw.size(), Qt::Uninitialized);
    core::RereadDocument(View(raw), reinterpret_cast<char16_t *>(text.data()), DocumentCharacterSet, set);
    ReplaceEditorText(text);
    Edit->document()->setModified(modified);
    AdoptCharacterSet(set);
}

// Replaces the whole text by one of the same length and the same lines, keeping the caret,
// the selection and the scroll position.
void TMain::ReplaceEditorText(const QString &text)
{
    const int anchor = Edit->textCursor().anchor();
    const int position = Edit->textCursor().position();
    const int horizontal = Edit->horizontalScrollBar()->value();
    const int vertical = Edit->verticalScrollBar()->value();
    Edit->setPlainText(text);
    QTextCursor cursor(Edit->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    Edit->setTextCursor(cursor);
    Edit->horizontalScrollBar()->setValue(horizontal);
    Edit->verticalScrollBar()->setValue(vertical);
}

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

void TMain::MEinstellungenClick()
{
    SetupDlg->Prepare();
    platform::ShowModal(*SetupDlg);
}

void TMain::MInfoClick()
{
    InfoDlg->LProgramm->setText(ProgramTitle);
    InfoDlg->LCopyright->setText(InfoCopyright);
    InfoDlg->setWindowTitle(InfoCaption);
    platform::ShowModal(*InfoDlg);
}

void TMain::MHilfeClick() { platform::ShowHelpContents(this); }

// ---- Running ----------------------------------------------------------------------------------

namespace {

// The alternative interpreters may live in a folder of their own, looked in before PATH.
QString InterpreterFolder()
{
    const bool alternative = Interpreter == QLatin1String(core::InterpreterNames[1])
                             || Interpreter == QLatin1String(core::InterpreterNames[2]);
    return alternative && QFileInfo(InterpreterPath).isDir() ? InterpreterPath : QString();
}

// What the information box after the launch error says, by the launch's result; a debug
// run may need more than a normal run. A result not listed has no such box.
struct LaunchHint {
    platform::LaunchResult result;
    QString afterRun;
    QString afterDebugRun;
};

std::vector<LaunchHint> LaunchHints()
{
    const QString stepping = SteppingInterpreterNeeded.arg(platform::TamrelDosFolder());
    return {
        {platform::LaunchResult::NoDosBox, DosBoxMissing, DosBoxMissing + QStringLiteral("\n\n") + stepping},
        {platform::LaunchResult::NoTerminal, TerminalMissing, TerminalMissing},
        {platform::LaunchResult::NeedsSteppingInterpreter, stepping, stepping},
        {platform::LaunchResult::QuoteInName, QuoteInDocumentName, QuoteInDocumentName},
    };
}

void ShowLaunchFailure(TMain &main, platform::LaunchResult result, bool debugRun)
{
    platform::ShowError(&main, LaunchFailed);
    for (const LaunchHint &hint : LaunchHints()) {
        if (hint.result == result) {
            platform::ShowInformation(&main, debugRun ? hint.afterDebugRun : hint.afterRun);
            return;
        }
    }
}

// Saves, builds the tail and starts the interpreter. A failed or cancelled save does not
// stop the run: the save reports its own failure.
void RunDocument(TMain &main, bool debugRun)
{
    main.TBSpeichernClick();
    LaunchFile = Interpreter;
    const auto build = debugRun ? core::BuildDebugCommandLine : core::BuildRunCommandLine;
    const core::CommandLine line = build(CloseAfterRun, DocumentPath.toStdString(), StartParameter.toStdString());
    SwitchLetter = QLatin1Char(line.SwitchLetter);
    LaunchParameters = QString::fromStdString(line.LaunchParameters);
    QStringList switches;
    for (const std::string &word : line.Switches)
        switches << QString::fromStdString(word);
    const platform::LaunchRequest request{LaunchFile,          switches, DocumentPath, StartParameter,
                                          InterpreterFolder(), debugRun, DocumentCharacterSet};
    const platform::LaunchResult result = platform::LaunchInterpreter(&main, request);
    if (result != platform::LaunchResult::Started)
        ShowLaunchFailure(main, result, debugRun);
}

} // namespace

void TMain::TBStartClick() { RunDocument(*this, false); }

void TMain::MPruefenClick() { Pruefergebnis->Pruefen(); }

void TMain::TBDebugClick() { RunDocument(*this, true); }

// ---- Printing ---------------------------------------------------------------------------------

void TMain::TBDruckenClick()
{
    if (platform::PrintEditorText(Printer, *Edit, this) == platform::PrintOutcome::Failed)
        platform::ShowError(this, PrinterDriverProblem);
}

void TMain::MDruckereinrichtungClick()
{
    if (platform::ShowPrinterSetup(Printer, this) == platform::SetupOutcome::Failed)
        platform::ShowError(this, NoPrinterInstalled);
}

// ---- Status bar --------------------------------------------------------------------------------

void TMain::StatusMouseMove() { Status->clearMessage(); }

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Status && event->type() == QEvent::MouseMove)
        StatusMouseMove();
    if (watched == Toolbar1 && event->type() == QEvent::Show && Toolbar1->isFloating())
        ToolbarWindowRefusesKeyboard();
    if (watched == Toolbar1 && event->type() == QEvent::WindowActivate && Toolbar1->isFloating())
        QMetaObject::invokeMethod(this, &TMain::KeepKeyboardInMainWindow, Qt::QueuedConnection);
    // Qt's menu closes to a menu bar that keeps the keyboard, invisibly in this style,
    // and would take the next letter as a menu's mnemonic: the bar is left as well, as a
    // second Escape leaves it, and the keys go to the editor again.
    if (IsEscapeInBarMenu(watched, event))
        QMetaObject::invokeMethod(this, &TMain::LeaveMenuBar, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

// ---- Files dropped onto the window -------------------------------------------------------------

// Drops beside the editor (toolbar, status bar) reach the window: a file is opened there
// too, text is not taken.
void TMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        event->ignore();
}

void TMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        event->ignore();
}

void TMain::dropEvent(QDropEvent *event)
{
    const platform::DropContent content = platform::AnswerFileDrag(*event);
    if (content.Kind == platform::DropKind::LocalFile)
        QueueDroppedFile(content.File);
    else if (content.Kind == platform::DropKind::Text)
        event->ignore();
}
