#include "plan/requests/stages.hpp"

#include <algorithm>

#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

int read_stages(const std::optional<std::string>& text, std::initializer_list<int> allowed, int otherwise) {
    if (!text) return otherwise;
    const std::int64_t stages = read_count(*text, "stages", "the number of stages");
    if (std::find(allowed.begin(), allowed.end(), stages) != allowed.end()) return static_cast<int>(stages);
    std::string list;
    for (const int s : allowed) {
        if (!list.empty()) list += s == *(allowed.end() - 1) ? " or " : ", ";
        list += std::to_string(s);
    }
    refuse("stages", *text, "the number of stages must be " + list, {"", "choose " + list + " stages"});
}

}  // namespace varnoke::plan
