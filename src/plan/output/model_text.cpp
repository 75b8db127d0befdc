#include "plan/output/model_text.hpp"

#include <cmath>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

const char* model_name(const exact::Model& model) {
    switch (model.kind) {
        case exact::ModelKind::binomial:
            return "binomial";
        case exact::ModelKind::hypergeometric:
            return "hypergeometric";
        case exact::ModelKind::poisson:
            return "poisson";
    }
    return "binomial";
}

std::string model_description(const exact::Model& model) {
    switch (model.kind) {
        case exact::ModelKind::binomial:
            return "Model: binomial (an infinite population, or sampling with replacement)";
        case exact::ModelKind::hypergeometric:
            return "Model: hypergeometric, a lot of N = " + std::to_string(model.lot) +
                   " units sampled without replacement; a percent stands for D = percent * N / 100 "
                   "nonconforming units, rounded to a whole D";
        case exact::ModelKind::poisson:
            return "Model: Poisson (percent = nonconformities per 100 units)";
    }
    return "";
}

const char* quality_unit(const exact::Model& model) {
    return model.kind == exact::ModelKind::poisson ? "nonconformities per 100 units"
                                                   : "percent nonconforming";
}

const char* quality_suffix(const exact::Model& model) {
    return model.kind == exact::ModelKind::poisson ? " per 100 units" : " %";
}

std::string quality_text(double percent, const exact::Model& model) {
    std::string text = percent_text(percent) + quality_suffix(model);
    if (model.kind != exact::ModelKind::hypergeometric) return text;
    const std::int64_t d = exact::defectives_in_lot(percent / 100.0, model.lot);
    const double used = 100.0 * static_cast<double>(d) / static_cast<double>(model.lot);
    text += " (in the lot of " + std::to_string(model.lot) + ": D = " + std::to_string(d);
    if (percent_text(used) != percent_text(percent)) text += ", that is " + percent_text(used) + " %";
    return text + ")";
}

}  // namespace varnoke::plan
