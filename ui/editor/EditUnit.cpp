// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/EditUnit.h"

#include "platform/FileDrops.h"

#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStringDecoder>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The editor's font: "Courier", 13 pixels high on the screen.
const QString FontFamily = QStringLiteral("Courier");
constexpr int FontPixels = 13;
// The blank between the editor's frame and its text.
constexpr int TextMarginPixels = 4;
// The stop margin's width.
constexpr int StopMarginPixels = 14;
// A waiting line reads as debuggers show it: yellow, unlike the selection's colour.
const QColor StopColour(0xd0, 0x20, 0x20);
const QColor StopEdgeColour(0x80, 0x00, 0x00);
const QColor WaitingLineColour(0xff, 0xf0, 0x8c);
const QColor WaitingArrowColour(0xf0, 0xc0, 0x00);
const QColor WaitingArrowEdgeColour(0x80, 0x60, 0x00);

// The keys of the editor, and nothing else of Scintilla's own key map (which would
// duplicate and cut lines, zoom, switch to overtype or select rectangles).
struct KeyBinding {
    int key;
    int modifiers;
    unsigned int command;
};

const KeyBinding Keys[] = {
    {QsciScintillaBase::SCK_DOWN, 0, QsciScintillaBase::SCI_LINEDOWN},
    {QsciScintillaBase::SCK_DOWN, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_LINEDOWNEXTEND},
    {QsciScintillaBase::SCK_UP, 0, QsciScintillaBase::SCI_LINEUP},
    {QsciScintillaBase::SCK_UP, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_LINEUPEXTEND},
    {QsciScintillaBase::SCK_LEFT, 0, QsciScintillaBase::SCI_CHARLEFT},
    {QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_CHARLEFTEXTEND},
    {QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_WORDLEFT},
    {QsciScintillaBase::SCK_LEFT, QsciScintillaBase::SCMOD_CTRL | QsciScintillaBase::SCMOD_SHIFT,
     QsciScintillaBase::SCI_WORDLEFTEXTEND},
    {QsciScintillaBase::SCK_RIGHT, 0, QsciScintillaBase::SCI_CHARRIGHT},
    {QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_CHARRIGHTEXTEND},
    {QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_WORDRIGHT},
    {QsciScintillaBase::SCK_RIGHT, QsciScintillaBase::SCMOD_CTRL | QsciScintillaBase::SCMOD_SHIFT,
     QsciScintillaBase::SCI_WORDRIGHTEXTEND},
    {QsciScintillaBase::SCK_HOME, 0, QsciScintillaBase::SCI_HOME},
    {QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_HOMEEXTEND},
    {QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_DOCUMENTSTART},
    {QsciScintillaBase::SCK_HOME, QsciScintillaBase::SCMOD_CTRL | QsciScintillaBase::SCMOD_SHIFT,
     QsciScintillaBase::SCI_DOCUMENTSTARTEXTEND},
    {QsciScintillaBase::SCK_END, 0, QsciScintillaBase::SCI_LINEEND},
    {QsciScintillaBase::SCK_END, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_LINEENDEXTEND},
    {QsciScintillaBase::SCK_END, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_DOCUMENTEND},
    {QsciScintillaBase::SCK_END, QsciScintillaBase::SCMOD_CTRL | QsciScintillaBase::SCMOD_SHIFT,
     QsciScintillaBase::SCI_DOCUMENTENDEXTEND},
    {QsciScintillaBase::SCK_PRIOR, 0, QsciScintillaBase::SCI_PAGEUP},
    {QsciScintillaBase::SCK_PRIOR, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_PAGEUPEXTEND},
    {QsciScintillaBase::SCK_NEXT, 0, QsciScintillaBase::SCI_PAGEDOWN},
    {QsciScintillaBase::SCK_NEXT, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_PAGEDOWNEXTEND},
    {QsciScintillaBase::SCK_BACK, 0, QsciScintillaBase::SCI_DELETEBACK},
    {QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_DELETEBACK},
    {QsciScintillaBase::SCK_BACK, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_DELWORDLEFT},
    {QsciScintillaBase::SCK_DELETE, 0, QsciScintillaBase::SCI_CLEAR},
    {QsciScintillaBase::SCK_DELETE, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_DELWORDRIGHT},
    {QsciScintillaBase::SCK_DELETE, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_CUT},
    {QsciScintillaBase::SCK_INSERT, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_PASTE},
    {QsciScintillaBase::SCK_INSERT, QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_COPY},
    // Shift+Enter is a plain line break too.
    {QsciScintillaBase::SCK_RETURN, 0, QsciScintillaBase::SCI_NEWLINE},
    {QsciScintillaBase::SCK_RETURN, QsciScintillaBase::SCMOD_SHIFT, QsciScintillaBase::SCI_NEWLINE},
    {'A', QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_SELECTALL},
    {'X', QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_CUT},
    {'C', QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_COPY},
    {'V', QsciScintillaBase::SCMOD_CTRL, QsciScintillaBase::SCI_PASTE},
};

