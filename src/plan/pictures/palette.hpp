// The line style of each plan in every picture (OC, AOQ, ATI, ASN), so that a
// plan looks the same in all of them, on the command line and on the
// classroom page, and the one font of the pictures.
#pragma once

#include <cstddef>

#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

inline constexpr const char* PICTURE_FONT = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

struct CurveStyle {
    const char* colour;
    const char* dashes;  // stroke-dasharray, "none" for a solid line
};

// Colours that stay distinct for the common colour-vision deficiencies, each
// with a dash pattern of its own for grey print: one style per plan, as many
// as the most plans of one call.
inline constexpr CurveStyle CURVE_STYLES[] = {
    {"#0072B2", "none"}, {"#D55E00", "10,4"},    {"#009E73", "3,3"},          {"#CC79A7", "10,3,3,3"},
    {"#E69F00", "16,5"}, {"#56B4E9", "6,3,1,3"}, {"#000000", "10,3,3,3,3,3"}, {"#882255", "2,6"},
};
inline constexpr std::size_t CURVE_STYLE_COUNT = sizeof CURVE_STYLES / sizeof CURVE_STYLES[0];
static_assert(CURVE_STYLE_COUNT >= MAX_PLANS, "every plan needs a line style of its own");

// The style of the plan at `plan_index` in its request: a plan keeps its
// style in every picture of the request.
inline const CurveStyle& style_of(std::size_t plan_index) {
    return CURVE_STYLES[plan_index % CURVE_STYLE_COUNT];
}

}  // namespace varnoke::plan
