#include "plan/requests/plan_notation.hpp"

#include <string_view>

#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr const char* PARAMETER = "plan";
constexpr const char* NOTATION_WORDS =
    "write a plan as n/ac (50/2), or each stage as n/ac/re joined by + (50/1/4+50/4/5)";

// The page's words for a problem of one plan among those typed: the plan, then the problem.
PageWords about(const std::string& plan_as_typed, const std::string& problem) {
    return {"", "\u201c" + plan_as_typed + "\u201d: " + problem};
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Reads the counts of a plan; a problem with one of them is reported with the
// whole plan as typed.
std::int64_t count_of(std::string_view text, const char* what, const std::string& plan_as_typed) {
    try {
        return read_count(text, PARAMETER, what);
    } catch (RequestFailure& failure) {
        failure.error.value = plan_as_typed;
        if (text.empty()) failure.error.problem = std::string("the ") + what + " is missing";
        failure.error.page =
            about(plan_as_typed, text.empty() ? failure.error.problem : failure.error.page.message);
        throw;
    }
}

void check_rules(const exact::SamplingPlan& plan, const std::string& plan_as_typed, exact::ModelKind kind) {
    if (const std::optional<std::string> rule = exact::broken_plan_rule(plan, kind))
        refuse(PARAMETER, plan_as_typed, *rule, about(plan_as_typed, *rule));
}

NamedPlan named(exact::SamplingPlan plan) {
    NamedPlan result;
    result.label = plan_label(plan);
    result.plan = std::move(plan);
    return result;
}

NamedPlan plan_of_one_argument(const std::string& argument, exact::ModelKind kind) {
    const std::vector<std::string_view> stage_texts = split(argument, '+');
    for (const std::string_view stage_text : stage_texts) {
        if (stage_text.empty())
            refuse(PARAMETER, argument, "a stage is empty (stages are joined by a single +)",
                   about(argument, "a stage is empty (stages are joined by a single +)"));
    }
    exact::SamplingPlan plan;
    for (const std::string_view stage_text : stage_texts) {
        const std::vector<std::string_view> parts = split(stage_text, '/');
        exact::Stage stage;
        if (parts.size() == 2 && stage_texts.size() == 1) {
            stage.n = count_of(parts[0], "sample size", argument);
            stage.ac = count_of(parts[1], "acceptance number", argument);
            stage.re = stage.ac + 1;
        } else if (parts.size() == 3) {
            stage.n = count_of(parts[0], "sample size", argument);
            stage.ac =
                parts[1] == "#" ? exact::NO_ACCEPTANCE : count_of(parts[1], "acceptance number", argument);
            stage.re = count_of(parts[2], "rejection number", argument);
        } else if (stage_texts.size() == 1) {
            refuse(PARAMETER, argument, "a plan is n/ac, or n/ac/re for each stage joined by +",
                   about(argument, NOTATION_WORDS));
        } else {
            refuse(PARAMETER, argument,
                   "stage " + std::string(stage_text) +
                       " is not n/ac/re (every stage of a plan of several "
                       "stages gives its rejection number)",
                   about(argument, "stage " + std::string(stage_text) +
                                       " is not n/ac/re (every stage of a plan of several stages gives its "
                                       "rejection number)"));
        }
        plan.stages.push_back(stage);
    }
    check_rules(plan, argument, kind);
    return named(std::move(plan));
}

// Every stage has a slash; a bare count is half of a pair N AC.
bool is_one_argument_plan(const std::string& argument) {
    return argument.find('/') != std::string::npos;
}

}  // namespace

std::vector<NamedPlan> read_plans(const std::vector<std::string>& arguments, exact::ModelKind kind) {
    std::vector<NamedPlan> plans;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (plans.size() == MAX_PLANS) {
            refuse(PARAMETER, "",
                   "at most " + std::to_string(MAX_PLANS) + " plans in one call (" +
                       std::to_string(MAX_PLANS + 1) + " or more given)",
                   {"", "at most " + std::to_string(MAX_PLANS) + " plans at once"});
        }
        if (is_one_argument_plan(arguments[i])) {
            plans.push_back(plan_of_one_argument(arguments[i], kind));
            continue;
        }
        if (i + 1 == arguments.size() || is_one_argument_plan(arguments[i + 1])) {
            refuse(
                PARAMETER, arguments[i],
                "sample size " + arguments[i] + " has no acceptance number (write N AC, N/AC or n/ac/re+...)",
                about(arguments[i],
                      "a sample size without its acceptance number: " + std::string(NOTATION_WORDS)));
        }
        const std::string typed = arguments[i] + " " + arguments[i + 1];
        exact::Stage stage;
        stage.n = count_of(arguments[i], "sample size", typed);
        stage.ac = count_of(arguments[i + 1], "acceptance number", typed);
        stage.re = stage.ac + 1;
        exact::SamplingPlan plan;
        plan.stages.push_back(stage);
        check_rules(plan, typed, kind);
        plans.push_back(named(std::move(plan)));
        ++i;
    }
    if (plans.empty())
        refuse(PARAMETER, "", "at least one plan is needed: N AC, N/AC or n/ac/re+n/ac/re...",
               {"", std::string("give a plan: ") + NOTATION_WORDS});
    return plans;
}

NamedPlan read_one_plan(const std::vector<std::string>& arguments, exact::ModelKind kind) {
    if (arguments.empty())
        refuse(PARAMETER, "", "a plan is needed: N AC, N/AC or n/ac/re+n/ac/re...",
               {"", std::string("give a plan: ") + NOTATION_WORDS});
    std::vector<NamedPlan> plans = read_plans(arguments, kind);
    if (plans.size() > 1)
        refuse(PARAMETER, "", "one plan only (" + std::to_string(plans.size()) + " given)",
               {"", "one plan only (" + std::to_string(plans.size()) + " given)"});
    return std::move(plans.front());
}

std::string plan_notation(const exact::SamplingPlan& plan) {
    std::string notation;
    for (const exact::Stage& stage : plan.stages) {
        if (!notation.empty()) notation += '+';
        const std::string ac = stage.ac == exact::NO_ACCEPTANCE ? "#" : std::to_string(stage.ac);
        notation += std::to_string(stage.n) + "/" + ac + "/" + std::to_string(stage.re);
    }
    return notation;
}

std::string plan_label(const exact::SamplingPlan& plan) {
    if (plan.stages.size() == 1) {
        return "n=" + std::to_string(plan.stages[0].n) + ", ac=" + std::to_string(plan.stages[0].ac);
    }
    return plan_notation(plan);
}

}  // namespace varnoke::plan
