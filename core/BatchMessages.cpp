// SPDX-License-Identifier: GPL-3.0-or-later
// The check's messages, filled in from a finding, and the help's section on the rules,
// written from the table of rules.
#include "core/BatchRules.h"
#include "core/CodePage.h"

#include <string>

namespace core {
namespace {


// Fills {more}. A count of 0 adds nothing, 1 gives " … und in 1 weiteren Zeile", and 3 ends in "3
// weiteren Zeilen". The blank in front belongs to the result, so a message sets {more} directly
// after the word before it.
std::string MoreLines(size_t count)
{
    if (count == 0)
        return {};
    return " … und in " + std::to_string(count) + (count == 1 ? " weiteren Zeile" : " weiteren Zeilen");
}

// Text for HTML: <, > and & as entities; Ctrl+Z and NUL, which no page shows, named.
std::string Html(std::string_view text)
{
    std::string out;
    // One pass from text to out: what has been written is not read again, so the & of an entity is
    // not escaped a second time. Text that already went through here must not come back, or its
    // entities would show.
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\x1A':
            out += "<i>(Strg+Z)</i>";
            break;
        case '\0':
            out += "<i>(NUL)</i>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string DialectNames(unsigned dialects)
{
    std::string names;
    const auto add = [&](unsigned bit, const char *name) {
        if (!(dialects & bit))
            return;
        // Asks whether a name is already there, not which bit is tested, so a set without
        // InCommandCom does not begin with a comma.
        if (!names.empty())
            names += ", ";
        names += name;
    };
    add(InCommandCom, "COMMAND.COM (MS-DOS, FreeDOS)");
    add(InFourDos, "NDOS.COM und 4DOS.COM");
    add(InDosBox, "die eingebaute Befehlszeile von DOSBox");
    return names;
}

// The first dialect that reports the rule, for its example's message.
BatchDialect FirstDialect(unsigned dialects)
{
    // The dialect has to be one the rule is reported for, or its example would yield no finding.
    // TB202 has only InFourDos and gets FourDos; TB701 falls through to DosBox.
    if (dialects & InCommandCom)
        return BatchDialect::CommandCom;
    return dialects & InFourDos ? BatchDialect::FourDos : BatchDialect::DosBox;
}

// What the rule's example gives: the message DOS's behaviour is told in.
std::string ExampleMessage(const BatchRule &rule)
{
    const BatchDialect dialect = FirstDialect(rule.Dialects);
    // An example can set off other rules too: reading "FOR /F" notes DosBoxCommand before
    // ForSwitch. So the rule's own problem is picked out.
    for (const BatchFinding &finding : CheckBatchFile(rule.Gives, ExampleOptions(rule, dialect)))
        if (finding.Problem == rule.Problem)
            return FindingMessage(rule.Gives, finding);
    // Without such a finding the bare pattern is shown, its braces unfilled.
    return std::string(rule.Message);
}

} // namespace

// The text must be the one the finding was made from, since subject and other are looked up in it.
std::string FindingMessage(std::string_view text, const BatchFinding &finding)
{
    const std::string_view pattern = RuleOf(finding.Problem).Message;
    std::string message;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto field = [&](std::string_view name) {
            if (pattern.substr(i, name.size()) != name)
                return false;
            // Stops on the closing brace, and the loop's ++i steps past it: "{line}" at 10 sets i
            // to 15, and reading goes on at 16.
            i += name.size() - 1;
            return true;
        };
        if (field("{subject}"))
            message += SubjectOf(text, finding);
        else if (field("{other}"))
            message += OtherOf(text, finding);
        else if (field("{line}"))
            message += std::to_string(finding.OtherLine);
        else if (field("{length}"))
            message += std::to_string(finding.Length);
        else if (field("{count}"))
            message += std::to_string(finding.Count);
        else if (field("{shown}"))
            AppendUtf8(message, finding.Shown);
        else if (field("{more}"))
            message += MoreLines(finding.Count);
        else
            message += pattern[i];
    }
    return message;
}

std::string RulesHelpSection()
{
    std::string html = "<h2><a name=\"pruefregeln\"></a>Die Regeln der Prüfung</h2>\n"
                       "<p>Jede Meldung der Prüfung hat einen Code und eine Schwere: <b>Fehler</b> (DOS bricht ab "
                       "oder tut etwas anderes, als dasteht), <b>Warnung</b> (es läuft nur in manchem DOS oder nur "
                       "zufällig) und <b>Hinweis</b>. Eine Kommentarzeile <tt>REM tamrel: aus=TB101,TB203</tt> "
                       "(oder mit <tt>::</tt>) schaltet diese Codes für die nächste Befehlszeile ab; vor dem "
                       "ersten Befehl der Datei für die ganze Datei.</p>\n";
    for (const BatchRule &rule : BatchRules()) {
        html += "<h3><a name=\"" + std::string(rule.Code) + "\"></a>" + std::string(rule.Code) + ": "
                + Html(rule.Title) + " (" + std::string(SeverityName(rule.Level)) + ")</h3>\n";
        // Titles, messages and examples contain <, > and &, hence Html; codes and severity names
        // go in as they are.
        html += "<p>" + Html(ExampleMessage(rule)) + "</p>\n";
        html += "<p>Diese Zeilen geben die Meldung:</p>\n<pre>" + Html(rule.Gives) + "</pre>\n";
        html += "<p>So schreibt man es stattdessen:</p>\n<pre>" + Html(rule.Avoids) + "</pre>\n";
        html += "<p>Gilt für " + DialectNames(rule.Dialects) + ".</p>\n";
    }
    return html;
}

} // namespace core
