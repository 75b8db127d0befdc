#include "plan/output/curve_text.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "plan/commands/curtailment.hpp"
#include "plan/output/level_text.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_WIDTH = 8;  // "%.6f" of a probability
constexpr int ASN_WIDTH = 10;
constexpr int COLUMN_GAP = 3;
constexpr int AOQ_WIDTH = 11;  // "%.6f" of a percent below 100, and a gap
constexpr int ATI_WIDTH = 14;

int column_width(const NamedPlan& plan) {
    return std::max(static_cast<int>(plan.label.size()), PROBABILITY_WIDTH) + COLUMN_GAP;
}

bool is_multiple(const NamedPlan& plan) {
    return plan.plan.stages.size() > 1;
}

// The ASN column of a plan of several stages names its plan.
std::string asn_heading(const NamedPlan& plan) {
    return "ASN of " + plan.label;
}

int asn_width(const NamedPlan& plan) {
    return std::max(ASN_WIDTH, static_cast<int>(asn_heading(plan).size()) + COLUMN_GAP);
}

// A CSV field in double quotes, with inner quotes doubled.
std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void write_level_table(const CurveRequest& request, const CurveResult& result, TextOutput& out) {
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Quality levels in %s at yield/rejection fraction %5.3f, exact:\n", quality_unit(request.model),
              request.yield_fraction);
    std::vector<std::array<std::string, 3>> cells;
    std::size_t widths[3] = {3, 3, 3};
    std::size_t name_width = 4;
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const PlanLevels& l = result.plans[j];
        const auto v = [&l](double PercentLevels::*level) {
            return l.varnoke ? std::optional<double>((*l.varnoke).*level) : std::nullopt;
        };
        cells.push_back({level_text(l.exact.aql, v(&PercentLevels::aql), request.model),
                         level_text(l.exact.iql, v(&PercentLevels::iql), request.model),
                         level_text(l.exact.uql, v(&PercentLevels::uql), request.model)});
        for (std::size_t k = 0; k < 3; ++k)
            widths[k] = std::max(widths[k], cells.back()[k].size());
        name_width = std::max(name_width, request.plans[j].label.size());
    }
    const auto w = [](std::size_t width) { return static_cast<int>(width); };
    out.print("%-*s   %-*s   %-*s   %s\n", w(name_width), "plan", w(widths[0]), "AQL", w(widths[1]), "IQL",
              "UQL");
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        out.print("%-*s   %-*s   %-*s   %s\n", w(name_width), request.plans[j].label.c_str(), w(widths[0]),
                  cells[j][0].c_str(), w(widths[1]), cells[j][1].c_str(), cells[j][2].c_str());
    }
}

// The percent column: as many decimals as its finest value needs, and wide
// enough for its widest; found in a pass over the rows that computes nothing.
struct PercentColumn {
    int decimals = 0;
    int width = 7;  // "percent"
};

PercentColumn percent_column(const CurveRequest& request, const CurveResult& result) {
    PercentColumn column;
    for_each_row(request, result, [&column](const CurveRow& row) {
        column.decimals = std::max(column.decimals, percent_decimals(row.percent));
    });
    for_each_row(request, result, [&column](const CurveRow& row) {
        column.width =
            std::max(column.width, static_cast<int>(percent_text(row.percent, column.decimals).size()));
    });
    return column;
}

int defectives_width(const exact::Model& model) {
    return std::max(static_cast<int>(std::to_string(model.lot).size()), 1) + COLUMN_GAP;
}

