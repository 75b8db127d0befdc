#include "plan/population_model.hpp"

#include <limits>

#include "plan/request_error.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

Model read_model(const ModelInput& input, const std::vector<NamedPlan>& plans) {
    Model model;
    if (!input.lot) {
        if (input.poisson) model.kind = ModelKind::poisson;
        return model;
    }
    if (input.poisson) refuse("lot", *input.lot, "--lot and --poisson exclude each other");
    model.kind = ModelKind::hypergeometric;
    model.lot = read_count(*input.lot, "lot", "lot size");
    if (model.lot < 1) refuse("lot", *input.lot, "the lot size must be at least 1");
    for (const NamedPlan& plan : plans) {
        const std::int64_t total = cumulative_sample_size(plan.plan);
        if (total > model.lot) {
            refuse("lot", *input.lot,
                   "plan " + plan.label + " takes " + std::to_string(total) + " units, more than the lot");
        }
    }
    return model;
}

const char* model_name(const Model& model) {
    switch (model.kind) {
        case ModelKind::binomial:
            return "binomial";
        case ModelKind::hypergeometric:
            return "hypergeometric";
        case ModelKind::poisson:
            return "poisson";
    }
    return "binomial";
}

std::string model_description(const Model& model) {
    switch (model.kind) {
        case ModelKind::binomial:
            return "Model: binomial (an infinite population, or sampling with replacement)";
        case ModelKind::hypergeometric:
            return "Model: hypergeometric, a lot of N = " + std::to_string(model.lot) +
                   " units sampled without replacement; a percent stands for D = percent * N / 100 "
                   "nonconforming units, rounded to a whole D";
        case ModelKind::poisson:
            return "Model: Poisson (percent = nonconformities per 100 units)";
    }
    return "";
}

double quality_scale_limit(const Model& model) {
    return model.kind == ModelKind::poisson ? std::numeric_limits<double>::infinity() : 100.0;
}

Evaluation evaluate(const SamplingPlan& plan, const Model& model, double percent) {
    Evaluation e;
    e.percent = percent;
    if (model.kind == ModelKind::hypergeometric) {
        e.defectives = defectives_in_lot(percent / 100.0, model.lot);
        e.point = operating_point_in_lot(plan, model.lot, *e.defectives);
    } else {
        e.point = operating_point(plan, model.kind, percent / 100.0);
    }
    return e;
}

}  // namespace varnoke::plan
