#include "dialogue/print_and_write.hpp"

#include <cstdarg>
#include <cstdio>

namespace varnoke {

void print_and_write(RunState& state, const char* console_lead, const char* report_lead, const char* format,
                     ...) {
    // Formatting once rather than once per stream halves the cost of the
    // numbers, which is most of what a batch run spends outside the numerics.
    char text[256];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    std::fputs(console_lead, state.console_out);
    std::fputs(text, state.console_out);
    if (state.report_file != nullptr) {
        std::fputs(report_lead, state.report_file);
        std::fputs(text, state.report_file);
    }
}

}  // namespace varnoke
