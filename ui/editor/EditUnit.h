// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor of the main window, on Scintilla: plain text, kept as UTF-8 (the view may
// number its lines and colour its batch syntax, see SetLineNumbers). A
// character that the document's character set cannot hold becomes "?" as it is typed,
// composed, pasted or dropped, so what the user sees is what is saved; UTF-8 holds every
// character.
#include <Qsci/qsciscintilla.h>
#include <QString>
#include <QStringList>

#include "core/CodePage.h"

#include <functional>
#include <string_view>
#include <vector>

// The text with every character that set lacks replaced by "?", one for each character.
QString ToRepresentable(QString text, core::CharacterSet set);
bool HoldsUnrepresentable(const QString &text, core::CharacterSet set);

class TEdit : public QsciScintilla
{
    Q_OBJECT

public:
    // characterSet is where the document keeps its set; the filter follows it.
    TEdit(QWidget *parent, const core::CharacterSet &characterSet);

    // The modified mark: set by every change of the text and by SetModified(true) (a
    // change of the bytes a save would write), cleared by SetModified(false).
    bool IsModified() const;
    void SetModified(bool modified);
    void ClearUndoHistory();

    // The whole text, valid until the next change; lines end in '\n'.
    std::string_view Utf8Text();
    QString PlainText();
    // Replaces the whole text; the undo history and the modified mark start anew.
    void SetPlainText(const QString &text);

    // Replaces the whole text by one of the same lines, keeping caret, selection and view.
    void ReplaceKeepingView(const QString &text);

    // A file's text, read in pieces into a document of its own: the editor shows it as it
    // grows and cannot be changed meanwhile; CancelLoad brings the previous document back
    // as it was, FinishLoad makes the new one the document, unmodified, with no undo history.
    void StartLoad(size_t expectedBytes);
    void AppendLoaded(std::string_view utf8);
    void FinishLoad();
    void CancelLoad();

    // The caret's line, counted from 0.
    int CaretLine() const;
    // Selects the line (from 0) with the caret at its start, and scrolls it into view.
    void SelectLine(int line);
    // Appends the text as a new last line, the caret after it, scrolled into view.
    void AppendLine(const QString &line);
    // The line's text (from 0) without its line end; empty beyond the last line.
    QString LineText(int line) const;

    // Stops ("Haltepunkte"): a dot per line in the stop margin left of the text, set and
    // cleared by a click there too. They move with their lines as the text is edited and
    // go with the text (New, Open); the file never holds them.
    void ToggleStop(int line);
    std::vector<int> StopLines() const; // from 0, in order
    // The line a stepping run waits before (from 0), marked across the whole width and
    // by an arrow in the stop margin, scrolled into view; -1 takes the mark away. Neither
    // marks nor stops touch the text, the caret, the selection, the undo history or the
    // modified mark.
    void MarkWaitingLine(int line);
    int WaitingLine() const; // -1: none
    // Told when a stop is set or cleared.
    std::function<void()> StopsChanged;

    // The lines of a run: marks of no look, one on each line when a debug run starts,
    // which move with their lines as the text is edited. A line is found by what it was
    // then, not by its number; the text then decides between lines that an edit has
    // joined. Gone with the text (New, Open, reading again).
    void MarkRunLines();
    // The run's line (from 1) as the editor has it now (from 0); -1 when it was deleted.
    int RunLineNow(std::size_t line) const;
    // The first of the run's lines (from 1) at the editor's line (from 0) or after it;
    // 0 when none is.
    std::size_t RunLineAt(int line) const;

    // Shows where the current match of a search is (from start to end, in bytes) while the
    // focus, and with it the selection, is in a dialog; one match at a time.
    static constexpr int CurrentMatchIndicator = INDIC_CONTAINER;
    void ShowCurrentMatch(long start, long end);
    void ClearCurrentMatch();

    // Runs change, a series of edits, as one undo step. The reports of each edit are held
    // back and one textChanged follows, so that changing many places takes linear time.
    void ChangeInOneStep(const std::function<void()> &change);
    // The same for undo and redo, which may take back such a step: by the menu, the keys
    // and the context menu alike.
    void undo() override;
    void redo() override;

