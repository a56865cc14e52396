// SPDX-License-Identifier: GPL-3.0-or-later
// The document commands: New, Open, Save, Save As, files named from the command line or
// dropped onto the window, and the unsaved-changes question before the text is given up.
#include "ui/MainUnit.h"

#include "core/CharacterSetGuess.h"
#include "core/CodePage.h"
#include "core/DocumentText.h"
#include "platform/FileDialogs.h"
#include "platform/FileDrops.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeFile.h"
#include "ui/AblaufUnit.h"
#include "ui/DocumentSize.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/Utf16.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

const QString SaveFailedText = QStringLiteral(
    "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist "
    "schreibgeschützt.");

// A load that takes longer than this shows its progress and may be stopped.
constexpr int ProgressAfterMs = 500;

const QString LoadingLabel = QStringLiteral("%1 wird geöffnet …");

// The progress dialog of a long load: it appears after a while, keeps the window painting
// while pieces are appended, and stops the load on "Abbrechen".
class LoadProgress
{
public:
    LoadProgress(QWidget *owner, const QString &name, qint64 size) : Owner(owner), Name(name), Size(size) { Clock.start(); }

    // After loaded bytes: whether to go on.
    bool KeepOn(qint64 loaded)
    {
        if (!Dialog && Clock.elapsed() >= ProgressAfterMs)
            Open();
        if (!Dialog)
            return true;
        Dialog->setValue(int(Size > 0 ? loaded * 100 / Size : 100));
        QCoreApplication::processEvents();
        return !Dialog->wasCanceled();
    }

    bool Cancelled() const { return Dialog && Dialog->wasCanceled(); }

private:
    void Open()
    {
        Dialog = std::make_unique<QProgressDialog>(LoadingLabel.arg(Name), QStringLiteral("Abbrechen"), 0, 100, Owner);
        Dialog->setObjectName(QStringLiteral("LoadProgress"));
        Dialog->setWindowTitle(QStringLiteral("Öffnen"));
        Dialog->setWindowModality(Qt::WindowModal);
        Dialog->setMinimumDuration(0);
        Dialog->setAutoReset(false);
        Dialog->setAutoClose(false);
        Dialog->show();
    }

    QWidget *Owner;
    QString Name;
    qint64 Size;
    QElapsedTimer Clock;
    std::unique_ptr<QProgressDialog> Dialog;
};

} // namespace

int TMain::ConfirmUnsaved()
{
    DialogAnswer = platform::Confirm(this, DocumentName + QStringLiteral(" wurde nicht gespeichert. Jetzt speichern?"));
    return DialogAnswer;
}

// The text is encoded piece by piece into one small buffer: a buffer as large as the file
// would cost more in fresh memory than the encoding itself.
bool TMain::SaveText(const QString &path)
{
    const std::string_view text = Edit->Utf8Text();
    constexpr size_t PieceLength = 256 * 1024;
    QByteArray buffer(qsizetype(2 * PieceLength), Qt::Uninitialized);
    const core::CharacterSet set = DocumentCharacterSet;
    const std::string_view mark = DocumentByteOrderMark ? core::Utf8ByteOrderMark : std::string_view();
    return platform::WriteWholeFile(path, [&](QIODevice &file) {
        if (!mark.empty() && file.write(mark.data(), qsizetype(mark.size())) != qsizetype(mark.size()))
            return false;
        for (size_t at = 0; at < text.size();) {
            const size_t end = core::Utf8PieceEnd(text, at + PieceLength);
            const qsizetype size = qsizetype(core::EncodeDocumentUtf8(text.substr(at, end - at), buffer.data(), set));
            if (file.write(buffer.constData(), size) != size)
                return false;
            at = end;
        }
        return true;
    });
}

