#include "plan/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <optional>
#include <stdexcept>

#ifndef VARNOKE_VERSION
#error "VARNOKE_VERSION must be defined by the build"
#endif

namespace varnoke::plan {

namespace {

constexpr const char* PROGRAM = "varnoke-plan";
constexpr double DEFAULT_YIELD = 0.95;
// The yield fractions the main program accepts for its levels.
constexpr double CURVE_YIELD_MIN = 0.75;
constexpr double CURVE_YIELD_MAX = 0.99;

// A value that parses but makes no sense; reported like a parse error.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string text_of(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::vector<Plan> plans_from(const std::vector<std::int32_t>& numbers) {
    if (numbers.empty()) throw UsageError("curve needs at least one plan: N AC");
    if (numbers.size() % 2 != 0) {
        throw UsageError("plans come in pairs N AC; the last sample size has no accept number");
    }
    std::vector<Plan> plans;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        const Plan plan{numbers[i], numbers[i + 1]};
        if (plan.n < 1 || plan.n > MAX_SAMPLE_SIZE) {
            throw UsageError("sample size " + std::to_string(plan.n) + " is outside 1 ... " +
                             std::to_string(MAX_SAMPLE_SIZE));
        }
        if (plan.ac < 0 || plan.ac > plan.n - 1) {
            throw UsageError("accept number " + std::to_string(plan.ac) + " of sample size " +
                             std::to_string(plan.n) + " is outside 0 ... " + std::to_string(plan.n - 1));
        }
        plans.push_back(plan);
    }
    return plans;
}

void check_curve(const CurveOptions& curve) {
    if (!(curve.yield_fraction >= CURVE_YIELD_MIN && curve.yield_fraction <= CURVE_YIELD_MAX)) {
        throw UsageError("--yield " + text_of(curve.yield_fraction) + " is outside 0.75 ... 0.99");
    }
}

// Risks and the yield are open intervals: a risk of 0 needs an infinite
// sample, and one of 0.5 or more is no protection.
void check_design(const DesignOptions& design) {
    const auto percent_ok = [](double p) { return p > 0.0 && p < 100.0; };
    const auto risk_ok = [](double r) { return r > 0.0 && r < 0.5; };
    if (!percent_ok(design.aql_percent)) {
        throw UsageError("--aql " + text_of(design.aql_percent) + " is outside (0, 100) percent");
    }
    if (!percent_ok(design.uql_percent)) {
        throw UsageError("--uql " + text_of(design.uql_percent) + " is outside (0, 100) percent");
    }
    if (!(design.aql_percent < design.uql_percent)) {
        throw UsageError("--aql " + text_of(design.aql_percent) + " must be below --uql " +
                         text_of(design.uql_percent));
    }
    if (!risk_ok(design.alpha)) throw UsageError("--alpha " + text_of(design.alpha) + " is outside (0, 0.5)");
    if (!risk_ok(design.beta)) throw UsageError("--beta " + text_of(design.beta) + " is outside (0, 0.5)");
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    CommandLine result;

    CLI::App app{
        "OC curves of single-stage binomial sampling plans, and the smallest plan that meets a "
        "producer's and a consumer's risk point.",
        PROGRAM};
    app.set_version_flag("--version", std::string(PROGRAM) + " " + VARNOKE_VERSION);
    app.require_subcommand(0, 1);

    CLI::App* curve = app.add_subcommand("curve", "Quality levels and OC curve of one or more plans");
    std::vector<std::int32_t> plan_numbers;
    curve->add_option("plans", plan_numbers, "Sample size and accept number of each plan")->type_name("N AC");
    curve
        ->add_option("--yield", result.curve.yield_fraction,
                     "Yield/rejection fraction of the AQL and UQL, 0.75 ... 0.99")
        ->default_val(DEFAULT_YIELD);
    curve->add_option("--svg", result.curve.svg_file, "Also draw the curves as an SVG picture into FILE")
        ->type_name("FILE");
    curve->add_flag("--csv", result.curve.csv, "Print the OC table as CSV");

    CLI::App* design = app.add_subcommand("design", "Smallest plan that meets two risk points");
    design->add_option("--aql", result.design.aql_percent, "Producer's point P1, in percent nonconforming")
        ->required();
    design->add_option("--uql", result.design.uql_percent, "Consumer's point P2, in percent nonconforming")
        ->required();
    std::optional<double> yield;
    std::optional<double> alpha;
    std::optional<double> beta;
    CLI::Option* yield_option = design->add_option(
        "--yield", yield, "Acceptance at P1 and rejection at P2 of at least Y (default 0.95)");
    CLI::Option* alpha_option =
        design->add_option("--alpha", alpha, "Producer's risk A: acceptance at P1 of at least 1 - A");
    CLI::Option* beta_option =
        design->add_option("--beta", beta, "Consumer's risk B: acceptance at P2 of at most B");
    yield_option->excludes(alpha_option)->excludes(beta_option);

    try {
        app.parse(argc, argv);
        if (!curve->parsed() && !design->parsed()) {
            throw UsageError("a command is required: curve or design");
        }
        if (curve->parsed()) {
            result.curve.plans = plans_from(plan_numbers);
            check_curve(result.curve);
            result.command = CommandLine::Command::curve;
        } else {
            const double risk = 1.0 - yield.value_or(DEFAULT_YIELD);
            result.design.alpha = alpha.value_or(risk);
            result.design.beta = beta.value_or(risk);
            if (yield && !(*yield > 0.5 && *yield < 1.0)) {
                throw UsageError("--yield " + text_of(*yield) + " is outside (0.5, 1)");
            }
            check_design(result.design);
            result.command = CommandLine::Command::design;
        }
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), out);
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), out);
    } catch (const CLI::CallForVersion& e) {
        std::fprintf(out, "%s\n", e.what());
    } catch (const CLI::ParseError& e) {
        std::fprintf(err, "%s: %s (try --help)\n", PROGRAM, e.what());
        result.exit_status = EXIT_USAGE;
    } catch (const UsageError& e) {
        std::fprintf(err, "%s: %s (try --help)\n", PROGRAM, e.what());
        result.exit_status = EXIT_USAGE;
    }
    return result;
}

}  // namespace varnoke::plan
