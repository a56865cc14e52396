// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the help file with its section on the check's rules, taken from the table of
// rules: the line "<!-- Regeln der Prüfung -->" of the source becomes the section.
// Called by the build: WriteHelp SOURCE TARGET.
#include "core/BatchRules.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::cerr << "Aufruf: WriteHelp QUELLE ZIEL\n";
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    std::stringstream read;
    read << source.rdbuf();
    std::string help = read.str();
    const std::string marker = "<!-- Regeln der Prüfung -->";
    const size_t at = help.find(marker);
    if (!source || at == std::string::npos) {
        std::cerr << argv[1] << ": keine Zeile " << marker << "\n";
        return 1;
    }
    help.replace(at, marker.size(), core::RulesHelpSection());
    std::ofstream target(argv[2], std::ios::binary | std::ios::trunc);
    target << help;
    target.close();
    return target ? 0 : 1;
}
