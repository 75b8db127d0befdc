# Runs PROGRAM on the batch input file INPUT in a fresh WORK_DIR, answering the
# two start-up questions on standard input (batch mode, then the file's base
# name), and fails unless the run ends with status 0 and the report it writes
# is identical to EXPECTED.
get_filename_component(base ${INPUT} NAME_WE)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${INPUT} DESTINATION ${WORK_DIR})
file(WRITE ${WORK_DIR}/stdin.txt "B\n${base}\n")

execute_process(COMMAND ${PROGRAM}
                WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE ${WORK_DIR}/stdin.txt
                OUTPUT_FILE ${WORK_DIR}/console.txt
                RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${base}.inp: the program ended with status ${status}")
endif()

set(report ${WORK_DIR}/${base}.out)
if(NOT EXISTS ${report})
  message(FATAL_ERROR "${base}.inp: the program wrote no ${base}.out")
endif()
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${base}.inp: no committed report ${EXPECTED}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${report}
                RESULT_VARIABLE differs)
if(differs)
  # The differing lines, as context for the failure.
  execute_process(COMMAND diff -u ${EXPECTED} ${report})
  message(FATAL_ERROR "${base}.inp: the report differs from ${EXPECTED}")
endif()
