// The bayes subcommand on the command line: bayes plan, infer, lot and
// assess, each with the prior options, --aql and --rql, its own numbers,
// and --json, --csv or --svg FILE.
#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "plan/cli/picture_file.hpp"
#include "plan/cli/subcommand.hpp"
#include "plan/cli/usage.hpp"
#include "plan/commands/bayes.hpp"
#include "plan/output/bayes_json.hpp"
#include "plan/output/bayes_text.hpp"
#include "plan/output/exit_status.hpp"
#include "plan/output/json_document.hpp"
#include "plan/output/program_message.hpp"
#include "plan/pictures/bayes_pictures.hpp"

namespace varnoke::plan {

namespace {

struct BayesLine {
    BayesPriorInput prior;
    BayesSampleInput sample;
    std::vector<std::string> plan;
    std::optional<std::string> bf, max_n, max_c, level, lot;
    std::optional<std::string> svg;
    bool csv = false;
    bool json = false;
};

// Check, compute, write: the one path of the four subcommands.
template <class Request, class Result>
int run(const BayesLine& line, const Checked<Request>& checked, TextOutput& out, std::FILE* err,
        Result (*compute)(const Request&), nlohmann::ordered_json (*document)(const Request&, const Result&),
        void (*text)(const Request&, const Result&, TextOutput&),
        void (*csv)(const Request&, const Result&, TextOutput&),
        void (*picture)(TextOutput&, const Request&, const Result&, PictureLayout),
        const std::function<std::optional<exact::SearchStatus>(const Result&)>& refusal) {
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return usage_error(err, *error);
    if (line.svg && line.svg->empty()) return usage_error(err, RequestError{"svg", "", "the value is empty"});
    const Request& request = std::get<Request>(checked);
    print_advice(err, request.advice);
    const Result result = compute(request);
    if (const std::optional<exact::SearchStatus> status = refusal(result)) {
        print_message(err, "%s", exact::search_refusal(*status));
        return EXIT_FAILED;
    }
    if (line.json) {
        write_document(out, document(request, result));
    } else if (line.csv) {
        csv(request, result, out);
    } else {
        text(request, result, out);
    }
    if (!line.svg) return EXIT_OK;
    return write_picture_file(*line.svg, err,
                              [&](TextOutput& o) { picture(o, request, result, PictureLayout::wide); });
}

template <class Result>
std::optional<exact::SearchStatus> never(const Result&) {
    return std::nullopt;
}

void add_prior_options(CLI::App& command, BayesLine& line) {
    BayesPriorInput& p = line.prior;
    command.add_option("--aql", p.aql, "The AQL, in percent (required)")->type_name("P");
    command.add_option("--rql", p.rql, "The RQL, in percent (required; above the AQL)")->type_name("P");
    command
        .add_option("--prior", p.prior,
                    "The prior on p: impartial (default: median at the RQL, mode at --mode), uniform, "
                    "history (--history D/M) or beta (--a A --b B)")
        ->type_name("KIND");
    command.add_option("--history", p.history, "D nonconforming in M units inspected before")
        ->type_name("D/M");
    command.add_option("--a", p.a, "The prior's a (beta), or the base prior's a of a history (1)")
        ->type_name("A");
    command.add_option("--b", p.b, "The prior's b (beta), or the base prior's b of a history (1)")
        ->type_name("B");
    command.add_option("--mode", p.mode, "The impartial prior's mode, in percent (the AQL)")->type_name("M");
}

void add_sample_options(CLI::App& command, BayesLine& line) {
    command.add_option("--n", line.sample.n, "The sample size (required)")->type_name("N");
    command.add_option("--d", line.sample.d, "The nonconforming units found in it (required)")
        ->type_name("D");
}

void add_output_options(CLI::App& command, BayesLine& line, const char* csv_table, const char* picture) {
    CLI::Option* csv = command.add_flag("--csv", line.csv, csv_table);
    CLI::Option* json = command.add_flag("--json", line.json, "Print one JSON document");
    csv->excludes(json);
    command.add_option("--svg", line.svg, picture)->type_name("FILE");
}

}  // namespace

Subcommand register_bayes(CLI::App& app) {
    auto line = std::make_shared<BayesLine>();
    CLI::App* bayes = app.add_subcommand(
        "bayes", "Bayesian acceptance sampling: a beta prior on the process's fraction nonconforming");
    bayes->require_subcommand(1);

    CLI::App* plan = bayes->add_subcommand(
        "plan", "For each acceptance number, the smallest sample that gives a Bayes factor for p < RQL");
    add_prior_options(*plan, *line);
    plan->add_option("--bf", line->bf, "The Bayes factor to reach (30)")->type_name("K");
    plan->add_option("--max-n", line->max_n, "The largest sample searched (1000)")->type_name("N");
    plan->add_option("--max-c", line->max_c, "The largest acceptance number listed (10)")->type_name("C");
    add_output_options(*plan, *line, "Print the plan table as CSV",
                       "Also draw the plans' classical OC curves and the prior into FILE");

    CLI::App* infer = bayes->add_subcommand("infer", "The posterior after d nonconforming in a sample of n");
    add_prior_options(*infer, *line);
    add_sample_options(*infer, *line);
    infer->add_option("--level", line->level, "The level of the intervals (0.95)")->type_name("L");
    add_output_options(*infer, *line, "Print the prior and posterior densities as CSV",
                       "Also draw the prior and the posterior with the AQL and RQL into FILE");

    CLI::App* lot = bayes->add_subcommand(
        "lot", "The posterior predictive of the nonconforming units in a lot of N after the sample");
    add_prior_options(*lot, *line);
    add_sample_options(*lot, *line);
    lot->add_option("--lot", line->lot, "The lot size N, at least the sample (required)")->type_name("N");
    add_output_options(*lot, *line, "Print the lot's distribution as CSV",
                       "Also draw the lot's distribution into FILE");

    CLI::App* assess = bayes->add_subcommand("assess", "A classical single plan seen through the prior");
    assess->add_option("plan", line->plan, "The plan: N AC or N/AC")->type_name("PLAN");
    add_prior_options(*assess, *line);
    add_output_options(*assess, *line, "Print the densities given acceptance and rejection as CSV",
                       "Also draw the prior and the densities given acceptance and rejection into FILE");

    return {bayes, [line, plan, infer, lot, assess](TextOutput& out, std::FILE* err) {
                const BayesLine& l = *line;
                if (plan->parsed()) {
                    return run<BayesPlanRequest, BayesPlanResult>(
                        l, check_bayes_plan(BayesPlanInput{l.prior, l.bf, l.max_n, l.max_c}), out, err,
                        plan_bayes, bayes_plan_document, write_bayes_plan_text, write_bayes_plan_csv,
                        write_bayes_plan_picture, [](const BayesPlanResult& r) {
                            return r.rows.empty() ? std::optional<exact::SearchStatus>(r.status)
                                                  : std::nullopt;
                        });
                }
                if (infer->parsed()) {
                    return run<BayesInferRequest, BayesInference>(
                        l, check_bayes_infer(BayesInferInput{l.prior, l.sample, l.level}), out, err,
                        infer_bayes, bayes_infer_document, write_bayes_infer_text, write_bayes_infer_csv,
                        write_bayes_infer_picture, never<BayesInference>);
                }
                if (lot->parsed()) {
                    return run<BayesLotRequest, BayesLot>(
                        l, check_bayes_lot(BayesLotInput{l.prior, l.sample, l.lot}), out, err,
                        predict_bayes_lot, bayes_lot_document, write_bayes_lot_text, write_bayes_lot_csv,
                        write_bayes_lot_picture, never<BayesLot>);
                }
                (void)assess;
                return run<BayesAssessRequest, BayesAssessment>(
                    l, check_bayes_assess(BayesAssessInput{l.plan, l.prior}), out, err, assess_bayes,
                    bayes_assess_document, write_bayes_assess_text, write_bayes_assess_csv,
                    write_bayes_assess_picture, never<BayesAssessment>);
            }};
}

}  // namespace varnoke::plan
