// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Search and replace in the editor's text, on Scintilla's own search: from a place
// downwards, wrapping to the start once; the replacement passes the document's character
// set as typing does. Places are counted in bytes of the editor's UTF-8 text.
#include "ui/ApplicationState.h"

#include <QString>

#include <cstddef>
#include <optional>

class TEdit;

struct SearchMatch {
    long Start = 0;
    long End = 0;
};

// The first match that starts at from or after it, else the first from the text's start.
std::optional<SearchMatch> FindDownwards(TEdit &edit, const SearchRequest &request, long from);
// From the selection's end: what a search goes on from.
std::optional<SearchMatch> FindNext(TEdit &edit, const SearchRequest &request);
// Selects the match, the caret at its end, and scrolls it into view.
void SelectMatch(TEdit &edit, SearchMatch match);
// The selection, when it is exactly one match.
std::optional<SearchMatch> SelectedMatch(TEdit &edit, const SearchRequest &request);
// Replaces the match as one undo step and puts the caret after the replacement.
void ReplaceMatch(TEdit &edit, SearchMatch match, const QString &replacement);
// Replaces every match from the text's start downwards, as one undo step; how many.
std::size_t ReplaceAll(TEdit &edit, const SearchRequest &request, const QString &replacement);

// "„TEXT“ wurde nicht gefunden."
QString NotFoundText(const QString &text);
// "N Stellen ersetzt."
QString ReplacedText(std::size_t count);