    // What the menu "Ansicht" shows: the line numbers in a margin left of the stop margin,
    // as wide as the largest number needs, and colours for the batch syntax, readable on
    // a light and a dark window colour. Neither touches the text, the undo history or the
    // modified mark (EditMargins.cpp, EditLexer.cpp).
    void SetLineNumbers(bool shown);
    bool ShowsLineNumbers() const { return LineNumbersShown; }
    void SetSyntaxColours(bool shown);
    bool ShowsSyntaxColours() const { return SyntaxColoursShown; }
    static constexpr int LineNumberMargin = 0;

    // The catalogue where the user types (EditCompletion.cpp): Strg+Leertaste lists the
    // entries that fit the command at the caret, with the selected entry's help beside
    // the list; a mouse pause over a command of the catalogue shows its help.
    void ShowCatalogue();
    QWidget *CatalogueHelp() const;

    // Called with a local file dropped onto the editor, from the drop handler.
    std::function<void(const QString &)> FileDropped;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // DOS puts a tab stop on every eighth column.
    static constexpr int TabColumns = 8;
    // A change of more lines than this is measured by a scan of the whole text.
    static constexpr long LinesMeasuredOneByOne = 1000;
    // On a line longer than this the style runs are cut into short pieces (EditLexer.cpp).
    static constexpr size_t LongLineBytes = 8192;
    // The caret's width.
    static constexpr int CaretPixels = 1;
    // A column's width is measured on a run of this many blanks.
    static constexpr long MeasuredColumns = 1000;
    // A text larger than this is followed without the widget's own reports of each change.
    static constexpr long LargeTextBytes = 1024 * 1024;
    // The margin left of the text that shows the stops and the arrow at the waiting line,
    // and the markers on the lines.
    static constexpr int StopMargin = 1;
    static constexpr int StopMarker = 0;
    static constexpr int WaitingLineMarker = 1;  // the line's background, across the whole width
    static constexpr int WaitingArrowMarker = 2; // the arrow in the margin
    static constexpr int RunLineMarker = 3;      // a run's lines, not shown

    void Configure();
    void ApplyLook();
    void ApplyDocumentSettings();
    void ApplyFont();
    void ApplyColours();
    void UseOwnKeys();
    void ConfigureStopMargin();
    std::vector<int> MarkedLines(int marker) const;
    void ScrollLineIntoView(int line);
    void TrackScrollWidth();
    void ScheduleScrollWidth();
    void UpdateScrollWidth();
    void SetWidestColumns(size_t columns);
    void MeasureLines(long position, long length, bool inserted);
    void ChangeUntold(const std::function<void()> &change);
    void FollowLargeText(bool large);
    void ScheduleLargeTextChange();
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    void ConfigureView();
    void FitLineNumberMargin(bool always = false);
    void ApplySyntaxColours(const QPalette &colours);
    void StyleNeeded(long position);
    void ChooseTwins(long start, std::string_view line, unsigned char *styles);
    void WriteStyles(long start, const void *styles, size_t length);
    void ConfigureCatalogue();
    bool TakeCatalogueKey(const QKeyEvent &event);
    void InsertCatalogueEntry();
    void FollowCatalogueSelection();
    void HideCatalogueHelp();
    void ShowCommandHelpAt(long position, int x, int y);

    const core::CharacterSet &DocumentSet;
    std::vector<int> RunLineHandles; // of the run's lines, from its first
    QStringList RunLineTexts;
    bool ForcedModified = false;
    bool ScrollWidthPending = false;
    size_t WidestColumns = 0; // of the text's widest line
    bool FollowsLargeText = false;
    bool LargeTextChangePending = false;
    long PendingInsertStart = -1; // what was inserted since the last report of a change
    long PendingInsertEnd = -1;
    // While a file loads: the document shown before, and where its view stood.
    void *PreviousDocument = nullptr;
    bool PreviousFollowsLargeText = false;
    long PreviousAnchor = 0;
    long PreviousCaret = 0;
    long PreviousFirstLine = 0;
    long PreviousXOffset = 0;
    // The view's choices, and the catalogue's list while it shows.
    bool LineNumbersShown = false;
    bool SyntaxColoursShown = false;
    bool LongLinesCached = false; // the position cache has room for the pieces of long lines
    int LineNumberDigits = -1;
    QWidget *CatalogueHelpBox = nullptr;
    std::vector<size_t> CatalogueShown; // the entries in the list, in its order
    long CatalogueStart = -1;           // where the text the entry replaces starts
};
