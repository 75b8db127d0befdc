# embed_files(<output.cpp> HEADER <header> NAMESPACE <ns> FILES <name> <path> [<name> <path>...])
# adds the build step that writes <output.cpp> from the files (EmbedFiles.cmake).
function(embed_files output)
  cmake_parse_arguments(EMBED "" "HEADER;NAMESPACE" "FILES" ${ARGN})
  set(entries "")
  set(paths "")
  list(LENGTH EMBED_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET EMBED_FILES ${i} name)
    list(GET EMBED_FILES ${j} path)
    list(APPEND entries "${name}=${path}")
    list(APPEND paths ${path})
  endforeach()
  string(REPLACE ";" "|" entries_argument "${entries}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DHEADER=${EMBED_HEADER} -DNAMESPACE=${EMBED_NAMESPACE}
            "-DENTRIES=${entries_argument}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${paths} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${EMBED_NAMESPACE}: ${paths}"
    VERBATIM)
endfunction()
