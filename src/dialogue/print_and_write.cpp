#include "dialogue/print_and_write.hpp"

#include <cstdarg>
#include <cstdio>

namespace varnoke {

void print_and_write(Console& console, Report& report, const char* console_lead, const char* report_lead,
                     const char* format, ...) {
    // Formatting once rather than once per stream halves the cost of the
    // numbers, which is most of what a batch run spends outside the numerics.
    char text[256];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    console.print(console_lead);
    console.print(text);
    if (report.is_open()) {
        report.write(report_lead);
        report.write(text);
    }
}

}  // namespace varnoke
