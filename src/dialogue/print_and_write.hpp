// Lines that both the console and the report show. Printing puts a line on
// the console, writing puts it into the report (when there is one); the two
// copies differ only in the line ends or tab they start with.
#pragma once

#include "dialogue/console.hpp"
#include "dialogue/report.hpp"

namespace varnoke {

// Formats the text once and puts it on the console after `console_lead` and
// into the report after `report_lead`. Texts longer than a screen line are
// not expected; a longer one is cut at 255 characters.
void print_and_write(Console& console, Report& report, const char* console_lead, const char* report_lead,
                     const char* format, ...) __attribute__((format(printf, 5, 6)));

}  // namespace varnoke
