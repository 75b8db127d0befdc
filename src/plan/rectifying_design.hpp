// The design command's plans of least inspection: for lots of N units and a
// process average, the single or double plan of least average total
// inspection that meets an LTPD (--ltpd P --beta B) or an AOQL (--aoql A).
// N comes from --lot N (the hypergeometric model) or from --lot-size N (the
// binomial model, or the Poisson one with --poisson): rectifying inspection
// needs the lot size under every model.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "numerics/exact/attributes/search/least_ati_design.hpp"
#include "plan/population_model.hpp"
#include "plan/request_error.hpp"
#include "plan/text_output.hpp"

namespace varnoke::plan {

constexpr double INSPECTION_DEFAULT_BETA = 0.10;

struct InspectionDesignInput {
    ModelInput model;
    std::optional<std::string> lot_size;         // --lot-size N
    std::optional<std::string> ltpd;             // percent
    std::optional<std::string> aoql;             // percent
    std::optional<std::string> beta;             // with --ltpd
    std::optional<std::string> process_average;  // percent, required
    std::optional<std::string> stages;           // "1" or "2"
};

// Whether the design options ask for a plan of least inspection.
bool asks_least_inspection(const InspectionDesignInput& input);

// The lot size of rectifying inspection: --lot N or --lot-size N (not both),
// or nothing; refuse() when both are given, when --lot-size is not a count
// of at least 1 or comes with a plan larger than it.
std::optional<std::int64_t> read_rectifying_lot(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                const std::vector<NamedPlan>& plans);

struct InspectionDesignQuery {
    exact::Model model;
    std::int64_t lot = 0;
    double process_average_percent = 0.0;
    std::optional<double> ltpd_percent;  // else an AOQL design
    double beta = INSPECTION_DEFAULT_BETA;
    double aoql_percent = 0.0;
    std::size_t stages = 1;
};

Checked<InspectionDesignQuery> check_inspection_design(const InspectionDesignInput& input);

struct InspectionDesignResult {
    exact::InspectionDesign design;
    std::string label;  // the plan as plan_label() writes it
};

InspectionDesignResult design_least_inspection(const InspectionDesignQuery& query);

nlohmann::ordered_json inspection_design_document(const InspectionDesignQuery& query,
                                                  const InspectionDesignResult& result);
void write_inspection_design_text(const InspectionDesignQuery& query, const InspectionDesignResult& result,
                                  TextOutput& out);

}  // namespace varnoke::plan
