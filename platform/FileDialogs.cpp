// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileDialogs.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHash>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMutex>

namespace platform {
namespace {

const QStringList FileFilters = {QStringLiteral("Batch-Dateien (*.bat)"),
                                 QStringLiteral("NDOS/4DOS Dateien (*.btm)"),
                                 QStringLiteral("Alle Dateien (*.*)")};
const QString DefaultSuffix = QStringLiteral("bat");

const QString OverwriteQuestion = QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?");

// The typed name as one path: in the dialog's folder unless absolute, and "~" the home
// folder as in Qt's own dialog where no such name is in the folder.
QString TypedPath(const QDir &folder, const QString &typed)
{
    const QString inFolder = folder.absoluteFilePath(typed);
    if (!QFileInfo::exists(inFolder) && (typed == u"~" || typed.startsWith(u"~/")))
        return QDir::homePath() + typed.mid(1);
    return inFolder;
}

// Names a file's type by its extension alone. Qt's own provider reads the beginning of
// every file to tell its type, and the file model asks it on the window's own thread for
// each file as it arrives: a folder of 100,000 files kept the window from answering for
// seconds. The type by name is looked up once per extension.
class TypeByNameProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QString suffix = info.suffix().toLower();
        const QMutexLocker lock(&Guard); // the model's gatherer thread asks too
        auto known = Types.constFind(suffix);
        if (known == Types.cend()) {
            const QMimeType mime = Names.mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
            known = Types.insert(suffix, mime.comment().isEmpty() ? mime.name() : mime.comment());
        }
        return *known;
    }

private:
    QMimeDatabase Names;
    mutable QMutex Guard;
    mutable QHash<QString, QString> Types;
};

// Takes exactly one file, the name in the name field (typed, or put there by picking a
// file in the list), and asks before overwriting: Qt's own dialog reads a name that holds
// '"' as a list of quoted names, both in its accept and in the completion that selects the
// typed files in the list, and would take another file. A folder typed, or picked in the
// list, is opened instead. Qt would also add the default extension in the open dialog even
// to a file that exists without one, so that such a file could never be opened: here a
// name typed without an extension means NAME.bat where that exists, else the file as
// named. The save dialog refuses a name in a folder that does not exist, since the save
// would then fail with a misleading message.
class TFileDialog : public QFileDialog
{
public:
    explicit TFileDialog(QWidget *owner) : QFileDialog(owner) { setIconProvider(&SharedTypes()); }

    QString chosenFile;

    // The list selects the file the name field names, read as one name, in place of Qt's
    // completion.
    void ReadNameFieldAsOneName()
    {
        QLineEdit *field = NameField();
        if (!field)
            return;
        disconnect(field, SIGNAL(textChanged(QString)), this, SLOT(_q_autoCompleteFileName(QString)));
        connect(field, &QLineEdit::textChanged, this, &TFileDialog::SelectNamedFile);
    }

protected:
    void accept() override
    {
        QLineEdit *field = NameField();
        if (!field) {
            QFileDialog::accept();
            return;
        }
        if (const QString folder = PickedFolder(); !folder.isEmpty()) {
            setDirectory(folder); // the name field keeps the name, for that folder
            return;
        }
        const QString typed = field->text();
        if (typed.isEmpty())
            return;
        QString path = TypedPath(directory(), typed);
        if (acceptMode() == AcceptSave && !QFileInfo(path).isDir() && !QFileInfo(path).fileName().contains(u'.'))
            path += QLatin1Char('.') + DefaultSuffix;
        if (QFileInfo(path).isDir()) {
            setDirectory(QDir::cleanPath(path));
            field->clear();
            return;
        }
        const QString file = acceptMode() == AcceptOpen ? FileToOpen(path) : FileToSave(path);
        if (file.isEmpty())
            return;
        chosenFile = file;
        QDialog::accept();
    }

    // The completion list of the name field is a window of its own: one still to come for
    // a folder that is being read would open after the dialog has closed and take the
    // keys meant for the main window. The field gives up the focus, so no completion
    // follows, and a list already open closes.
    void done(int result) override
    {
        if (QLineEdit *field = NameField()) {
            field->clearFocus();
            if (QCompleter *completer = field->completer())
                completer->popup()->hide();
        }
        QFileDialog::done(result);
    }

private:
    // The model's gatherer thread may still ask while a dialog goes: the provider outlives
    // every dialog.
    static TypeByNameProvider &SharedTypes()
    {
        static TypeByNameProvider types;
        return types;
    }

    QLineEdit *NameField() const { return findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }
    QFileSystemModel *Model() const { return findChild<QFileSystemModel *>(); }
    QItemSelectionModel *ListSelection() const
    {
        auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
        return list ? list->selectionModel() : nullptr;
    }

    // Only files: a folder selected in the list was picked there.
    void SelectNamedFile(const QString &typed)
    {
        QFileSystemModel *model = Model();
        QItemSelectionModel *selection = ListSelection();
        if (!model || !selection)
            return;
        const QModelIndex row = typed.isEmpty() ? QModelIndex() : model->index(TypedPath(directory(), typed));
        if (row.isValid() && !model->isDir(row))
            selection->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else if (NameField()->hasFocus())
            selection->clearSelection();
    }

    QString PickedFolder() const
    {
        QFileSystemModel *model = Model();
        QItemSelectionModel *selection = ListSelection();
        if (!model || !selection)
            return QString();
        const QModelIndexList rows = selection->selectedRows();
        if (rows.size() != 1 || !model->isDir(rows.constFirst()))
            return QString();
        return model->filePath(rows.constFirst());
    }

    QString FileToOpen(const QString &path)
    {
        const QFileInfo chosen(path);
        const QFileInfo withSuffix(path + QLatin1Char('.') + DefaultSuffix);
        if (chosen.suffix().isEmpty() && withSuffix.isFile())
            return withSuffix.absoluteFilePath();
        if (chosen.exists())
            return chosen.absoluteFilePath();
        ShowError(this, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(chosen.filePath()));
        return QString();
    }

    QString FileToSave(const QString &path)
    {
        const QFileInfo chosen(path);
        if (!chosen.absoluteDir().exists()) {
            ShowError(this, QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(chosen.absolutePath()));
            return QString();
        }
        if (chosen.exists() && !testOption(DontConfirmOverwrite)
            && !ConfirmWarning(this, windowTitle(), OverwriteQuestion.arg(chosen.fileName())))
            return QString();
        return chosen.absoluteFilePath();
    }
};

} // namespace

QFileDialog *MakeFileDialog(QWidget *owner, QFileDialog::AcceptMode mode, const QString &objectName)
{
    auto *dialog = new TFileDialog(owner);
    dialog->setObjectName(objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->ReadNameFieldAsOneName();
    dialog->setAcceptMode(mode);
    const bool save = mode == QFileDialog::AcceptSave;
    // The open dialog checks for an existing file itself (above), after the extension rule.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(FileFilters);
    if (save)
        dialog->setDefaultSuffix(DefaultSuffix);
    // "*.*" means every file, also one without a dot.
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
