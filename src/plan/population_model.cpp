#include "plan/population_model.hpp"

#include <limits>

#include "plan/request_error.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

exact::Model read_model(const ModelInput& input, const std::vector<NamedPlan>& plans) {
    exact::Model model;
    if (!input.lot) {
        if (input.poisson) model.kind = exact::ModelKind::poisson;
        return model;
    }
    if (input.poisson) refuse("lot", *input.lot, "--lot and --poisson exclude each other");
    model.kind = exact::ModelKind::hypergeometric;
    model.lot = read_count(*input.lot, "lot", "lot size");
    if (model.lot < 1) refuse("lot", *input.lot, "the lot size must be at least 1");
    for (const NamedPlan& plan : plans) {
        const std::int64_t total = exact::cumulative_sample_size(plan.plan);
        if (total > model.lot) {
            refuse("lot", *input.lot,
                   "plan " + plan.label + " takes " + std::to_string(total) + " units, more than the lot");
        }
    }
    return model;
}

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

double quality_scale_limit(const exact::Model& model) {
    return model.kind == exact::ModelKind::poisson ? std::numeric_limits<double>::infinity() : 100.0;
}

Evaluation evaluate(const exact::SamplingPlan& plan, const exact::Model& model, double percent) {
    Evaluation e;
    e.percent = percent;
    if (model.kind == exact::ModelKind::hypergeometric) {
        e.defectives = exact::defectives_in_lot(percent / 100.0, model.lot);
        e.point = exact::operating_point_in_lot(plan, model.lot, *e.defectives);
    } else {
        e.point = exact::operating_point(plan, model.kind, percent / 100.0);
    }
    return e;
}

}  // namespace varnoke::plan
