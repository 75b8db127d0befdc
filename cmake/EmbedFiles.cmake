# Writes text files into a C++ source as functions that return them, so that
# the program carries them and reads no file at run time: the standard's
# tables and the classroom page.
#
# cmake -DOUTPUT=<file.cpp> -DHEADER=<header to include> -DNAMESPACE=<ns>
#       -DENTRIES=<name>=<path>|<name>=<path>... -P EmbedFiles.cmake
#
# Each <name> becomes `std::string_view <name>()` in <ns>, declared in
# <header>. Bytes are written as hexadecimal constants: no escaping rules to
# get wrong, and any byte is carried as it is.

set(body "")
string(REPLACE "|" ";" entries "${ENTRIES}")
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR length "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND body
    "namespace {\nconstexpr char ${name}_bytes[${length} + 1] = {\n    ${bytes}'\\0'};\n}  // namespace\n\n"
    "std::string_view ${name}() { return std::string_view(${name}_bytes, ${length}); }\n\n")
endforeach()

file(WRITE ${OUTPUT}.new
"// Generated at build time by cmake/EmbedFiles.cmake; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace ${NAMESPACE} {\n\n${body}}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
