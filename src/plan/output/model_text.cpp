#include "plan/output/model_text.hpp"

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

}  // namespace varnoke::plan
