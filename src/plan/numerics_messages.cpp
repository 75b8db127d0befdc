#include "plan/numerics_messages.hpp"

namespace varnoke::plan {

void NumericsMessages::pass_on(const NumericsStatus& status, const std::string& context) {
    for_each_message(status, [&](const char* text) {
        std::fprintf(err_, "varnoke-plan: %s: %s\n", context.c_str(), text);
    });
}

}  // namespace varnoke::plan
