// The classroom page: one HTML document with its style and script inline,
// made at build time from the files in assets/.
#pragma once

#include <string_view>

namespace varnoke::plan {

std::string_view classroom_page();

}  // namespace varnoke::plan
