// SPDX-License-Identifier: GPL-3.0-or-later
// The command catalogue where the user types: a list of the entries that fit the command
// at the caret (Strg+Leertaste), the selected entry's help text beside it, and the help
// text of a command of the catalogue under a resting mouse.
#include "ui/editor/EditUnit.h"

#include "core/BatchSyntax.h"
#include "core/CatalogueMatch.h"
#include "core/CommandCatalogue.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QToolTip>

namespace {

// How long the mouse rests over a command before its help shows.
constexpr int MouseRestMs = 700;
constexpr int VisibleEntries = 8;
constexpr int HelpWidth = 300;
// The list's entries are separated by line ends: the entries hold blanks.
constexpr char EntrySeparator = '\n';

QString FromCore(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool IsCatalogueKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Space && event.modifiers() == Qt::ControlModifier;
}

bool IsPlain(const QKeyEvent &event, Qt::Key key)
{
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The caret's line up to the caret, or the whole line, as UTF-8.
QByteArray LineBytes(const TEdit &edit, long line, long end)
{
    const long start = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    QByteArray bytes(end - start, '\0');
    if (end > start)
        edit.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
    return bytes;
}

std::string_view View(const QByteArray &bytes) { return {bytes.constData(), size_t(bytes.size())}; }

} // namespace

void TEdit::ConfigureCatalogue()
{
    Send(SCI_AUTOCSETSEPARATOR, EntrySeparator);
    Send(SCI_AUTOCSETIGNORECASE, 1);
    Send(SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    Send(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    Send(SCI_AUTOCSETCHOOSESINGLE, 0);
    Send(SCI_AUTOCSETDROPRESTOFWORD, 0);
    Send(SCI_AUTOCSETMAXHEIGHT, VisibleEntries);
    Send(SCI_SETMOUSEDWELLTIME, MouseRestMs);

    auto *help = new QLabel(this, Qt::ToolTip);
    help->setObjectName(QStringLiteral("CatalogueHelp"));
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setFixedWidth(HelpWidth);
    help->setMargin(4);
    help->setFrameStyle(QFrame::Box | QFrame::Plain);
    help->setForegroundRole(QPalette::ToolTipText);
    help->setBackgroundRole(QPalette::ToolTipBase);
    help->setAutoFillBackground(true);
    help->setFocusPolicy(Qt::NoFocus);
    CatalogueHelpBox = help;

    connect(this, qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char *, int, int, int) { InsertCatalogueEntry(); });
    connect(this, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this,
            [this](const char *, int, int) { FollowCatalogueSelection(); });
    connect(this, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] { HideCatalogueHelp(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (CatalogueHelpBox->isVisible() && !Send(SCI_AUTOCACTIVE))
            HideCatalogueHelp();
    });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this,
            [this](int position, int x, int y) { ShowCommandHelpAt(position, x, y); });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [](int, int, int) { QToolTip::hideText(); });
}

QWidget *TEdit::CatalogueHelp() const { return CatalogueHelpBox; }

// With the editor's own table of keys, Scintilla's list would not close by Escape, and Tab
// would type a tab: both are handled here, Enter with them.
bool TEdit::TakeCatalogueKey(const QKeyEvent &event)
{
    if (IsCatalogueKey(event)) {
        ShowCatalogue();
        return true;
    }
    if (!Send(SCI_AUTOCACTIVE))
        return false;
    if (IsPlain(event, Qt::Key_Escape)) {
        Send(SCI_AUTOCCANCEL);
        HideCatalogueHelp();
        return true;
    }
    if (IsPlain(event, Qt::Key_Tab) || IsPlain(event, Qt::Key_Return) || IsPlain(event, Qt::Key_Enter)) {
        Send(SCI_AUTOCCOMPLETE);
        return true;
    }
    return false;
}

// The text from the last command start before the caret up to the caret is what the user
// has typed of the command; the entries that begin with it are listed.
void TEdit::ShowCatalogue()
{
    HideCatalogueHelp();
    if (isReadOnly())
        return;
    const long caret = Send(SCI_GETCURRENTPOS);
    const long line = Send(SCI_LINEFROMPOSITION, unsigned(caret));
    const long lineStart = Send(SCI_POSITIONFROMLINE, unsigned(line));
    const QByteArray typedLine = LineBytes(*this, line, caret);
    const std::vector<size_t> starts = core::BatchCommandStarts(View(typedLine));
    if (starts.empty())
        return;
    const size_t start = starts.back();
    const bool firstOfLine = starts.size() == 1 && typedLine.left(qsizetype(start)).trimmed().isEmpty();
    CatalogueShown = core::CatalogueEntriesFitting(View(typedLine).substr(start), firstOfLine);
    if (CatalogueShown.empty())
        return;
    QByteArray list;
    for (const size_t index : CatalogueShown) {
        if (!list.isEmpty())
            list += EntrySeparator;
        list += QByteArray(core::CommandCatalogue[index].Entry.data(), qsizetype(core::CommandCatalogue[index].Entry.size()));
    }
    CatalogueStart = lineStart + long(start);
    SendScintilla(SCI_AUTOCSHOW, uintptr_t(caret - CatalogueStart), list.constData());
    FollowCatalogueSelection();
}

