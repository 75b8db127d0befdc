#include "plan/cli/usage.hpp"

#include "plan/output/exit_status.hpp"
#include "plan/output/program_message.hpp"

namespace varnoke::plan {

int usage_error(std::FILE* err, const std::string& message) {
    print_message(err, "%s (try --help)", message.c_str());
    return EXIT_USAGE;
}

int usage_error(std::FILE* err, const RequestError& error) {
    return usage_error(err, command_line_message(error));
}

int request_refused(std::FILE* err, const RequestError& error) {
    if (!error.beyond_work_limit) return usage_error(err, error);
    print_message(err, "%s", command_line_message(error).c_str());
    return EXIT_FAILED;
}

void print_notes(std::FILE* err, const NumericsNotes& notes) {
    for (const std::string& note : notes)
        print_message(err, "%s", note.c_str());
}

void print_advice(std::FILE* err, const std::optional<PercentAdvice>& advice) {
    if (advice) print_message(err, "%s", advice->command_line.c_str());
}

}  // namespace varnoke::plan