// The file is read twice in pieces: once for its character set, once into the editor.
// Only a regular file that fits into the memory the system has free is read at all. A
// UTF-8 file's byte-order mark stays out of the editor.
TMain::LoadOutcome TMain::LoadText(const QString &path, const QString &named)
{
    const std::optional<qint64> size = platform::RegularFileSize(path);
    if (!size)
        return LoadOutcome::Failed;
    const QString name = FromUtf16(core::FileNamePart(Utf16View(named.isEmpty() ? path : named)));
    if (const QString refusal = DocumentSizeRefusal(name, *size); !refusal.isEmpty()) {
        platform::ShowError(this, refusal);
        return LoadOutcome::Refused;
    }
    core::CharacterSetTally tally;
    if (!platform::ReadRegularFileInPieces(path, LoadPieceBytes, [&tally](QByteArrayView piece) {
            tally.Add(std::string_view(piece.data(), size_t(piece.size())));
            return true;
        }))
        return LoadOutcome::Failed;
    const core::CharacterSet set = tally.Guess();
    const bool byteOrderMark = tally.ByteOrderMark();

    Loading = true;
    const auto endOfLoad = qScopeGuard([this] {
        Loading = false;
        RunPutOffRequests();
    });
    LoadProgress progress(this, name, *size);
    std::string text(size_t(3 * LoadPieceBytes), '\0');
    bool afterCr = false;
    qint64 loaded = 0;
    size_t skipped = byteOrderMark ? core::Utf8ByteOrderMark.size() : 0;
    Edit->StartLoad(size_t(*size));
    const bool read = platform::ReadRegularFileInPieces(path, LoadPieceBytes, [&](QByteArrayView piece) {
        loaded += piece.size();
        const qsizetype skip = std::min(qsizetype(skipped), piece.size());
        skipped -= size_t(skip);
        piece = piece.sliced(skip);
        const size_t length =
            core::DecodeDocumentUtf8(std::string_view(piece.data(), size_t(piece.size())), text.data(), set, afterCr);
        Edit->AppendLoaded(std::string_view(text.data(), length));
        return progress.KeepOn(loaded);
    });
    if (!read) {
        Edit->CancelLoad();
        return progress.Cancelled() ? LoadOutcome::Cancelled : LoadOutcome::Failed;
    }
    Edit->FinishLoad();
    ClearPanels();
    AdoptCharacterSet(set, byteOrderMark);
    return LoadOutcome::Loaded;
}

// The current folder follows the file the document adopts, so that a batch file normally
// runs in its own folder. Nothing else moves it: a file that could not be opened, or one
// saved without being adopted, leaves it where it was.
void TMain::AdoptFile(const QString &path) { AdoptFile(path, platform::StampOf(path)); }