// The entry goes in as "Befehl einfügen" has it, in place of what was typed of it, as one
// step of the undo history; Scintilla's own insertion is cancelled.
void TEdit::InsertCatalogueEntry()
{
    const long current = Send(SCI_AUTOCGETCURRENT);
    Send(SCI_AUTOCCANCEL);
    HideCatalogueHelp();
    if (current < 0 || size_t(current) >= CatalogueShown.size() || CatalogueStart < 0)
        return;
    const QByteArray entry =
        ToRepresentable(FromCore(core::CommandCatalogue[CatalogueShown[size_t(current)]].Entry), DocumentSet).toUtf8();
    const long caret = Send(SCI_GETCURRENTPOS);
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, unsigned(CatalogueStart), std::max(caret, CatalogueStart));
    SendScintilla(SCI_REPLACETARGET, uintptr_t(entry.size()), entry.constData());
    Send(SCI_ENDUNDOACTION);
    Send(SCI_GOTOPOS, unsigned(CatalogueStart + entry.size()));
    CatalogueStart = -1;
}

// The help box beside the list, its accessible name the entry and its help text, so that
// a screen reader hears the selection while the keyboard stays in the editor.
void TEdit::FollowCatalogueSelection()
{
    const long current = Send(SCI_AUTOCGETCURRENT);
    if (!Send(SCI_AUTOCACTIVE) || current < 0 || size_t(current) >= CatalogueShown.size()) {
        HideCatalogueHelp();
        return;
    }
    const core::CatalogueCommand &command = core::CommandCatalogue[CatalogueShown[size_t(current)]];
    auto *help = static_cast<QLabel *>(CatalogueHelpBox);
    help->setText(FromCore(command.HelpText));
    help->setAccessibleName(FromCore(command.Entry).trimmed() + QStringLiteral(": ") + FromCore(command.HelpText));
    help->adjustSize();
    QPoint place;
    const auto lists = findChildren<QListWidget *>();
    const QListWidget *list = nullptr;
    for (const QListWidget *candidate : lists)
        if (candidate->isVisible())
            list = candidate;
    if (list) {
        const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
        place = shown.topRight() + QPoint(2, 0);
        if (const QScreen *screen = list->screen(); screen && place.x() + help->width() > screen->availableGeometry().right())
            place = shown.topLeft() - QPoint(help->width() + 2, 0);
    } else {
        const long caret = Send(SCI_GETCURRENTPOS);
        place = viewport()->mapToGlobal(QPoint(int(Send(SCI_POINTXFROMPOSITION, 0, caret)),
                                               int(Send(SCI_POINTYFROMPOSITION, 0, caret) + Send(SCI_TEXTHEIGHT, 0))));
    }
    help->move(place);
    help->show();
}

void TEdit::HideCatalogueHelp()
{
    if (CatalogueHelpBox)
        CatalogueHelpBox->hide();
}

// Over the name of a command that the catalogue describes: that entry's help text.
void TEdit::ShowCommandHelpAt(long position, int x, int y)
{
    if (position < 0 || Send(SCI_AUTOCACTIVE))
        return;
    const long line = Send(SCI_LINEFROMPOSITION, unsigned(position));
    const QByteArray bytes = LineBytes(*this, line, Send(SCI_GETLINEENDPOSITION, unsigned(line)));
    const std::string_view text = View(bytes);
    const auto column = size_t(position - Send(SCI_POSITIONFROMLINE, unsigned(line)));
    for (const size_t start : core::BatchCommandStarts(text)) {
        if (column < start || column >= core::BatchNameEnd(text, start))
            continue;
        const std::optional<size_t> entry = core::CatalogueEntryForCommand(text.substr(start));
        if (!entry)
            return;
        const QString help = FromCore(core::CommandCatalogue[*entry].HelpText);
        const QPoint below(x, y + int(Send(SCI_TEXTHEIGHT, unsigned(line))));
        QToolTip::showText(viewport()->mapToGlobal(below),
                           QStringLiteral("<p style='white-space:pre-wrap'>") + help.toHtmlEscaped() + QStringLiteral("</p>"),
                           this);
        return;
    }
}
