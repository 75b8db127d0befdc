#include "plan/serve/api_command.hpp"

namespace varnoke::plan {

PictureLayout read_layout(const Query& query) {
    const std::string* layout = value_of(query, "layout");
    if (layout == nullptr || *layout == "wide") return PictureLayout::wide;
    if (*layout == "narrow") return PictureLayout::narrow;
    refuse("layout", *layout, "wide or narrow", {"", "wide or narrow"});
}

}  // namespace varnoke::plan
