// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Search and replace in the editor's text, on its own UTF-8 bytes (core/TextSearch): from a
// place downwards, wrapping to the start once; case-blind by the letters of the document's
// character set; the replacement passes that set as typing does. Places are counted in
// bytes of the editor's UTF-8 text.
#include "ui/ApplicationState.h"

#include <QString>

#include <cstddef>
#include <limits>
#include <optional>

class TEdit;

// The longest text the search and replace fields take: the field's own default would cut a
// pasted text off at 32,767 characters without a word.
inline constexpr int SearchTextLimit = std::numeric_limits<int>::max();

struct SearchMatch {
    long Start = 0;
    long End = 0;
    bool Wrapped = false; // found from the text's start, after none below
};

struct ReplaceAllOutcome {
    std::size_t Count = 0;
    QString Refusal; // why nothing was replaced, for the error box; empty when replaced
};

// The first match that starts at from or after it, else the first from the text's start.
std::optional<SearchMatch> FindDownwards(TEdit &edit, const SearchRequest &request, long from);
// From the selection's end: what a search goes on from.
std::optional<SearchMatch> FindNext(TEdit &edit, const SearchRequest &request);
// How many lines a found line keeps below it in the view: two where the text has them.
int LinesKeptBelow(TEdit &edit, int line);
// Selects the match, the caret at its end, and scrolls it into view with the lines kept below.
void SelectMatch(TEdit &edit, SearchMatch match);
// The selection, when it is exactly one match.
std::optional<SearchMatch> SelectedMatch(TEdit &edit, const SearchRequest &request);
// Replaces the match as one undo step and puts the caret after the replacement.
void ReplaceMatch(TEdit &edit, SearchMatch match, const QString &replacement);
// Replaces every match from the text's start downwards, as one undo step; how many. A
// replacement that would not fit into the memory free or into the editor changes nothing.
ReplaceAllOutcome ReplaceAll(TEdit &edit, const SearchRequest &request, const QString &replacement);

// "„TEXT“ wurde nicht gefunden."
QString NotFoundText(const QString &text);
// "N Stellen ersetzt."
QString ReplacedText(std::size_t count);
