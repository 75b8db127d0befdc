// Descriptors 0, 1 and 2 that the caller left closed are taken by /dev/null,
// opened the wrong way round (standard input for writing, standard output and
// standard error for reading), so that no file the program opens later can
// become one of them and every use of a closed one still fails.
#pragma once

namespace varnoke::plan {

void occupy_closed_descriptors();

}  // namespace varnoke::plan
