// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar and toolbar, built from one table each, with F10 and
// Escape for the menu bar and the toolbar that floats as a window of its own.
#include "ui/MainUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <vector>

namespace {

using Handler = void (TMain::*)();

struct MenuItem {
    const char *name;    // objectName
    const char *caption; // nullptr for a separator
    QKeySequence shortcut;
    Handler handler;     // nullptr for a submenu
    bool radio = false;  // one of the exclusive items of its menu
    std::vector<MenuItem> items = {}; // a submenu's items
    bool check = false;  // an item checked and unchecked by each choice
};

struct Menu {
    const char *name;
    const char *caption;
    std::vector<MenuItem> items;
};

MenuItem Separator(const char *name) { return {name, nullptr, {}, nullptr}; }

MenuItem Radio(const char *name, const char *caption, Handler handler) { return {name, caption, {}, handler, true}; }

MenuItem Check(const char *name, const char *caption, Handler handler)
{
    return {name, caption, {}, handler, false, {}, true};
}

MenuItem Submenu(const char *name, const char *caption, std::vector<MenuItem> items)
{
    return {name, caption, {}, nullptr, false, std::move(items)};
}

std::vector<Menu> MenuTable()
{
    return {
        {"Datei1", "&Datei",
         {{"MNeu", "&Neu", QKeySequence(Qt::CTRL | Qt::Key_N), &TMain::MNeuClick},
          {"MOeffnen", "Ö&ffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), &TMain::MOeffnenClick},
          {"MSpeichern", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &TMain::MSpeichernClick},
          {"MSpeichernunter", "Speichern &unter...", {}, &TMain::MSpeichernunterClick},
          Submenu("MZeichensatz", "&Zeichensatz",
                  {Radio("MZeichensatzAnsi", "&Windows (ANSI)", &TMain::MZeichensatzAnsiClick),
                   Radio("MZeichensatzOem", "&DOS (OEM 850)", &TMain::MZeichensatzOemClick),
                   Radio("MZeichensatzUtf8", "&Unicode (UTF-8)", &TMain::MZeichensatzUtf8Click),
                   Separator("N7"),
                   {"MAlsAnsiLesen", "Als W&indows-Text lesen", {}, &TMain::MAlsAnsiLesenClick},
                   {"MAlsOemLesen", "Als D&OS-Text lesen", {}, &TMain::MAlsOemLesenClick}}),
          Separator("N1"),
          {"MDrucken", "&Drucken...", QKeySequence(Qt::CTRL | Qt::Key_P), &TMain::MDruckenClick},
          {"MDruckereinrichtung", "Drucker&einrichtung", {}, &TMain::MDruckereinrichtungClick},
          Separator("N2"),
          {"MBeenden", "&Beenden", {}, &TMain::MBeendenClick}}},
        {"Bearbeiten1", "&Bearbeiten",
         {{"MRueckgaengig", "&Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z), &TMain::MRueckgaengigClick},
          {"MWiederherstellen", "Wieder&herstellen", QKeySequence(Qt::CTRL | Qt::Key_Y), &TMain::MWiederherstellenClick},
          Separator("N8"),
          {"MAusschneiden", "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), &TMain::MAusschneidenClick},
          {"MKopieren", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), &TMain::MKopierenClick},
          {"MEinfuegen", "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V), &TMain::MEinfuegenClick},
          {"MAllesMarkieren", "Alles &markieren", QKeySequence(Qt::CTRL | Qt::Key_A), &TMain::MAllesMarkierenClick},
          Separator("N9"),
          {"MSuchen", "&Suchen...", QKeySequence(Qt::CTRL | Qt::Key_F), &TMain::MSuchenClick},
          {"MWeitersuchen", "&Weitersuchen", QKeySequence(Qt::Key_F3), &TMain::MWeitersuchenClick},
          {"MErsetzen", "Erse&tzen...", QKeySequence(Qt::CTRL | Qt::Key_H), &TMain::MErsetzenClick},
          {"MGeheZuZeile", "&Gehe zu Zeile...", QKeySequence(Qt::CTRL | Qt::Key_G), &TMain::MGeheZuZeileClick},
          Separator("N6"),
          {"MBefehl", "&Befehl einfügen...", QKeySequence(Qt::CTRL | Qt::Key_B), &TMain::MBefehlClick}}},
        {"Ansicht1", "&Ansicht",
         {Check("MZeilennummern", "&Zeilennummern", &TMain::MZeilennummernClick),
          Check("MFarbigeHervorhebung", "&Farbige Hervorhebung", &TMain::MFarbigeHervorhebungClick)}},
        {"Ausfhren1", "Aus&führen",
         {{"MPruefen", "&Batchdatei prüfen", QKeySequence(Qt::Key_F8), &TMain::MPruefenClick},
          {"MDebug", "Im &Debug-Modus starten", QKeySequence(Qt::Key_F7), &TMain::MDebugClick},
          {"MHaltepunkt", "&Haltepunkt ein/aus", QKeySequence(Qt::Key_F5), &TMain::MHaltepunktClick},
          Separator("N10"),
          // F7 and F9 belong to "Im Debug-Modus starten" and "Starten", which step and go
          // on while a debug run goes: these show the keys in their text only.
          {"MEinzelschritt", "Ein&zelschritt\tF7", {}, &TMain::MEinzelschrittClick},
          {"MFortsetzen", "&Fortsetzen\tF9", {}, &TMain::MFortsetzenClick},
          {"MBisEinfuegemarke", "Bis zur Einfüge&marke", QKeySequence(Qt::Key_F4), &TMain::MBisEinfuegemarkeClick},
          {"MAbbrechen", "Debug-Lauf &abbrechen", QKeySequence(Qt::CTRL | Qt::Key_F2), &TMain::MAbbrechenClick},
          Separator("N11"),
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
            if (item.check)
                action->setCheckable(true);
        }
        action->setObjectName(QString::fromLatin1(item.name));
    }
}

} // namespace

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
    MZeichensatzUtf8 = findChild<QAction *>(QStringLiteral("MZeichensatzUtf8"));
    MZeilennummern = findChild<QAction *>(QStringLiteral("MZeilennummern"));
    MFarbigeHervorhebung = findChild<QAction *>(QStringLiteral("MFarbigeHervorhebung"));
    ApplyViewSettings();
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
