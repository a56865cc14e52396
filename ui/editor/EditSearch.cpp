// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/EditSearch.h"

#include "core/TextSearch.h"
#include "ui/DocumentSize.h"
#include "ui/editor/EditUnit.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

const QString NotFoundMessage = QStringLiteral("„%1“ wurde nicht gefunden.");
const QString ReplacedMessage = QStringLiteral("%1 Stellen ersetzt.");

core::TextSearch MakeSearch(const SearchRequest &request)
{
    return core::TextSearch(request.Text.toUtf8().toStdString(), request.MatchCase, request.WholeWords,
                            DocumentCharacterSet);
}

// The first match that lies wholly between start and end.
std::optional<SearchMatch> FindBetween(TEdit &edit, const core::TextSearch &search, long start, long end)
{
    const std::optional<core::TextRange> found = search.Find(edit.Utf8Text(), size_t(start), size_t(end));
    if (!found)
        return std::nullopt;
    return SearchMatch{long(found->Start), long(found->End)};
}

// The replacement as typing would insert it: a character the document's set lacks is "?".
QByteArray ReplacementText(const QString &replacement)
{
    return ToRepresentable(replacement, DocumentCharacterSet).toUtf8();
}

// Where every match starts, from the text's start, each search after the last match.
// Positions in the editor are below 2^31.
std::vector<std::uint32_t> MatchStarts(std::string_view text, const core::TextSearch &search)
{
    std::vector<std::uint32_t> starts;
    for (std::optional<core::TextRange> match = search.Find(text, 0, text.size()); match;
         match = search.Find(text, match->End, text.size()))
        starts.push_back(std::uint32_t(match->Start));
    return starts;
}

// From the last match to the first: each replacement leaves the places before it where
// they are, and the editor's gap moves once through the text.
void ReplaceBackwards(TEdit &edit, const std::vector<std::uint32_t> &starts, std::size_t length,
                      const QByteArray &replacement)
{
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        edit.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(*start),
                           long(*start + length));
        edit.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(replacement.size()), replacement.constData());
    }
}

} // namespace

std::optional<SearchMatch> FindDownwards(TEdit &edit, const SearchRequest &request, long from)
{
    if (request.Text.isEmpty())
        return std::nullopt;
    const core::TextSearch search = MakeSearch(request);
    const long length = long(edit.Utf8Text().size());
    if (const std::optional<SearchMatch> below = FindBetween(edit, search, std::min(from, length), length))
        return below;
    // Once round from the top, up to from: a match that starts before it.
    std::optional<SearchMatch> above = FindBetween(edit, search, 0, std::min(length, from + long(search.Length()) - 1));
    if (above)
        above->Wrapped = true;
    return above;
}

std::optional<SearchMatch> FindNext(TEdit &edit, const SearchRequest &request)
{
    return FindDownwards(edit, request, edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int LinesKeptBelow(TEdit &edit, int line)
{
    const int lines = int(edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    return std::clamp(lines - 1 - line, 0, 2);
}

// The found line never stays on the view's last row, where the user cannot see what follows.
void SelectMatch(TEdit &edit, SearchMatch match)
{
    edit.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(match.Start), match.End);
    edit.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(match.Start), match.End);
    const int line = int(edit.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(match.Start)));
    const int first = int(edit.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int shown = std::max(1, int(edit.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    const int lastKept = line + LinesKeptBelow(edit, line);
    if (lastKept >= first + shown)
        edit.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                           static_cast<unsigned long>(std::max(0, std::min(line, lastKept - shown + 1))));
}

std::optional<SearchMatch> SelectedMatch(TEdit &edit, const SearchRequest &request)
{
    if (request.Text.isEmpty())
        return std::nullopt;
    const long start = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const std::optional<SearchMatch> match = FindBetween(edit, MakeSearch(request), start, end);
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

// The matches are those of the text as it is: a replacement is never searched again. The
// text's new size is known before anything changes; what does not fit is refused whole,
// and an allocation that fails all the same takes the replacements made back.
ReplaceAllOutcome ReplaceAll(TEdit &edit, const SearchRequest &request, const QString &replacement)
{
    if (request.Text.isEmpty())
        return {};
    const core::TextSearch search = MakeSearch(request);
    const QByteArray replacementText = ReplacementText(replacement);
    const std::string_view text = edit.Utf8Text();
    std::vector<std::uint32_t> starts;
    try {
        starts = MatchStarts(text, search);
    } catch (const std::bad_alloc &) {
        return {0, ReplaceAllFailure(qint64(text.size()), qint64(text.size()), 0)};
    }
    if (starts.empty())
        return {};
    const qint64 count = qint64(starts.size());
    const qint64 removed = count * qint64(search.Length());
    const qint64 inserted = count * qint64(replacementText.size());
    const qint64 newBytes = qint64(text.size()) - removed + inserted;
    const QString refusal = ReplaceAllRefusal(qint64(text.size()), newBytes, removed + inserted);
    if (!refusal.isEmpty())
        return {0, refusal};
    bool failed = false;
    edit.ChangeInOneStep([&] {
        try {
            ReplaceBackwards(edit, starts, search.Length(), replacementText);
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        failed = failed || edit.SendScintilla(QsciScintillaBase::SCI_GETSTATUS) == QsciScintillaBase::SC_STATUS_BADALLOC;
    });
    if (!failed)
        return {starts.size(), QString()};
    edit.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
    edit.undo();
    edit.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
    return {0, ReplaceAllFailure(qint64(text.size()), newBytes, removed + inserted)};
}

QString NotFoundText(const QString &text) { return NotFoundMessage.arg(text); }

QString ReplacedText(std::size_t count) { return ReplacedMessage.arg(count); }
