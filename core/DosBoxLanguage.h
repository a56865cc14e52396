// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The German texts of the DOS window: a language file for DOSBox 0.74 (its "-lang"
// option) with our texts for the messages of its shell that a batch run can show, and
// for its greeting. Messages not in it stay DOSBox's own (CHOICE's prompt and keys have
// no message of their own). Each text keeps the printf fields of DOSBox's own text, in
// the same order, and its line break at the end where that has one.
#include <span>
#include <string>
#include <string_view>

namespace core {

struct DosBoxMessage {
    std::string_view name; // as DOSBox's CONFIG -writelang names it
    std::string_view text; // UTF-8; "\x1b[...m" sets colours as in DOSBox's own texts
};

std::span<const DosBoxMessage> GermanDosBoxMessages();

// The language file as DOSBox reads it, in code page 850: for each message ":NAME", its
// text's lines, and a line ".". A message's text is the lines between, the last line
// break left out.
std::string GermanLanguageFile();

// Whether a DOSBox configuration names a language file of its own (the [dosbox]
// section's "language" setting is not empty).
bool NamesLanguage(std::string_view dosBoxConfiguration);

} // namespace core
