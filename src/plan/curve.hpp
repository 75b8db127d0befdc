// The curve command without its command line: the request as typed, its
// check, the levels and rows it computes, and the JSON document, the text and
// the CSV it gives. Rows are computed one at a time as they are written, so
// that memory does not depend on the table's length.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan_levels.hpp"
#include "plan/percent_axis.hpp"
#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/plan_notation.hpp"
#include "plan/population_model.hpp"
#include "plan/request_error.hpp"
#include "plan/text_output.hpp"
#include "plan/varnoke_levels.hpp"

namespace varnoke::plan {

constexpr double CURVE_DEFAULT_YIELD = fixed_effort::DEFAULT_YIELD_FRACTION;
constexpr std::size_t MAX_AT_POINTS = 1000;  // --at: the most percentages in one list

struct CurveInput {
    std::vector<std::string> plans;
    ModelInput model;
    std::optional<std::string> yield;     // 0.75 ... 0.99, as varnoke
    std::optional<std::string> at;        // "P,P,...": the OC at these percents instead of the grid
    std::optional<std::string> lot_size;  // --lot-size N: rectifying inspection under binomial or Poisson
};

struct CurveRequest {
    std::vector<NamedPlan> plans;
    exact::Model model;
    double yield_fraction = CURVE_DEFAULT_YIELD;
    std::vector<double> at_percent;  // empty: the automatic grid and the level rows
    // The lot size of rectifying inspection (--lot or --lot-size): AOQ, ATI
    // and the AOQL are given only with it.
    std::optional<std::int64_t> rectifying_lot;
};

Checked<CurveRequest> check_curve(const CurveInput& input);

struct PlanLevels {
    QualityLevels exact;
    std::optional<QualityLevels> varnoke;  // single binomial plans within varnoke's counts
};

struct CurveLevels {
    std::vector<PlanLevels> plans;  // in the request's order
    PercentAxis axis;               // from 0 to a little past the largest UQL
};

// The levels of every plan; what varnoke's numerics print on the way goes to `notes`.
CurveLevels curve_levels(const CurveRequest& request, NumericsNotes& notes);

struct CurveRow {
    double percent = 0.0;
    std::string level;  // "UQL of n=50, ac=2" on a level row, else empty
};

// The rows of the table in order: with --at the listed percents as given;
// otherwise a grid of four rows per tick of the axis, with one row at each
// level of each plan after the grid rows of lower or equal percent.
void for_each_row(const CurveRequest& request, const CurveLevels& levels,
                  const std::function<void(const CurveRow&)>& visit);

// The JSON document of `curve --json`.
nlohmann::ordered_json curve_document(const CurveRequest& request, NumericsNotes& notes);
nlohmann::ordered_json curve_document(const CurveRequest& request, const CurveLevels& levels);

void write_curve_text(const CurveRequest& request, const CurveLevels& levels, TextOutput& out);
void write_curve_csv(const CurveRequest& request, const CurveLevels& levels, TextOutput& out);

// The parts of the JSON shapes that other commands share.
nlohmann::ordered_json stages_json(const exact::SamplingPlan& plan);
nlohmann::ordered_json levels_json(const QualityLevels& levels);
nlohmann::ordered_json point_json(const exact::SamplingPlan& plan, const Evaluation& evaluation);
void add_model_json(nlohmann::ordered_json& document, const exact::Model& model);

// "(varnoke prints 0.074)" where varnoke's three decimals differ from the
// exact level's, else empty.
std::string varnoke_note(double exact, double printed_by_varnoke);

}  // namespace varnoke::plan