void write_oc_table(const CurveRequest& request, const CurveResult& result, TextOutput& out) {
    const PercentColumn column = percent_column(request, result);
    const int width = column.width;
    const bool lot = request.model.kind == exact::ModelKind::hypergeometric;
    if (request.curtailed)
        out.print(
            "Probability of acceptance and average sample number ASN with %s inspection of the last stage "
            "(the OC is the same as without):\n",
            curtailment_words(*request.curtailed));
    else
        out.print("Probability of acceptance%s:\n",
                  std::any_of(request.plans.begin(), request.plans.end(), is_multiple)
                      ? " (and average sample number ASN of each plan of several stages)"
                      : "");
    out.print("%*s", width, "percent");
    if (lot) out.print("%*s", defectives_width(request.model), "D");
    for (const NamedPlan& plan : request.plans) {
        out.print("%*s", column_width(plan), plan.label.c_str());
        if (is_multiple(plan) || request.curtailed)
            out.print("%*s", asn_width(plan), asn_heading(plan).c_str());
        if (request.rectifying_lot) out.print("%*s%*s", AOQ_WIDTH, "AOQ %", ATI_WIDTH, "ATI");
    }
    out.put('\n');
    for_each_row(request, result, [&](const CurveRow& row) {
        if (out.failed()) return;
        out.print("%*s", width, percent_text(row.percent, column.decimals).c_str());
        bool defectives_shown = false;
        for (const NamedPlan& plan : request.plans) {
            const Evaluation e = evaluate(plan.plan, request.model, row.percent);
            if (e.defectives && !defectives_shown) {
                out.print("%*lld", defectives_width(request.model), static_cast<long long>(*e.defectives));
                defectives_shown = true;
            }
            out.print("%*.6f", column_width(plan), e.point.pa);
            if (request.curtailed)
                out.print("%*.3f", asn_width(plan),
                          curtailed_asn_at(plan.plan, request.model, row.percent, *request.curtailed));
            else if (is_multiple(plan))
                out.print("%*.3f", asn_width(plan), e.point.asn);
            if (request.rectifying_lot) {
                const RectifyingValues v = rectifying_values(plan.plan, *request.rectifying_lot, e);
                out.print("%*.6f%*.3f", AOQ_WIDTH, v.aoq_percent, ATI_WIDTH, v.ati);
            }
        }
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

// For a plan of several stages: at each row, the probability of accepting and
// of rejecting at each stage.
void write_stage_table(const CurveRequest& request, const CurveResult& result, const NamedPlan& plan,
                       TextOutput& out) {
    const PercentColumn column = percent_column(request, result);
    const int width = column.width;
    out.print("\nDecisions of %s by stage: probability of accepting and of rejecting at each stage:\n",
              plan.label.c_str());
    out.print("%*s", width, "percent");
    for (std::size_t i = 1; i <= plan.plan.stages.size(); ++i)
        out.print("  %9s  %9s", ("accept " + std::to_string(i)).c_str(),
                  ("reject " + std::to_string(i)).c_str());
    out.put('\n');
    for_each_row(request, result, [&](const CurveRow& row) {
        if (out.failed()) return;
        const Evaluation e = evaluate(plan.plan, request.model, row.percent);
        out.print("%*s", width, percent_text(row.percent, column.decimals).c_str());
        for (const exact::StageDecision& d : e.point.stages)
            out.print("  %9.6f  %9.6f", d.accept, d.reject);
        out.put('\n');
    });
}

// Rectifying inspection: the lot, and the AOQL of each plan with where it is reached.
void write_aoql_lines(const CurveRequest& request, const CurveResult& result, TextOutput& out) {
    out.print("\nRectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%):\n",
              static_cast<long long>(*request.rectifying_lot));
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const NamedPlan& plan = request.plans[j];
        const PlanAoql& l = *result.plans[j].aoql;
        const char* unit = quality_suffix(request.model);
        out.print("AOQL of %s: %s%s at %s%s", plan.label.c_str(), percent_text(l.percent).c_str(), unit,
                  percent_text(l.at_percent).c_str(), unit);
        if (l.defectives >= 0) out.print(" (D=%lld)", static_cast<long long>(l.defectives));
        out.put('\n');
    }
}

}  // namespace

void write_curve_text(const CurveRequest& request, const CurveResult& result, TextOutput& out) {
    write_level_table(request, result, out);
    if (request.rectifying_lot) write_aoql_lines(request, result, out);
    out.put('\n');
    write_oc_table(request, result, out);
    for (const NamedPlan& plan : request.plans) {
        if (is_multiple(plan)) write_stage_table(request, result, plan, out);
    }
}

void write_curve_csv(const CurveRequest& request, const CurveResult& result, TextOutput& out) {
    const bool lot = request.model.kind == exact::ModelKind::hypergeometric;
    out.put(request.model.kind == exact::ModelKind::poisson ? "nonconformities_per_100_units"
                                                            : "percent_nonconforming");
    if (lot) out.put(",defectives");
    for (const NamedPlan& plan : request.plans) {
        out.print(",%s", quoted(plan.label).c_str());
        if (request.rectifying_lot)
            out.print(",%s,%s", quoted("AOQ percent of " + plan.label).c_str(),
                      quoted("ATI of " + plan.label).c_str());
        if (request.curtailed)
            out.print(
                ",%s",
                quoted(std::string(curtailment_words(*request.curtailed)) + " ASN of " + plan.label).c_str());
        if (!is_multiple(plan)) continue;
        out.print(",%s", quoted("ASN of " + plan.label).c_str());
        for (std::size_t i = 1; i <= plan.plan.stages.size(); ++i) {
            out.print(",%s,%s", quoted("accept at stage " + std::to_string(i) + " of " + plan.label).c_str(),
                      quoted("reject at stage " + std::to_string(i) + " of " + plan.label).c_str());
        }
    }
    out.put(",level\n");
    for_each_row(request, result, [&](const CurveRow& row) {
        if (out.failed()) return;
        out.print("%.12g", row.percent);
        bool defectives_shown = false;
        for (const NamedPlan& plan : request.plans) {
            const Evaluation e = evaluate(plan.plan, request.model, row.percent);
            if (e.defectives && !defectives_shown) {
                out.print(",%lld", static_cast<long long>(*e.defectives));
                defectives_shown = true;
            }
            out.print(",%.12g", e.point.pa);
            if (request.rectifying_lot) {
                const RectifyingValues v = rectifying_values(plan.plan, *request.rectifying_lot, e);
                out.print(",%.12g,%.12g", v.aoq_percent, v.ati);
            }
            if (request.curtailed)
                out.print(",%.12g",
                          curtailed_asn_at(plan.plan, request.model, row.percent, *request.curtailed));
            if (!is_multiple(plan)) continue;
            out.print(",%.12g", e.point.asn);
            for (const exact::StageDecision& d : e.point.stages)
                out.print(",%.12g,%.12g", d.accept, d.reject);
        }
        out.print(",%s\n", row.level.empty() ? "" : quoted(row.level).c_str());
    });
}

}  // namespace varnoke::plan
