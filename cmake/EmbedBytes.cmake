# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bytes of INPUT into OUTPUT as a C++ source whose function FUNCTION (in
# namespace platform) returns them: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P EmbedBytes.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}.new
  "// SPDX-License-Identifier: GPL-3.0-or-later\n"
  "// Made by the build from a program of the project's own; do not edit.\n"
  "#include <string_view>\n"
  "namespace platform {\n"
  "std::string_view ${FUNCTION}()\n{\n"
  "    static const char bytes[] = {${bytes}};\n"
  "    return std::string_view(bytes, sizeof bytes);\n}\n"
  "} // namespace platform\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