void TMain::AdoptFile(const QString &path, const platform::FileStamp &onDisk)
{
    KnownOnDisk = onDisk;
    ToldOnDisk.reset();
    DocumentPath = path;
    DocumentName = FromUtf16(core::FileNamePart(Utf16View(path)));
    SetWindowTitle();
    Edit->SetModified(false);
    RestoredCopy.clear();
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

// A new document has no findings and no stepping run to show.
void TMain::ClearPanels()
{
    if (!Pruefergebnis)
        return; // not made yet: nothing shown
    Pruefergebnis->Leeren();
    Ablauf->Leeren();
}

void TMain::MakeUntitled()
{
    Edit->SetPlainText(QString());
    ClearPanels();
    DocumentName = UntitledName;
    DocumentPath.clear();
    SetWindowTitle();
    AdoptCharacterSet(core::CharacterSet::Ansi);
    RestoredCopy.clear();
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
    return platform::RunFileDialog(*dialog);
}

TMain::SaveOutcome TMain::WriteDocument(const QString &path)
{
    const bool ownFile = !IsUntitled() && path == DocumentPath;
    if (ownFile && !MayOverwriteOnDisk())
        return SaveOutcome::Cancelled;
    if (!SaveText(path))
        return SaveOutcome::Failed;
    SettleRestoredCopy(path);
    if (ownFile) {
        KnownOnDisk = platform::StampOf(path);
        ToldOnDisk.reset();
    }
    return SaveOutcome::Saved;
}

// Saves under the document's name, or one chosen in the save dialog for an untitled
// document, without adopting that name.
TMain::SaveOutcome TMain::SaveDocumentFirst()
{
    QString target = DocumentPath;
    if (IsUntitled()) {
        target = RunSaveDialog();
        if (target.isEmpty())
            return SaveOutcome::Cancelled;
    }
    return WriteDocument(target);
}

// Open without a guard: a file that cannot be read goes to the general error box.
void TMain::OpenChosenFileUnguarded(const QString &file)
{
    if (file.isEmpty())
        return;
    if (LoadAndAdopt(file) == LoadOutcome::Failed)
        platform::ShowGeneralError(this, QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(file));
}

// A recovery copy of the file comes first: restored, it stands for the file.
TMain::LoadOutcome TMain::LoadAndAdopt(const QString &file)
{
    if (const std::optional<LoadOutcome> recovered = OfferRecoveryCopy(file))
        return *recovered;
    const platform::FileStamp onDisk = platform::StampOf(file);
    const LoadOutcome outcome = LoadText(file);
    if (outcome == LoadOutcome::Loaded)
        AdoptFile(file, onDisk);
    return outcome;
}

// The question is asked only when there are changes; "&Ja" saves first, and a failed save
// is reported here.
TMain::UnsavedOutcome TMain::MaybeSave()
{
    if (!Edit->IsModified())
        return UnsavedOutcome::Unmodified;
    switch (ConfirmUnsaved()) {
    case platform::AnswerNo:
        return UnsavedOutcome::Discarded; // the changes are lost
    case platform::AnswerYes:
        switch (SaveDocumentFirst()) {
        case SaveOutcome::Saved:
            return UnsavedOutcome::Saved;
        case SaveOutcome::Failed:
            SaveFailed();
            return UnsavedOutcome::Stop;
        case SaveOutcome::Cancelled:
            return UnsavedOutcome::Stop;
        }
        break;
    default:
        break;
    }
    return UnsavedOutcome::Stop;
}

void TMain::TBNeuClick()
{
    if (MaybeSave() != UnsavedOutcome::Stop)
        MakeUntitled();
}

void TMain::TBOeffnenClick()
{
    OpenFileChosenBy([this] { return RunOpenDialog(); });
}

// A file named while another loads waits until that load has ended.
void TMain::OpenNamedFile(const QString &file)
{
    if (WhenLoaded([this, file] { OpenNamedFile(file); }))
        return;
    OpenFileChosenBy([&file] { return file; });
}

// The drop is answered first; the question and the messages come from the event loop, so
// that no modal box keeps the program the file came from waiting.
void TMain::QueueDroppedFile(const QString &file)
{
    QMetaObject::invokeMethod(this, [this, file] { OpenNamedFile(file); }, Qt::QueuedConnection);
}

void TMain::StartNamedDocument(const QString &file)
{
    MakeUntitled();
    AdoptFile(file);
}

// Open with its question first; chooseFile stands where the open dialog is run and
// returns an empty name for a cancelled choice.
void TMain::OpenFileChosenBy(const std::function<QString()> &chooseFile)
{
    const UnsavedOutcome outcome = MaybeSave();
    if (outcome == UnsavedOutcome::Stop)
        return;
    if (outcome != UnsavedOutcome::Saved) {
        OpenChosenFileUnguarded(chooseFile());
        return;
    }
    // The save has worked: a file that cannot be opened then is said to be so, as in the
    // other branches, not reported as a failed save.
    OpenChosenFileUnguarded(chooseFile());
}

void TMain::TBSpeichernClick()
{
    if (!IsUntitled()) {
        switch (WriteDocument(DocumentPath)) {
        case SaveOutcome::Saved:
            Edit->SetModified(false);
            break;
        case SaveOutcome::Failed:
            SaveFailed();
            break;
        case SaveOutcome::Cancelled:
            break;
        }
        return;
    }
    MSpeichernunterClick();
}

void TMain::MSpeichernunterClick()
{
    const QString file = RunSaveDialog();
    if (file.isEmpty())
        return;
    switch (WriteDocument(file)) {
    case SaveOutcome::Saved:
        AdoptFile(file);
        break;
    case SaveOutcome::Failed:
        SaveFailed();
        break;
    case SaveOutcome::Cancelled:
        break;
    }
}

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

bool TMain::WhenLoaded(const std::function<void()> &request)
{
    if (!Loading)
        return false;
    AfterLoad.append(request);
    return true;
}

// From the event loop, once no box or dialog is open any more: a message about the load
// that has ended comes first.
void TMain::RunPutOffRequests()
{
    if (AfterLoad.isEmpty())
        return;
    QTimer::singleShot(0, this, [this] {
        if (Loading || QApplication::activeModalWidget()) {
            QTimer::singleShot(100, this, [this] { RunPutOffRequests(); });
            return;
        }
        const QList<std::function<void()>> requests = std::exchange(AfterLoad, {});
        for (const std::function<void()> &request : requests)
            request();
    });
}