bool IsPlainTab(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Tab && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Hands the mouse event on as it would be without Alt.
template <typename Forward>
void ForwardWithoutAlt(QMouseEvent *event, Forward forward)
{
    if (!(event->modifiers() & Qt::AltModifier)) {
        forward(event);
        return;
    }
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers() & ~Qt::AltModifier, event->pointingDevice());
    forward(&plain);
    event->setAccepted(plain.isAccepted());
}

// Undo and redo by their keys go through undo() and redo(), as the menu's items do.
bool IsUndoKey(const QKeyEvent &event) { return event.key() == Qt::Key_Z && event.modifiers() == Qt::ControlModifier; }

bool IsRedoKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Z && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

// Ctrl, alone or with Shift, makes a key a command even where the keyboard gives its
// character with it (digits, umlauts, other alphabets): such a key types nothing.
bool IsCommandChord(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

// A character beyond U+FFFF, two code units, becomes one "?".
QString ToRepresentable(QString text, core::CharacterSet set)
{
    if (!HoldsUnrepresentable(text, set))
        return text;
    QString representable;
    representable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        representable += core::IsRepresentable(set, ch.unicode()) ? ch : QLatin1Char('?');
    }
    return representable;
}

bool HoldsUnrepresentable(const QString &text, core::CharacterSet set)
{
    return std::any_of(text.cbegin(), text.cend(), [set](QChar ch) { return !core::IsRepresentable(set, ch.unicode()); });
}

TEdit::TEdit(QWidget *parent, const core::CharacterSet &characterSet) : QsciScintilla(parent), DocumentSet(characterSet)
{
    Configure();
}

long TEdit::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return SendScintilla(message, wParam, lParam);
}

// Everything the editor looks and behaves like, in one place.
void TEdit::Configure()
{
    ApplyDocumentSettings();
    setWrapMode(WrapNone);
    setAutoIndent(false);
    setBackspaceUnindents(false);
    setTabIndents(false);
    setCaretLineVisible(false);
    setBraceMatching(NoBraceMatch);
    setEolVisibility(false);
    setWhitespaceVisibility(WsInvisible);
    setIndentationGuides(false);
    setFolding(NoFoldStyle);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    ConfigureStopMargin();
    Send(SCI_SETCARETWIDTH, CaretPixels);
    Send(SCI_SETMARGINLEFT, 0, TextMarginPixels);
    Send(SCI_SETMULTIPLESELECTION, 0);
    Send(SCI_SETADDITIONALSELECTIONTYPING, 0);
    Send(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
    Send(SCI_SETVIRTUALSPACEOPTIONS, 0);
    Send(SCI_SETPASTECONVERTENDINGS, 1);
    Send(SCI_SETSCROLLWIDTH, 1);
    Send(SCI_SETSCROLLWIDTHTRACKING, 1);
    // The lines on the page keep their layout between paints: the caret's blink repaints
    // its line, and a line of 2,000,000 characters laid out again at every blink took a
    // whole core.
    Send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    Send(SCI_INDICSETSTYLE, CurrentMatchIndicator, INDIC_STRAIGHTBOX);
    Send(SCI_INDICSETUNDER, CurrentMatchIndicator, 1);
    Send(SCI_INDICSETALPHA, CurrentMatchIndicator, 110);
    Send(SCI_INDICSETOUTLINEALPHA, CurrentMatchIndicator, 255);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UseOwnKeys();
    ConfigureView();
    ConfigureCatalogue();
    ApplyLook();
    TrackScrollWidth();
}

// The font, the colours and the margins' widths, again at every change of the view.
void TEdit::ApplyLook()
{
    ApplyFont();
    ApplyColours();
    FitLineNumberMargin(true);
}

// The settings that belong to a document rather than to the view: a document made for
// a load needs them again.
void TEdit::ApplyDocumentSettings()
{
    Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    Send(SCI_SETEOLMODE, SC_EOL_LF);
    Send(SCI_SETTABWIDTH, TabColumns);
    Send(SCI_SETUSETABS, 1);
}

// "Courier" 13 pixels high: Scintilla takes the size in points, from the screen's
// resolution (13 pixels at 96 dpi: 9.75 points).
void TEdit::ApplyFont()
{
    const int dpi = std::max(1, logicalDpiY());
    QFont font(FontFamily);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(FontPixels * 72.0 / dpi);
    QsciScintilla::setFont(font);
    Send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, std::lround(FontPixels * 72.0 * int(SC_FONT_SIZE_MULTIPLIER) / dpi));
    Send(SCI_STYLECLEARALL);
}

