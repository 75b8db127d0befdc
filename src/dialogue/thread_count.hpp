// How many threads a batch run asks the system for, the program's own
// included (all of them read, evaluate and write): by default one per
// processor the process may run on (its CPU affinity, which taskset, cgroups
// and container limits narrow), or the number in the environment variable
// VARNOKE_THREADS. The system may make fewer (worker_threads.hpp).
//
// VARNOKE_THREADS holds a decimal number, optionally surrounded by blanks:
//   1                       sequential: the plans are evaluated on the
//                           program's own thread, no thread is started;
//   2 .. THREAD_COUNT_MAX   that many threads: the program's and one fewer
//                           started ones;
//   larger numbers          THREAD_COUNT_MAX (however many digits);
//   unset, empty, 0, a negative number or anything that is not a number
//                           the affinity count, as when it is unset.
// A bad value is not an error: the output does not depend on the number of
// threads, only the time does.
#pragma once

namespace varnoke::dialogue {

inline constexpr unsigned THREAD_COUNT_MAX = 256;

// The number of processors in the process's CPU affinity mask, at least 1.
unsigned affinity_processor_count();

// The thread count for the variable's value (nullptr when unset) on a
// process that may run on `processors` processors.
unsigned thread_count_for(const char* variable, unsigned processors);

// thread_count_for(getenv("VARNOKE_THREADS"), affinity_processor_count()).
unsigned batch_thread_count();

}  // namespace varnoke::dialogue
