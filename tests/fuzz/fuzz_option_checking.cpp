// Fuzz target for the companion's option checking: the input is a command
// (curve, assess, design, standard, standard-variables or serve) on its first
// line, then one option a line, "name=value" as the command line's --name
// value, a switch by its name alone (poisson, finite, scheme, m), anything
// else a plan argument.
// The command's check either refuses the request, naming one of its own
// parameters and a problem, as bad usage or (curve, assess) as beyond the
// work limit; or gives a request within every documented bound. A curve
// request cheap enough is computed: its exact levels are in order.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/domain.hpp"
#include "plan/commands/curve.hpp"
#include "plan/output/program_message.hpp"
#include "plan/requests/assess_request.hpp"
#include "plan/requests/curve_request.hpp"
#include "plan/requests/design_request.hpp"
#include "plan/requests/serve_request.hpp"
#include "plan/requests/standard_request.hpp"
#include "plan/standard/variables_lookup.hpp"
#include "plan/requests/value_text.hpp"
#include "plan/requests/variables_standard_request.hpp"
#include "plan/requests/work_limit.hpp"

namespace {

using namespace varnoke;
using namespace varnoke::plan;

constexpr std::size_t MAX_INPUT = 4096;
// Curves are computed only below this work (oc_work's units, all
// evaluations counted), so that every input is done in milliseconds.
constexpr double COMPUTED_WORK = 5'000.0;

struct Line {
    std::string command;
    std::vector<std::pair<std::string, std::string>> options;  // name, value
    std::set<std::string> switches;
    std::vector<std::string> plans;
    std::vector<std::string> typed;  // every value as typed

