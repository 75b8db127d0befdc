# Makes the classroom page one self-contained HTML document and writes it as a
# C++ source file, so that the program carries it and reads no file to serve
# it. The style sheet and the script, kept as files of their own in the source
# tree, replace the <link> and <script src> lines of index.html.
#
# cmake -DASSETS=<dir> -DOUTPUT=<file.cpp> -P EmbedPage.cmake

file(READ ${ASSETS}/index.html page)
file(READ ${ASSETS}/classroom.css style)
file(READ ${ASSETS}/classroom.js script)

string(FIND "${script}" "</script" script_end)
if(NOT script_end EQUAL -1)
  message(FATAL_ERROR "classroom.js may not contain </script: it is inlined into the page")
endif()
string(FIND "${style}" "</style" style_end)
if(NOT style_end EQUAL -1)
  message(FATAL_ERROR "classroom.css may not contain </style: it is inlined into the page")
endif()

set(link_line "<link rel=\"stylesheet\" href=\"classroom.css\">")
set(script_line "<script src=\"classroom.js\"></script>")
foreach(marker IN ITEMS link_line script_line)
  string(FIND "${page}" "${${marker}}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "index.html lacks the line ${${marker}}")
  endif()
endforeach()
string(REPLACE "${link_line}" "<style>\n${style}</style>" page "${page}")
string(REPLACE "${script_line}" "<script>\n${script}</script>" page "${page}")

# Bytes as hexadecimal constants: no escaping rules to get wrong.
string(HEX "${page}" hex)
string(LENGTH "${page}" length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")

file(WRITE ${OUTPUT}
"// Generated at build time from src/plan/serve_assets/ by cmake/EmbedPage.cmake.\n"
"#include \"plan/classroom_page.hpp\"\n\n"
"namespace varnoke::plan {\n\n"
"namespace {\n\n"
"constexpr char PAGE[${length}] = {\n    ${bytes}\n};\n\n"
"}  // namespace\n\n"
"std::string_view classroom_page() { return std::string_view(PAGE, sizeof PAGE); }\n\n"
"}  // namespace varnoke::plan\n")
