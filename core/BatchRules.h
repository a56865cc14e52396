// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check's rules in one table: for each problem a stable code, a severity, the dialects
// that report it, its German message, and two example lines: one that gives the finding and
// one like it that does not. The check, the command line's filters, the panel and the
// help's section on the check all read it.
#include "core/BatchCheck.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// Fehler: DOS fails or does something else than written. Warnung: it works in some DOS
// only, or only by luck. Hinweis: worth knowing.
enum class Severity { Fehler, Warnung, Hinweis };

// Which dialects report a rule.
enum RuleDialects : unsigned {
    InCommandCom = 1,
    InFourDos = 2,
    InDosBox = 4,
    InDos = InCommandCom | InDosBox,
    InAll = InDos | InFourDos,
};

struct BatchRule {
    BatchProblem Problem;
    std::string_view Code;    // "TB101"
    Severity Level;
    unsigned Dialects;        // RuleDialects
    bool CmdExe;              // a construct of cmd.exe, counted for the row about a cmd.exe file
    bool FreeDosKnows;        // such a construct that FreeDOS's COMMAND.COM knows too
    std::string_view Title;   // the help's heading
    // {subject}, {other}, {line}, {length}, {count} and {shown} stand for the finding's
    // fields, {more} for " … und in N weiteren Zeilen" when N is not 0.
    std::string_view Message;
    std::string_view Gives;   // lines that give the finding ('\n' between lines)
    std::string_view Avoids;  // lines like them that do not
};

// In problem order: BatchRules()[size_t(problem)] is the problem's rule.
std::span<const BatchRule> BatchRules();
const BatchRule &RuleOf(BatchProblem problem);
// The rule of a code, in any case; nothing for an unknown code.
const BatchRule *RuleOfCode(std::string_view code);

bool ReportedFor(BatchProblem problem, BatchDialect dialect);

// "Fehler", "Warnung", "Hinweis"; and "error", "warning", "note" as compilers write them.
std::string_view SeverityName(Severity level);
std::string_view CompilerSeverityName(Severity level);
// "fehler", "warnung", "hinweis" in any case.
std::optional<Severity> SeverityNamed(std::string_view name);

// The options under which a rule's examples are checked: the dialect, a Windows (ANSI)
// document, UTF-8 for the rule about UTF-8 documents.
CheckOptions ExampleOptions(const BatchRule &rule, BatchDialect dialect);

// The help's section on the check, German HTML: a heading with an anchor per code (the
// code itself), what DOS does (the message the example gives), the example line and how
// to write it instead.
std::string RulesHelpSection();

} // namespace core
