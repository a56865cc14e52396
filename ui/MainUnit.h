// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: editor, menu bar, dockable toolbar, status bar and the routing of every
// command. Its members are defined by topic: MainUnit.cpp (window, configuration, dialogs,
// printing), MainMenus.cpp, MainDocument.cpp, MainRecovery.cpp, MainDiskChange.cpp,
// MainCharset.cpp, MainSearch.cpp, MainRun.cpp and MainView.cpp.
#include <QMainWindow>
#include <QString>

#include "core/CodePage.h"
#include "platform/SafeFile.h"
#include "ui/ApplicationState.h"
#include "ui/editor/EditUnit.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QDockWidget;
class QFileDialog;
class QPrinter;
class QStatusBar;
class QToolBar;
class TAblauf;
class TPruefergebnis;

class TMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    TEdit *Edit = nullptr;
    QStatusBar *Status = nullptr;
    // The dock area along the top edge that holds the toolbar.
    static constexpr Qt::DockWidgetArea Dock1 = Qt::TopDockWidgetArea;
    QDockWidget *Toolbar1 = nullptr;       // floats as "Werkzeugleiste"
    QToolBar *Toolbar1Buttons = nullptr;   // the buttons inside it
    TPruefergebnis *Pruefergebnis = nullptr; // the findings of the batch check, docked below
    TAblauf *Ablauf = nullptr;               // where a stepping run waits, docked below
    // Makes both panels, hidden, once; they exist from the window's first paint on.
    void CreatePanels();

    // Made at first use, then kept: they remember the last file and printer settings.
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
    std::unique_ptr<QPrinter> Printer;

    // The radio items of the submenu "Zeichensatz": the display of DocumentCharacterSet.
    QAction *MZeichensatzAnsi = nullptr;
    QAction *MZeichensatzOem = nullptr;
    QAction *MZeichensatzUtf8 = nullptr;
    // The check items of the menu "Ansicht" (MainView.cpp).
    QAction *MZeilennummern = nullptr;
    QAction *MFarbigeHervorhebung = nullptr;

    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void SetWindowTitle();

    void ReadConfiguration();
    void WriteConfiguration();

    // Document commands.
    int ConfirmUnsaved();
    bool SaveText(const QString &path);
    // Reads the file into the editor in pieces; on any failure, or a load the user stops,
    // the document stays as it was. A file too large for the memory the system has free is
    // refused before it is read, with a message of its own, which names the file named,
    // where that is not path. While it loads, other opens and a close wait (WhenLoaded).
    enum class LoadOutcome { Loaded, Failed, Refused, Cancelled };
    LoadOutcome LoadText(const QString &path, const QString &named = QString());
    // The document is now this file: name, path and title, no unsaved changes, and the
    // file's folder is the current folder. onDisk is the file as it was read, or, without
    // it, as it is now.
    void AdoptFile(const QString &path);
    void AdoptFile(const QString &path, const platform::FileStamp &onDisk);
    void MakeUntitled();
    void ClearPanels();
    void SaveFailed();
    bool IsUntitled() const { return DocumentName == UntitledName; }
    // DocumentCharacterSet := set, shown by the radio items; DocumentByteOrderMark :=
    // byteOrderMark.
    void AdoptCharacterSet(core::CharacterSet set, bool byteOrderMark = false);
    // The radio items check the item of DocumentCharacterSet.
    void ShowCharacterSet();

    // Files named from outside: opened as Open opens the file its dialog returns, with
    // the same question first and the same messages.
    void OpenNamedFile(const QString &file);
    // The same for a dropped file, once the drop has been answered.
    void QueueDroppedFile(const QString &file);
    // An empty, unmodified document that already carries the name and path of a file
    // still to be written.
    void StartNamedDocument(const QString &file);

    // Menu handlers.
    void MNeuClick();
    void MOeffnenClick();
    void MSpeichernClick();
    void MSpeichernunterClick();
    void MZeichensatzAnsiClick();
    void MZeichensatzOemClick();
    void MZeichensatzUtf8Click();
    void MAlsAnsiLesenClick();
    void MAlsOemLesenClick();
    void MDruckenClick();
    void MDruckereinrichtungClick();
    void MBeendenClick();
    void MAusschneidenClick();
    void MKopierenClick();
    void MEinfuegenClick();
    void MRueckgaengigClick();
    void MWiederherstellenClick();
    void MAllesMarkierenClick();
    void MSuchenClick();
    void MWeitersuchenClick();
    void MErsetzenClick();
    void MGeheZuZeileClick();
    void MBefehlClick();
    void MZeilennummernClick();
    void MFarbigeHervorhebungClick();
    void MPruefenClick();
    void MDebugClick();
    void MHaltepunktClick();
    void MStartenClick();
    void MEinzelschrittClick();
    void MFortsetzenClick();
    void MBisEinfuegemarkeClick();
    void MAbbrechenClick();
    void MParameterClick();
    void MEinstellungenClick();
    void MHilfeClick();
    void MInfoClick();

    // Toolbar handlers.
    void TBNeuClick();
    void TBOeffnenClick();
    void TBSpeichernClick();
    void TBAusschneidenClick();
    void TBKopierenClick();
    void TBBefehlClick();
    void TBEinstellungenClick();
    void TBStartClick();
    void TBDebugClick();
    void TBDruckenClick();

    void StatusMouseMove();
    // F10: the menu bar at "Datei", opened; Escape leaves it again.
    void MenuBarKeyF10();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // No context menu that lists toolbars: a closed toolbar stays closed for the run.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveDocumentFirst();
    // Whether the text may be given up, after the unsaved-changes question where there are
    // changes: Stop, or how the way was cleared.
    enum class UnsavedOutcome { Unmodified, Discarded, Saved, Stop };
    UnsavedOutcome MaybeSave();
    QString RunOpenDialog();
    QString RunSaveDialog();
    QString RunFileDialog(QFileDialog *&dialog, bool save);
    void OpenFileChosenBy(const std::function<QString()> &chooseFile);
    void OpenChosenFileUnguarded(const QString &file);
    LoadOutcome LoadAndAdopt(const QString &file);
    // Every save of the document's text, under its name or another. Over the document's
    // own file changed by another program, only after the user agrees.
    SaveOutcome WriteDocument(const QString &path);

    // The document's file on disk, changed by another program (MainDiskChange.cpp).
    // What Tamrel read or wrote last, and the change it last told the user of.
    platform::FileStamp KnownOnDisk;
    std::optional<platform::FileStamp> ToldOnDisk;
    bool CheckingDisk = false;
    // Whether the document may be written over its file: unchanged on disk, gone, or the
    // user agrees to overwrite the change.
    bool MayOverwriteOnDisk();
    // On activation: asks to read the changed file again, or tells that the change will be
    // asked about at Save, or that the file is gone; once per change.
    void CheckFileOnDisk();

    // While a load runs the event loop, requests that would start another load or end the
    // program wait here until it has ended.
    bool Loading = false;
    QList<std::function<void()>> AfterLoad;
    // True when request was put off until the load has ended.
    bool WhenLoaded(const std::function<void()> &request);
    void RunPutOffRequests();

    // A recovery copy that an interrupted save left of the file to be opened, offered
    // before the file is opened (MainRecovery.cpp): how the open ended, or nothing when
    // the file itself is to be opened.
    std::optional<LoadOutcome> OfferRecoveryCopy(const QString &file);
    // After the document has been written to path: a recovery copy restored into the
    // document has done its work once the document is in that copy's file again.
    void SettleRestoredCopy(const QString &path);
    QString RestoredCopy; // the recovery copy the document was restored from, if any

    // Searches for LastSearch from the caret and selects the match, or says it found none.
    void SearchAgain();

    void ConvertTo(core::CharacterSet set);
    void ReadAgainAs(core::CharacterSet set);

    void ApplyViewSettings();
    void RememberViewSettings();
    void CreateEditor();
    void CreateMenus();
    void CreateToolbar();
    void ToolbarFloatingChanged(bool floating);
    void KeepKeyboardInMainWindow();
    void ToolbarWindowRefusesKeyboard();
    void CreateMenuBarKey();
    bool IsEscapeInBarMenu(QObject *watched, QEvent *event) const;
    void LeaveMenuBar();

    QWidget *ToolbarGrip = nullptr;
};

inline TMain *Main = nullptr;
