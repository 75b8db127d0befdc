# Makes the classroom page one self-contained HTML document: the style sheet
# and the script, kept as files of their own in the source tree, replace the
# <link> and <script src> lines of index.html. The document is then embedded
# like every other text the program carries (EmbedFiles.cmake).
#
# cmake -DASSETS=<dir> -DOUTPUT=<file.html> -P ComposePage.cmake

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
file(WRITE ${OUTPUT} "${page}")
