# Writes a text file into a C++ header as a string_view constant:
# cmake -DINPUT=file -DOUTPUT=header -DNAME=constant -P EmbedText.cmake
file(READ "${INPUT}" content)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; edit that file instead.\n#pragma once\n#include <string_view>\n"
  "namespace nq {\ninline constexpr std::string_view ${NAME} = R\"numquill(${content})numquill\";\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
