#include "platform/FileDialogs.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"

#include <QFileSystemModel>

namespace platform {
namespace {

const QStringList FileFilters = {QStringLiteral("Batch-Dateien (*.bat)"),
                                 QStringLiteral("NDOS/4DOS Dateien (*.btm)"),
                                 QStringLiteral("Alle Dateien (*.*)")};
const QString DefaultSuffix = QStringLiteral("bat");

// Checks the chosen name before Qt takes it. Qt would add the default extension in the
// open dialog even to a file that exists without one, so that such a file could never be
// opened: here a name typed without an extension means NAME.bat where that exists, else
// the file as named. Qt's save dialog would also take a name in a folder that does not
// exist, and the save would then fail with a misleading message.
class TFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString chosenFile;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() != 1) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo chosen(files.constFirst());
        if (chosen.isDir()) {
            QFileDialog::accept(); // Qt opens the folder
            return;
        }
        if (acceptMode() == AcceptOpen) {
            const QFileInfo withSuffix(chosen.filePath() + QLatin1Char('.') + DefaultSuffix);
            if (chosen.suffix().isEmpty() && withSuffix.isFile()) {
                chosenFile = withSuffix.absoluteFilePath();
            } else if (chosen.exists()) {
                chosenFile = chosen.absoluteFilePath();
            } else {
                ShowError(this, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(chosen.filePath()));
                return;
            }
        } else {
            if (!chosen.absoluteDir().exists()) {
                ShowError(this, QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(chosen.absolutePath()));
                return;
            }
            chosenFile = chosen.absoluteFilePath();
        }
        QFileDialog::accept();
    }
};

} // namespace

QFileDialog *MakeFileDialog(QWidget *owner, QFileDialog::AcceptMode mode, const QString &objectName)
{
    auto *dialog = new TFileDialog(owner);
    dialog->setObjectName(objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    const bool save = mode == QFileDialog::AcceptSave;
    // The open dialog checks for an existing file itself (above), after the extension rule.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(FileFilters);
    if (save)
        dialog->setDefaultSuffix(DefaultSuffix);
    // "*.*" meant every file on the platform of origin, also one without a dot.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &filter) {
        if (filter == FileFilters.last())
            if (auto *model = dialog->findChild<QFileSystemModel *>())
                model->setNameFilters({QStringLiteral("*")});
    });
    return dialog;
}

QString RunFileDialog(QFileDialog &dialog)
{
    auto &ours = static_cast<TFileDialog &>(dialog);
    ours.chosenFile.clear();
    if (ShowModal(dialog) != QDialog::Accepted)
        return QString();
    return ours.chosenFile;
}

} // namespace platform
