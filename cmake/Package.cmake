# SPDX-License-Identifier: GPL-3.0-or-later
# What Tamrel brings to the desktop besides the program (icons, manual pages, the software
# centres' description, Debian's documentation files), and the Debian package made of
# everything installed: cpack -G DEB in the build folder (./setup.sh package) writes
# tamrel_<version>_<arch>.deb.

# The icon in the sizes desktops ask for: 16 and 32 pixels drawn by hand, the larger ones
# rendered from the scalable picture (resources/icons/render.sh), which is installed too.
foreach(size 16 48 64 128 256)
  install(FILES resources/icons/tamrel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tamrel.png)
endforeach()
install(FILES resources/icons/tamrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages carry the project's version and are installed compressed, as Debian wants:
# gzip -9n keeps no name or time stamp, so the same page gives the same bytes.
foreach(page tamrel.1 tamrel.de.1)
  configure_file(resources/man/${page}.in man/${page} @ONLY)
  add_custom_command(OUTPUT man/${page}.gz
    COMMAND gzip -9n -c ${page} > ${page}.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
endforeach()
add_custom_command(OUTPUT doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory doc
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/changelog > doc/changelog.gz
  DEPENDS resources/debian/changelog)
add_custom_target(tamrel_documents ALL DEPENDS man/tamrel.1.gz man/tamrel.de.1.gz doc/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tamrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tamrel.de.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1 RENAME tamrel.1.gz)

# The file is named by the component's id, which software centres key it by.
set(TAMREL_METAINFO ${CMAKE_CURRENT_SOURCE_DIR}/resources/invalid.tamrel.Tamrel.metainfo.xml)
install(FILES ${TAMREL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamrel)
set(CPACK_PACKAGE_CONTACT "Die Tamrel-Entwickler <tamrel@tamrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for DOS batch files, with a German interface")
set(CPACK_PACKAGE_DESCRIPTION [[
Tamrel edits one .bat or .btm file at a time, inserts ready-made batch
commands from a catalogue of the DOS commands, and prints the file.
Before a run it checks the file for mistakes that DOS would trip over,
such as jumps to labels that do not exist; tamrel --check does the same
from a terminal or a build script. It runs the file through COMMAND.COM,
NDOS.COM or 4DOS.COM inside DOSBox, or a Linux program in a terminal,
normally or one line at a time. Files keep their bytes, in the Windows
character set or in the DOS code page 850.]])
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: dpkg-shlibdeps reads the libraries that the program links; Qt's own German
# texts (file and print dialogs), which the program loads as data, come beside them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dosbox, xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
