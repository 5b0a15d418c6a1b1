# cmake -DINPUT=<list.txt> -DOUTPUT=<file.cpp> -DSYMBOL=<kName> -P embed_word_list.cmake
#
# Writes a C++ source that defines the bytes of INPUT as
#   const unsigned char SYMBOL[]; const size_t SYMBOLSize;
# in namespace tarvela::detect::data. A byte array (rather than a string
# literal) keeps the source portable: no literal length limits and no
# dependence on the compiler's source character set.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line per 32 bytes keeps the generated file readable by tools.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}. Do not edit.\n"
  "#include <cstddef>\n"
  "namespace tarvela::detect::data {\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${bytes}0x00};\n"
  "extern const size_t ${SYMBOL}Size = ${size};\n"
  "}  // namespace tarvela::detect::data\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
