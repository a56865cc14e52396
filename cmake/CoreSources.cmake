# SPDX-License-Identifier: GPL-3.0-or-later
# The sources of core/, the logic on the C++ standard library alone. The program's build
# and the fuzz targets' build both take the list from here.
set(TAMREL_CORE_SOURCES
  core/BatchCharacters.cpp
  core/BatchCheck.cpp core/BatchCheck.h
  core/BatchCommands.cpp
  core/BatchMessages.cpp
  core/BatchRules.cpp core/BatchRules.h
  core/BatchScan.h
  core/BatchSilencing.cpp
  core/BatchSyntax.cpp core/BatchSyntax.h
  core/CatalogueMatch.cpp core/CatalogueMatch.h
  core/CheckReport.cpp core/CheckReport.h
  core/CharacterSetGuess.cpp core/CharacterSetGuess.h
  core/CodePage.cpp core/CodePage.h
  core/CommandCatalogue.cpp core/CommandCatalogue.h
  core/CommandLine.cpp core/CommandLine.h
  core/Configuration.cpp core/Configuration.h
  core/DocumentText.cpp core/DocumentText.h
  core/DosBoxLanguage.cpp core/DosBoxLanguage.h
  core/DosBoxSettings.cpp core/DosBoxSettings.h
  core/DosKeyboard.cpp core/DosKeyboard.h
  core/DosNames.cpp core/DosNames.h
  core/Messages.cpp core/Messages.h
  core/PrintLayout.cpp core/PrintLayout.h
  core/StartArguments.cpp core/StartArguments.h
  core/SteppingCopy.cpp core/SteppingCopy.h
  core/SteppingVariables.cpp core/SteppingVariables.h
  core/TextSearch.cpp core/TextSearch.h)
list(TRANSFORM TAMREL_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)

# core/ as a library of its own: no Qt is linked, so no Qt header can be included there.
function(tamrel_add_core_library name)
  add_library(${name} STATIC ${TAMREL_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