// Plain text in the window-text colour on the window's base colour.
void TEdit::ApplyColours()
{
    const QPalette colours = palette();
    setColor(colours.color(QPalette::Active, QPalette::Text));
    setPaper(colours.color(QPalette::Active, QPalette::Base));
    Send(SCI_STYLECLEARALL);
    setCaretForegroundColor(colours.color(QPalette::Active, QPalette::Text));
    setSelectionBackgroundColor(colours.color(QPalette::Active, QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::Active, QPalette::HighlightedText));
    setMarginsBackgroundColor(colours.color(QPalette::Active, QPalette::Window));
    // The current match: a box in the selection's colour under the text.
    SendScintilla(SCI_INDICSETFORE, CurrentMatchIndicator, colours.color(QPalette::Active, QPalette::Highlight));
    ApplySyntaxColours(colours);
}

// A narrow symbol margin for the stops and the arrow only: the waiting line's background
// is left out of its mask, so that it colours the line itself.
void TEdit::ConfigureStopMargin()
{
    setMarginType(StopMargin, SymbolMargin);
    setMarginWidth(StopMargin, StopMarginPixels);
    setMarginMarkerMask(StopMargin, (1 << StopMarker) | (1 << WaitingArrowMarker));
    setMarginSensitivity(StopMargin, true);
    Send(SCI_MARKERDEFINE, StopMarker, SC_MARK_CIRCLE);
    Send(SCI_MARKERDEFINE, WaitingLineMarker, SC_MARK_BACKGROUND);
    Send(SCI_MARKERDEFINE, WaitingArrowMarker, SC_MARK_SHORTARROW);
    Send(SCI_MARKERDEFINE, RunLineMarker, SC_MARK_EMPTY);
    SendScintilla(SCI_MARKERSETBACK, StopMarker, StopColour);
    SendScintilla(SCI_MARKERSETFORE, StopMarker, StopEdgeColour);
    SendScintilla(SCI_MARKERSETBACK, WaitingLineMarker, WaitingLineColour);
    SendScintilla(SCI_MARKERSETBACK, WaitingArrowMarker, WaitingArrowColour);
    SendScintilla(SCI_MARKERSETFORE, WaitingArrowMarker, WaitingArrowEdgeColour);
    connect(this, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == StopMargin)
            ToggleStop(line);
    });
}

// The widget's own table of commands lets it claim its keys before the window's shortcuts
// see them: emptied, the menu's shortcuts (Strg+Y among them) reach their items, and
// every other key comes to the editor as before.
void TEdit::UseOwnKeys()
{
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    Send(SCI_CLEARALLCMDKEYS);
    for (const KeyBinding &binding : Keys)
        Send(SCI_ASSIGNCMDKEY, unsigned(binding.key + (binding.modifiers << 16)), long(binding.command));
}