    std::optional<std::string> option(const std::string& name) const {
        for (const auto& [n, v] : options)
            if (n == name) return v;  // the first, as a command line with one of each
        return std::nullopt;
    }
};

Line line_of(const std::string& text) {
    Line line;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t at = text.find('\n', start);
        const std::string part = text.substr(start, at == std::string::npos ? at : at - start);
        if (first) {
            line.command = part;
            first = false;
        } else if (const std::size_t eq = part.find('='); eq != std::string::npos) {
            line.options.emplace_back(part.substr(0, eq), part.substr(eq + 1));
            line.typed.push_back(part.substr(eq + 1));
        } else if (part == "poisson" || part == "finite" || part == "scheme" || part == "m") {
            line.switches.insert(part);
        } else {
            line.plans.push_back(part);
            line.typed.push_back(part);
        }
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return line;
}

ModelInput model_of(const Line& line) {
    return ModelInput{line.option("lot"), line.switches.count("poisson") > 0};
}
RiskInput risks_of(const Line& line) {
    RiskInput risks;
    risks.aql = line.option("aql");
    risks.uql = line.option("uql");
    risks.rql = line.option("rql");
    risks.ltpd = line.option("ltpd");
    risks.yield = line.option("yield");
    risks.alpha = line.option("alpha");
    risks.beta = line.option("beta");
    return risks;
}

// A refusal names a parameter of the command and a problem; its value is
// empty, a value as typed, a pair of plan arguments, or (beyond the work
// limit) a plan in its notation; an item of a list may be named on its own.
void check_refusal(const Line& line, const RequestError& error, const std::set<std::string>& parameters) {
    FUZZ_CHECK(parameters.count(error.parameter) == 1);
    FUZZ_CHECK(!error.problem.empty());
    bool typed = error.value.empty();
    for (const std::string& v : line.typed) {
        typed = typed || v == error.value;
        // An item of a list (--at) is named on its own.
        typed = typed || ("," + v + ",").find("," + error.value + ",") != std::string::npos;
    }
    for (std::size_t i = 0; i + 1 < line.plans.size(); ++i)
        typed = typed || line.plans[i] + " " + line.plans[i + 1] == error.value;
    if (error.beyond_work_limit) {
        FUZZ_CHECK(error.parameter == "plan");
        typed = typed || !read_one_plan({error.value}).plan.stages.empty();
    }
    FUZZ_CHECK(typed);
    // On a terminal the message holds no control byte.
    for (const char c : terminal_text(command_line_message(error)))
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

void check_plans(const std::vector<NamedPlan>& plans, const exact::Model& model) {
    FUZZ_CHECK(!plans.empty() && plans.size() <= MAX_PLANS);
    for (const NamedPlan& p : plans) {
        FUZZ_CHECK(!exact::broken_plan_rule(p.plan).has_value());
        if (model.kind == exact::ModelKind::hypergeometric)
            FUZZ_CHECK(exact::lot_holds_plan(p.plan, model.lot));
    }
}

void check_risks(const RiskPoints& r) {
    FUZZ_CHECK(r.aql_percent > 0.0 && r.aql_percent < r.uql_percent && r.uql_percent < 100.0);
    FUZZ_CHECK(r.alpha > 0.0 && r.alpha < 0.5 && r.beta > 0.0 && r.beta < 0.5);
    if (r.yield) FUZZ_CHECK(*r.yield > 0.5 && *r.yield < 1.0);
}

void check_curve_line(const Line& line) {
    CurveInput input;
    input.plans = line.plans;
    input.model = model_of(line);
    input.yield = line.option("yield");
    input.at = line.option("at");
    input.lot_size = line.option("lot-size");
    input.curtailed = line.option("curtailed");
    const std::optional<std::string> pictures = line.option("pictures");
    input.pictures = pictures && pictures->size() == 1 && (*pictures)[0] >= '0' && (*pictures)[0] <= '4'
                         ? (*pictures)[0] - '0'
                         : 0;
    const Checked<CurveRequest> checked = check_curve(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        check_refusal(line, *error, {"plan", "lot", "lot-size", "yield", "at", "curtailed"});
        return;
    }
    const CurveRequest& request = std::get<CurveRequest>(checked);
    check_plans(request.plans, request.model);
    FUZZ_CHECK(request.yield_fraction >= 0.75 && request.yield_fraction <= 0.99);
    FUZZ_CHECK(request.at_percent.size() <= MAX_AT_POINTS);
    for (const double p : request.at_percent)
        FUZZ_CHECK(p >= 0.0 && std::isfinite(p) &&
                   (request.model.kind == exact::ModelKind::poisson || p <= 100.0));
    if (request.rectifying_lot) {
        FUZZ_CHECK(*request.rectifying_lot >= 1 && *request.rectifying_lot <= MAX_COUNT);
        for (const NamedPlan& p : request.plans)
            FUZZ_CHECK(exact::lot_holds_plan(p.plan, *request.rectifying_lot));
    }
    double work = 0.0;
    for (const NamedPlan& p : request.plans)
        work += exact::oc_work(p.plan, request.model).units * curve_evaluations(request, p, input.pictures);
    FUZZ_CHECK(work <= COMMAND_WORK_LIMIT);
    if (work > COMPUTED_WORK) return;
    const CurveResult result = compute_curve(request);
    for (const PlanLevels& levels : result.plans) {
        FUZZ_CHECK(levels.exact.aql <= levels.exact.iql && levels.exact.iql <= levels.exact.uql);
        FUZZ_CHECK(levels.exact.aql >= 0.0);
    }
}

void check_assess_line(const Line& line) {
    const Checked<AssessRequest> checked =
        check_assess(AssessInput{line.plans, model_of(line), risks_of(line)});
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        check_refusal(line, *error, {"plan", "lot", "aql", "uql", "rql", "ltpd", "yield", "alpha", "beta"});
        return;
    }
    const AssessRequest& request = std::get<AssessRequest>(checked);
    check_plans({request.plan}, request.model);
    check_risks(request.risks);
}

void check_design_line(const Line& line) {
    DesignInput input;
    input.model = model_of(line);
    input.risks = risks_of(line);
    input.stages = line.option("stages");
    input.lot_size = line.option("lot-size");
    input.aoql = line.option("aoql");
    input.process_average = line.option("process-average");
    const Checked<DesignRequest> checked = check_design(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        FUZZ_CHECK(!error->beyond_work_limit);
        check_refusal(line, *error,
                      {"lot", "lot-size", "aql", "uql", "rql", "ltpd", "yield", "alpha", "beta", "stages",
                       "aoql", "process-average"});
        return;
    }
    const DesignRequest& request = std::get<DesignRequest>(checked);
    if (const auto* two = std::get_if<TwoPointDesignRequest>(&request)) {
        check_risks(two->risks);
        FUZZ_CHECK(two->stages == 1 || two->stages == 2);
        return;
    }
    const LeastInspectionRequest& least = std::get<LeastInspectionRequest>(request);
    FUZZ_CHECK(least.lot >= 1 && least.lot <= MAX_COUNT);
    FUZZ_CHECK(least.process_average_percent >= 0.0 && least.process_average_percent < 100.0);
    if (least.ltpd_percent) FUZZ_CHECK(*least.ltpd_percent > least.process_average_percent);
    if (least.ltpd_percent) FUZZ_CHECK(*least.ltpd_percent < 100.0);
    if (!least.ltpd_percent) FUZZ_CHECK(least.aoql_percent > 0.0 && least.aoql_percent < 100.0);
    FUZZ_CHECK(least.beta > 0.0 && least.beta < 1.0);
    FUZZ_CHECK(least.stages == 1 || least.stages == 2);
}

void check_standard_line(const Line& line) {
    const StandardInput input{line.option("lot"),
                              line.option("level"),
                              line.option("aql"),
                              line.option("inspection"),
                              line.option("stages"),
                              line.option("yield"),
                              line.switches.count("finite") > 0,
                              line.switches.count("scheme") > 0};
    const Checked<StandardRequest> checked = check_standard(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        check_refusal(line, *error, {"lot", "level", "aql", "inspection", "stages", "yield"});
        return;
    }
    const StandardRequest& request = std::get<StandardRequest>(checked);
    FUZZ_CHECK(request.lot >= 2 && request.lot <= MAX_COUNT);
    FUZZ_CHECK(request.stages == 1 || request.stages == 2);
    FUZZ_CHECK(request.yield > 0.5 && request.yield < 1.0);
}

// standard --variables: a request of the data's tables, whose look-up finds a plan.
void check_variables_standard_line(const Line& line) {
    VariablesStandardInput input;
    input.lot = line.option("lot");
    input.level = line.option("level");
    input.aql = line.option("aql");
    input.inspection = line.option("inspection");
    input.sigma = line.option("sigma");
    input.limits = line.option("limits");
    input.edition = line.option("edition");
    input.yield = line.option("yield");
    input.m = line.switches.count("m") > 0;
    input.scheme = line.switches.count("scheme") > 0;
    const Checked<VariablesStandardRequest> checked = check_variables_standard(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        check_refusal(line, *error,
                      {"lot", "level", "aql", "inspection", "sigma", "limits", "edition", "yield"});
        return;
    }
    const VariablesStandardRequest& request = std::get<VariablesStandardRequest>(checked);
    FUZZ_CHECK(request.lot >= 2 && request.lot <= MAX_COUNT);
    FUZZ_CHECK(request.level < standard::variables_levels(request.edition).size());
    FUZZ_CHECK(request.limits == 1 || request.limits == 2);
    FUZZ_CHECK(request.limits == 1 || request.form == standard::VariablesForm::m);
    FUZZ_CHECK(request.yield > 0.5 && request.yield < 1.0);
    for (const standard::VariablesInspection i :
         {standard::VariablesInspection::normal, standard::VariablesInspection::tightened,
          standard::VariablesInspection::reduced}) {
        if (!request.scheme && i != request.inspection) continue;
        const std::optional<std::size_t> column =
            standard::variables_aql_column(request.edition, request.sigma, i, request.aql);
        FUZZ_CHECK(column.has_value());
        const std::optional<standard::VariablesStandardPlan> plan = standard::look_up_variables(
            {request.edition, request.lot, request.level, *column, i, request.sigma});
        FUZZ_CHECK(plan.has_value() && plan->n >= 2 && (plan->k || plan->m_percent));
    }
}

void check_serve_line(const Line& line) {
    const Checked<ServeRequest> checked = check_serve(ServeInput{line.option("host"), line.option("port")});
    if (const RequestError* error = std::get_if<RequestError>(&checked)) {
        check_refusal(line, *error, {"host", "port"});
        return;
    }
    const ServeRequest& request = std::get<ServeRequest>(checked);
    FUZZ_CHECK(!request.host.empty());
    FUZZ_CHECK(request.port >= 0 && request.port <= 65535);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MAX_INPUT) return -1;
    const Line line = line_of(std::string(reinterpret_cast<const char*>(data), size));
    if (line.command == "curve")
        check_curve_line(line);
    else if (line.command == "assess")
        check_assess_line(line);
    else if (line.command == "design")
        check_design_line(line);
    else if (line.command == "standard")
        check_standard_line(line);
    else if (line.command == "standard-variables")
        check_variables_standard_line(line);
    else if (line.command == "serve")
        check_serve_line(line);
    else
        return -1;  // not a command: not added to the corpus
    return 0;
}
