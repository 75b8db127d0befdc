#include "plan/output/program_message.hpp"

#include <cstdarg>

namespace varnoke::plan {

void print_message(std::FILE* err, const char* format, ...) {
    std::fprintf(err, "%s: ", PROGRAM_NAME);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(err, format, arguments);
    va_end(arguments);
    std::fputc('\n', err);
}

}  // namespace varnoke::plan
