#include "plan/requests/model.hpp"

#include <limits>

#include "numerics/exact/domain.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

static_assert(MAX_COUNT <= exact::MAX_LOT, "every lot a request can name is within the exact numerics");

std::int64_t read_lot_size(const std::string& text, const std::string& parameter) {
    const std::int64_t lot = read_count(text, parameter, "lot size");
    if (lot < 1)
        refuse(parameter, text, "the lot size must be at least 1", {"", "the lot size must be at least 1"});
    return lot;
}

void refuse_plans_beyond_lot(std::int64_t lot, const std::vector<NamedPlan>& plans,
                             const std::string& parameter, const std::string& typed) {
    for (const NamedPlan& plan : plans) {
        if (!exact::lot_holds_plan(plan.plan, lot)) {
            refuse(parameter, typed,
                   "plan " + plan.label + " takes " +
                       std::to_string(exact::cumulative_sample_size(plan.plan)) + " units, more than the lot",
                   {"", "the plan " + plan.label + " takes " +
                            std::to_string(exact::cumulative_sample_size(plan.plan)) +
                            " units, more than a lot of " + std::to_string(lot)});
        }
    }
}

exact::Model read_model(const ModelInput& input, const std::vector<NamedPlan>& plans) {
    exact::Model model;
    if (!input.lot) {
        if (input.poisson) model.kind = exact::ModelKind::poisson;
        return model;
    }
    if (input.poisson)
        refuse("lot", *input.lot, "--lot and --poisson exclude each other",
               {"", "a lot of N units and the Poisson model exclude each other: choose one model"});
    model.kind = exact::ModelKind::hypergeometric;
    model.lot = read_lot_size(*input.lot, "lot");
    refuse_plans_beyond_lot(model.lot, plans, "lot", *input.lot);
    return model;
}

std::optional<std::int64_t> read_rectifying_lot(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                const std::vector<NamedPlan>& plans) {
    if (lot_size && model.lot)
        refuse("lot-size", *lot_size, "--lot and --lot-size exclude each other",
               {"",
                "the model's lot of N units is the lot size already: leave this empty, or choose the "
                "binomial or the Poisson model"});
    if (!lot_size) {
        if (!model.lot) return std::nullopt;
        return read_model(model, plans).lot;
    }
    const std::int64_t lot = read_lot_size(*lot_size, "lot-size");
    refuse_plans_beyond_lot(lot, plans, "lot-size", *lot_size);
    return lot;
}

double quality_scale_limit(const exact::Model& model) {
    return model.kind == exact::ModelKind::poisson ? std::numeric_limits<double>::infinity() : 100.0;
}

}  // namespace varnoke::plan
