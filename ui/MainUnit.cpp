// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainUnit.h"

#include "core/Configuration.h"
#include "core/StartArguments.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterSetup.h"
#include "platform/Printing.h"
#include "platform/SafeFile.h"
#include "ui/AblaufUnit.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/editor/EditUnit.h"
#include "ui/InfoDlgUnit.h"
#include "ui/ParameterDlgUnit.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/SetupDlgUnit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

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

} // namespace

// The order matters. The editor comes first because the later steps rely on it, and FormCreate
// comes last because it uses the editor, the character set's radio items and the window title, and
// may show an error box over the window. The panels are not made here, so Pruefergebnis and Ablauf
// are still null when the constructor ends.
TMain::TMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    CreateEditor();
    CreateMenus();
    CreateMenuBarKey();
    CreateToolbar();
    Status = statusBar();
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(true);
    Status->setAccessibleName(QStringLiteral("Statusleiste"));
    // Events of the status bar pass through TMain::eventFilter first. Mouse tracking makes Qt send
    // move events even while no button is held.
    Status->installEventFilter(this);
    Status->setMouseTracking(true);
    setAcceptDrops(true);
    resize(515, 396);
    // Without a screen the pointer is null and the window system places the window. Otherwise the
    // window is centred in the area that taskbars leave free: 515 x 396 in a free area of 1920 x
    // 1080 at (0, 0) puts the top left corner at (702, 342).
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormCreate();
}

// Defined here, not in the header: the unique_ptr to QPrinter needs the complete type to delete
// it, and the header only declares the class.
TMain::~TMain() = default;

void TMain::CreateEditor()
{
    Edit = new TEdit(this, DocumentCharacterSet);
    Edit->FileDropped = [this](const QString &file) { QueueDroppedFile(file); };
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setAccessibleName(QStringLiteral("Batchdatei"));
    setCentralWidget(Edit);
    // Focus given to the window itself lands in the editor.
    setFocusProxy(Edit);
    Edit->setFocus();
}

// The panels show nothing until a check or a stepping run: they are made after the
// window's first paint, with the dialogs.
void TMain::CreatePanels()
{
    // Both panels are made together, so testing one is enough, and a second call changes nothing.
    // The run and check commands use the pointers without a test, so this has to run before any of
    // them.
    if (Pruefergebnis)
        return;
    Pruefergebnis = new TPruefergebnis(this, Edit);
    Ablauf = new TAblauf(this, Edit);
}

// SetWindowTitle reads ProgramTitle and DocumentName, so both are set before it is called.
void TMain::FormCreate()
{
    ProgramTitle = QString::fromLatin1(core::ProgramTitleText);
    Edit->SetModified(false);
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

// A close request while a file loads is answered once the load has ended.
void TMain::closeEvent(QCloseEvent *event)
{
    // The put-off request calls close() again, which brings a fresh close event here. Returning at
    // once keeps the configuration from being written and the unsaved-changes question from being
    // asked in the middle of a load.
    if (WhenLoaded([this] { close(); })) {
        event->ignore();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(CanClose);
    event->setAccepted(CanClose);
}

void TMain::FormCloseQuery(bool &CanClose)
{
    // Written before the question, so the settings are stored even if the user then decides to
    // stay. A failed write is reported but does not keep the window open; only the answer Stop
    // does.
    WriteConfiguration();
    CanClose = MaybeSave() != UnsavedOutcome::Stop;
}

// ---- Configuration file -------------------------------------------------------------

void TMain::ReadConfiguration()
{
    // Starts from the values in use, not from the defaults; only a failed read replaces them with
    // the defaults here.
    core::Settings settings{CloseAfterRun, Interpreter.toStdString(), InterpreterPath.toStdString()};
    // Read only up to the fourth line end: lines after it are never read, however long.
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(
        ConfigurationFilePath(), qint64(core::ConfigurationReadLimit), [](QByteArrayView read) {
            return core::ConfigurationLength(std::string_view(read.data(), size_t(read.size())));
        });
    // Only a missing result counts as unreadable. An empty byte array is still a value and goes to
    // the parser.
    if (!bytes) {
        platform::ShowError(this, ConfigurationReadFailed);
        settings = core::DefaultSettings();
    } else if (core::ParseConfiguration(std::string_view(bytes->constData(), size_t(bytes->size())), settings)
               == core::ConfigurationRead::Malformed) {
        platform::ShowError(this, ConfigurationMalformed);
    }
    // Reached on every path, also after an error message, so the settings in use always come from
    // this one place.
    CloseAfterRun = settings.CloseAfterRun;
    Interpreter = QString::fromStdString(settings.Interpreter);
    InterpreterPath = QString::fromStdString(settings.InterpreterPath);
}

void TMain::WriteConfiguration()
{
    // The values are matched by position. Interpreter and InterpreterPath are both strings, so
    // swapping them would compile and store each under the other's meaning.
    const core::Settings settings{CloseAfterRun, Interpreter.toStdString(), InterpreterPath.toStdString()};
    const std::string bytes = core::FormatConfiguration(settings);
    const QString path = ConfigurationFilePath();
    // The result is not tested: if the folder cannot be made, the write below fails and reports
    // it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!platform::WriteWholeFile(path, QByteArray(bytes.data(), qsizetype(bytes.size()))))
        platform::ShowError(this, ConfigurationWriteFailed);
}

// ---- Menu handlers that forward ---------------------------------------------------------

void TMain::MNeuClick() { TBNeuClick(); }
void TMain::MOeffnenClick() { TBOeffnenClick(); }
void TMain::MSpeichernClick() { TBSpeichernClick(); }
void TMain::MDruckenClick() { TBDruckenClick(); }
void TMain::MDebugClick() { TBDebugClick(); }
void TMain::MStartenClick() { TBStartClick(); }
void TMain::TBEinstellungenClick() { MEinstellungenClick(); }
// Goes through closeEvent, so this command asks and saves just as closing the window does.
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
    // The same dialog object is shown each time, so it is prepared before every showing.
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

// ---- Printing ---------------------------------------------------------------------------------

void TMain::TBDruckenClick()
{
    // Printing and printer setup share the one Printer, so settings made in either are there for
    // the other. Outcomes other than Failed bring no message.
    if (platform::PrintEditorText(Printer, Edit->PlainText(), *Edit, this) == platform::PrintOutcome::Failed)
        platform::ShowError(this, PrinterDriverProblem);
}

void TMain::MDruckereinrichtungClick()
{
    if (platform::ShowPrinterSetup(Printer, this) == platform::SetupOutcome::Failed)
        platform::ShowError(this, NoPrinterInstalled);
}

// ---- Status bar --------------------------------------------------------------------------------

void TMain::StatusMouseMove() { Status->clearMessage(); }
