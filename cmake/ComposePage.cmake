# Makes the classroom page one self-contained HTML document: the style sheet
# and the scripts, kept as files of their own in the source tree, replace the
# <link rel="stylesheet" href="..."> and <script src="..."></script> lines of
# index.html, in the order they stand there. The document is then embedded
# like every other text the program carries (EmbedFiles.cmake).
#
# cmake -DASSETS=<dir> -DOUTPUT=<file.html> -P ComposePage.cmake

file(READ ${ASSETS}/index.html page)

string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">" links "${page}")
string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" scripts "${page}")
if(NOT links OR NOT scripts)
  message(FATAL_ERROR "index.html names no style sheet or no script")
endif()

foreach(link IN LISTS links)
  string(REGEX REPLACE "^<link rel=\"stylesheet\" href=\"([^\"]+)\">$" "\\1" name "${link}")
  file(READ ${ASSETS}/${name} style)
  string(FIND "${style}" "</style" style_end)
  if(NOT style_end EQUAL -1)
    message(FATAL_ERROR "${name} may not contain </style: it is inlined into the page")
  endif()
  string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
endforeach()

foreach(tag IN LISTS scripts)
  string(REGEX REPLACE "^<script src=\"([^\"]+)\"></script>$" "\\1" name "${tag}")
  file(READ ${ASSETS}/${name} script)
  string(FIND "${script}" "</script" script_end)
  if(NOT script_end EQUAL -1)
    message(FATAL_ERROR "${name} may not contain </script: it is inlined into the page")
  endif()
  string(REPLACE "${tag}" "<script>\n${script}</script>" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
