#include "plan/output/level_text.hpp"

#include <cstdio>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

std::string varnoke_note(double exact_percent, double printed_by_varnoke) {
    char exact_text[64];
    char varnoke_text[64];
    std::snprintf(exact_text, sizeof exact_text, "%.3f", exact_percent);
    std::snprintf(varnoke_text, sizeof varnoke_text, "%.3f", printed_by_varnoke);
    if (std::string(exact_text) == varnoke_text) return "";
    return std::string("(varnoke prints ") + varnoke_text + ")";
}

std::string level_text(double exact_percent, const std::optional<double>& varnoke_percent,
                       const exact::Model& model, const char* unit) {
    std::string text = percent_text(exact_percent) + unit;
    if (model.kind == exact::ModelKind::hypergeometric) {
        text += " (D=" + std::to_string(exact::defectives_in_lot(exact_percent / 100.0, model.lot)) + ")";
    }
    if (varnoke_percent) {
        const std::string note = varnoke_note(exact_percent, *varnoke_percent);
        if (!note.empty()) text += " " + note;
    }
    return text;
}

}  // namespace varnoke::plan
