// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/EditSearch.h"

#include "ui/editor/EditUnit.h"

namespace {

const QString NotFoundMessage = QStringLiteral("„%1“ wurde nicht gefunden.");
const QString ReplacedMessage = QStringLiteral("%1 Stellen ersetzt.");

int SearchFlags(const SearchRequest &request)
{
    return (request.MatchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0)
           | (request.WholeWords ? QsciScintillaBase::SCFIND_WHOLEWORD : 0);
}

long Length(const TEdit &edit) { return edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH); }

// The first match that lies wholly between start and end; Scintilla's target is left on it.
std::optional<SearchMatch> FindBetween(TEdit &edit, const QByteArray &text, long start, long end)
{
    edit.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    const long found = edit.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, uintptr_t(text.size()), text.constData());
    if (found < 0)
        return std::nullopt;
    return SearchMatch{found, edit.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND)};
}

// The replacement as typing would insert it: a character the document's set lacks is "?".
QByteArray ReplacementText(const QString &replacement)
{
    return ToRepresentable(replacement, DocumentCharacterSet).toUtf8();
}

QByteArray Prepare(TEdit &edit, const SearchRequest &request)
{
    edit.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(SearchFlags(request)));
    return request.Text.toUtf8();
}

} // namespace

std::optional<SearchMatch> FindDownwards(TEdit &edit, const SearchRequest &request, long from)
{
    if (request.Text.isEmpty())
        return std::nullopt;
    const QByteArray text = Prepare(edit, request);
    const long length = Length(edit);
    if (const std::optional<SearchMatch> below = FindBetween(edit, text, std::min(from, length), length))
        return below;
    // Once round from the top, up to from: a match that starts before it. Whatever the case
    // of its letters, a match takes at most four bytes for each byte of the text searched.
    const long wrapEnd = std::min(length, from + 4 * long(text.size()));
    return FindBetween(edit, text, 0, wrapEnd);
}

std::optional<SearchMatch> FindNext(TEdit &edit, const SearchRequest &request)
{
    return FindDownwards(edit, request, edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void SelectMatch(TEdit &edit, SearchMatch match)
{
    edit.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(match.Start), match.End);
    edit.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(match.Start), match.End);
}

std::optional<SearchMatch> SelectedMatch(TEdit &edit, const SearchRequest &request)
{
    if (request.Text.isEmpty())
        return std::nullopt;
    const long start = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const std::optional<SearchMatch> match = FindBetween(edit, Prepare(edit, request), start, end);
    if (!match || match->Start != start || match->End != end)
        return std::nullopt;
    return match;
}

void ReplaceMatch(TEdit &edit, SearchMatch match, const QString &replacement)
{
    const QByteArray text = ReplacementText(replacement);
    edit.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    edit.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(match.Start), match.End);
    edit.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(text.size()), text.constData());
    edit.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    edit.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(match.Start + text.size()));
}

// Each search starts where the last replacement ended, so the text is passed once, and a
// replacement is never searched again. A text without a match is left as it is.
std::size_t ReplaceAll(TEdit &edit, const SearchRequest &request, const QString &replacement)
{
    if (request.Text.isEmpty())
        return 0;
    const QByteArray text = Prepare(edit, request);
    std::optional<SearchMatch> match = FindBetween(edit, text, 0, Length(edit));
    if (!match)
        return 0;
    const QByteArray replacementText = ReplacementText(replacement);
    std::size_t count = 0;
    edit.ChangeInOneStep([&] {
        for (; match; match = FindBetween(edit, text, edit.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND), Length(edit))) {
            edit.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(replacementText.size()),
                               replacementText.constData());
            ++count;
        }
    });
    return count;
}

QString NotFoundText(const QString &text) { return NotFoundMessage.arg(text); }

QString ReplacedText(std::size_t count) { return ReplacedMessage.arg(count); }
