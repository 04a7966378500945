# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -P embed_text.cmake
# Writes the bytes of INPUT as a NUL-terminated char array NAME in the
# namespace tarnwick_helper, so the library carries the file in itself.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "namespace tarnwick_helper {\n"
  "extern const char ${NAME}[];\n"
  "const char ${NAME}[] = \"${escaped}\";\n"
  "}  // namespace tarnwick_helper\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
