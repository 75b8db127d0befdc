// A JSON document on the output, as every --json prints it: indented by two,
// with a line end.
#pragma once

#include <nlohmann/json.hpp>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

inline void write_document(TextOutput& out, const nlohmann::ordered_json& document) {
    out.put(document.dump(2));
    out.put('\n');
}

}  // namespace varnoke::plan
