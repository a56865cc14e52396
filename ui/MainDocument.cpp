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
#include "ui/Utf16.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString SaveFailedText = QStringLiteral(
    "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist "
    "schreibgeschützt.");

} // namespace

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
    const std::u16string_view view = Utf16View(text);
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

// The current folder follows the file the document adopts, so that a batch file normally
// runs in its own folder. Nothing else moves it: a file that could not be opened, or one
// saved without being adopted, leaves it where it was.
void TMain::AdoptFile(const QString &path)
{
    DocumentPath = path;
    DocumentName = FromUtf16(core::FileNamePart(Utf16View(path)));
    SetWindowTitle();
    Edit->document()->setModified(false);
    RestoredCopy.clear();
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

void TMain::MakeUntitled()
{
    Edit->clear();
    Edit->document()->setModified(false);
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

bool TMain::WriteDocument(const QString &path)
{
    if (!SaveText(path))
        return false;
    SettleRestoredCopy(path);
    return true;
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
    return WriteDocument(target) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// Open without a guard: a file that cannot be read goes to the general error box.
void TMain::OpenChosenFileUnguarded(const QString &file)
{
    if (file.isEmpty())
        return;
    if (LoadAndAdopt(file) == OpenOutcome::Failed)
        platform::ShowGeneralError(this, QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(file));
}

// A recovery copy of the file comes first: restored, it stands for the file.
TMain::OpenOutcome TMain::LoadAndAdopt(const QString &file)
{
    if (const std::optional<OpenOutcome> recovered = OfferRecoveryCopy(file))
        return *recovered;
    if (!LoadText(file))
        return OpenOutcome::Failed;
    AdoptFile(file);
    return OpenOutcome::Opened;
}

// The question is asked only when there are changes; "&Ja" saves first, and a failed save
// is reported here.
TMain::UnsavedOutcome TMain::MaybeSave()
{
    if (!Edit->document()->isModified())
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

void TMain::OpenNamedFile(const QString &file)
{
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
    // After a save the open is guarded as a whole: a failed load shows the save message.
    const QString file = chooseFile();
    if (!file.isEmpty() && LoadAndAdopt(file) == OpenOutcome::Failed)
        SaveFailed();
}

void TMain::TBSpeichernClick()
{
    if (!IsUntitled()) {
        if (WriteDocument(DocumentPath))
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
    if (!WriteDocument(file)) {
        SaveFailed();
        return;
    }
    AdoptFile(file);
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
