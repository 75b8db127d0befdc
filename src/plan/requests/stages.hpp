// The number of stages a request asks for (--stages).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace varnoke::plan {

// `text` as a number of stages among `allowed`; `otherwise` when not given;
// refuse() for anything else, naming what is allowed.
int read_stages(const std::optional<std::string>& text, std::initializer_list<int> allowed,
                int otherwise = 1);

}  // namespace varnoke::plan