// QScintilla's accessibility object counts the characters from the start up to the caret
// at every repaint, which in a large text costs a noticeable part of a second each key.
// Qt makes that object for events even when no assistive technology is listening; then
// there is no one to tell, and in a large text the object is dropped before each repaint.
// Qt makes it again as soon as one asks.
void TEdit::paintEvent(QPaintEvent *event)
{
    if (FollowsLargeText && !QAccessible::isActive()) {
        if (QAccessibleInterface *unheard = QAccessible::queryAccessibleInterface(this))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(unheard));
    }
    QsciScintilla::paintEvent(event);
}

void TEdit::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ApplyColours();
}

// ---- Modified mark and text ------------------------------------------------------------

bool TEdit::IsModified() const { return ForcedModified || Send(SCI_GETMODIFY) != 0; }

void TEdit::SetModified(bool modified)
{
    ForcedModified = modified;
    if (!modified)
        Send(SCI_SETSAVEPOINT);
}

void TEdit::ClearUndoHistory() { Send(SCI_EMPTYUNDOBUFFER); }

std::string_view TEdit::Utf8Text()
{
    const auto *text = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {text, size_t(Send(SCI_GETLENGTH))};
}

// A U+FEFF at the start is a character of the text: QString::fromUtf8 would drop it.
QString TEdit::PlainText()
{
    const std::string_view text = Utf8Text();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

void TEdit::SetPlainText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Send(SCI_CLEARALL);
    Send(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    FollowLargeText(utf8.size() > LargeTextBytes);
    SendScintilla(SCI_APPENDTEXT, uintptr_t(utf8.size()), utf8.constData());
    Send(SCI_GOTOPOS, 0);
    ClearUndoHistory();
    SetModified(false);
    UpdateScrollWidth();
}

// Caret and anchor are kept as line and character: the same characters may take other
// numbers of bytes in the new text.
void TEdit::ReplaceKeepingView(const QString &text)
{
    const auto where = [this](long position) {
        const long line = Send(SCI_LINEFROMPOSITION, unsigned(position));
        return std::pair{line, Send(SCI_COUNTCHARACTERS, unsigned(Send(SCI_POSITIONFROMLINE, unsigned(line))), position)};
    };
    const auto there = [this](std::pair<long, long> place) {
        return Send(SCI_POSITIONRELATIVE, unsigned(Send(SCI_POSITIONFROMLINE, unsigned(place.first))), place.second);
    };
    const auto anchor = where(Send(SCI_GETANCHOR));
    const auto caret = where(Send(SCI_GETCURRENTPOS));
    const long firstLine = Send(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = Send(SCI_GETXOFFSET);
    const bool modified = IsModified();
    const std::vector<int> stops = StopLines();
    const int waiting = WaitingLine();
    SetPlainText(text);
    ForcedModified = modified;
    for (const int line : stops)
        Send(SCI_MARKERADD, unsigned(line), StopMarker);
    if (waiting >= 0) {
        Send(SCI_MARKERADD, unsigned(waiting), WaitingLineMarker);
        Send(SCI_MARKERADD, unsigned(waiting), WaitingArrowMarker);
    }
    Send(SCI_SETSEL, unsigned(there(anchor)), there(caret));
    Send(SCI_SETFIRSTVISIBLELINE, unsigned(firstLine));
    Send(SCI_SETXOFFSET, unsigned(xOffset));
}

// ---- Lines ---------------------------------------------------------------------------------

int TEdit::CaretLine() const { return int(Send(SCI_LINEFROMPOSITION, unsigned(Send(SCI_GETCURRENTPOS)))); }

void TEdit::SelectLine(int line)
{
    if (line < 0 || line >= int(Send(SCI_GETLINECOUNT)))
        return;
    const long start = Send(SCI_POSITIONFROMLINE, unsigned(line));
    const long end = Send(SCI_GETLINEENDPOSITION, unsigned(line));
    Send(SCI_SETSEL, unsigned(end), start);
    Send(SCI_SCROLLCARET);
}

// A last line without a line end gets one first, and the new line ends with one.
void TEdit::AppendLine(const QString &line)
{
    const std::string_view text = Utf8Text();
    const bool endsWithBreak = text.empty() || text.back() == '\n';
    const QByteArray utf8 = (endsWithBreak ? QString() : QStringLiteral("\n")).toUtf8() + line.toUtf8()
                            + (endsWithBreak ? QByteArrayLiteral("\n") : QByteArray());
    Send(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_APPENDTEXT, uintptr_t(utf8.size()), utf8.constData());
    Send(SCI_ENDUNDOACTION);
    Send(SCI_GOTOPOS, unsigned(Send(SCI_GETLENGTH)));
    Send(SCI_SCROLLCARET);
}

QString TEdit::LineText(int line) const
{
    if (line < 0 || line >= int(Send(SCI_GETLINECOUNT)))
        return QString();
    QString text = QsciScintilla::text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// ---- Input: the character filter, keys, mouse ------------------------------------------------

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (TakeCatalogueKey(*event)) {
        event->accept();
        return;
    }
    // Tab inserts one tab, in place of any selection, even one of several lines.
    if (IsPlainTab(*event)) {
        SendScintilla(SCI_REPLACESEL, uintptr_t(0), "\t");
        event->accept();
        return;
    }
    if (IsUndoKey(*event)) {
        undo();
        event->accept();
        return;
    }
    if (IsRedoKey(*event)) {
        redo();
        event->accept();
        return;
    }
    const QString text = IsCommandChord(*event) ? QString() : ToRepresentable(event->text(), DocumentSet);
    const QList<uint> characters = text.toUcs4();
    if (text == event->text() && text.size() <= 1) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    // Scintilla takes a key's text for one character (and throws on several that start
    // beyond ASCII): several go in one by one. A key's character beyond U+FFFF it drops: it
    // goes in as an input method's would.
    const auto press = [this, event](const QString &typed) {
        if (typed.size() > 1) {
            QInputMethodEvent committed;
            committed.setCommitString(typed);
            QsciScintilla::inputMethodEvent(&committed);
            return true;
        }
        QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                           event->nativeVirtualKey(), event->nativeModifiers(), typed, event->isAutoRepeat(),
                           ushort(event->count()));
        QsciScintilla::keyPressEvent(&replaced);
        return replaced.isAccepted();
    };
    bool accepted = characters.isEmpty() && press(QString());
    for (const uint character : characters) {
        const char32_t c = character;
        accepted = press(QString::fromUcs4(&c, 1)) || accepted;
    }
    event->setAccepted(accepted);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!HoldsUnrepresentable(event->commitString(), DocumentSet)) {
        QsciScintilla::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(ToRepresentable(event->commitString(), DocumentSet), event->replacementStart(),
                             event->replacementLength());
    QsciScintilla::inputMethodEvent(&replaced);
}

// Pasted and dropped text, through the filter, never as a rectangle.
QByteArray TEdit::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    rectangular = false;
    return ToRepresentable(source->text(), DocumentSet).toUtf8();
}

