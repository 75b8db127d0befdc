# Number formatting, buffered output and the ordered pipeline of batch runs,
# as a library of its own until the dialogue links it.
find_package(Threads REQUIRED)
add_library(varnoke_output STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fixed_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_count.cpp)
target_include_directories(varnoke_output PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(varnoke_output PUBLIC Threads::Threads)