bool TEdit::canInsertFromMimeData(const QMimeData *source) const { return source->hasText(); }

// A dragged file is opened, not inserted as its address; dragged text goes in as text.
void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QsciScintilla::dragEnterEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (platform::AnswerFileDrag(*event).Kind == platform::DropKind::Text)
        QsciScintilla::dragMoveEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const platform::DropContent content = platform::AnswerFileDrag(*event);
    if (content.Kind == platform::DropKind::Text)
        QsciScintilla::dropEvent(event);
    else if (content.Kind == platform::DropKind::LocalFile && FileDropped)
        FileDropped(content.File);
}

// The selection is hidden while the focus is elsewhere, for example in a dialog.
void TEdit::focusInEvent(QFocusEvent *event)
{
    Send(SCI_HIDESELECTION, 0);
    QsciScintilla::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QsciScintilla::focusOutEvent(event);
    Send(SCI_HIDESELECTION, 1);
}

// Alt with the mouse would select a rectangle: it selects as without Alt.
void TEdit::mousePressEvent(QMouseEvent *event)
{
    ForwardWithoutAlt(event, [this](QMouseEvent *plain) { QsciScintilla::mousePressEvent(plain); });
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    ForwardWithoutAlt(event, [this](QMouseEvent *plain) { QsciScintilla::mouseMoveEvent(plain); });
}

// Ctrl with the wheel would zoom: it scrolls as without Ctrl.
void TEdit::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                      event->buttons(), event->modifiers() & ~Qt::ControlModifier, event->phase(), event->inverted(),
                      event->source(), event->pointingDevice());
    QsciScintilla::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}
