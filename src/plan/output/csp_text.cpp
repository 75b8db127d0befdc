#include "plan/output/csp_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "plan/output/fraction_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

bool is_csp2(const exact::ContinuousPlan& plan) {
    return plan.type == exact::ContinuousType::csp2;
}

std::int64_t window(const exact::ContinuousPlan& plan) {
    return plan.k > 0 ? plan.k : plan.i;
}

std::string rule_text(const exact::ContinuousPlan& plan) {
    const std::string f = fraction_text(plan.f);
    std::string text = "inspect every unit until " + std::to_string(plan.i) +
                       " in a row are conforming, then a random " + f + " of the units; ";
    if (is_csp2(plan))
        return text +
               "a nonconforming unit found brings back 100 % inspection if another is found among the next " +
               std::to_string(window(plan)) + " units sampled";
    return text + "a nonconforming unit found brings back 100 % inspection";
}

// u or v, which may be infinite (v at 0 %).
std::string mean_text(double value) {
    if (std::isinf(value)) return "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

std::string csp_label(const exact::ContinuousPlan& plan) {
    std::string label = std::string(is_csp2(plan) ? "CSP-2" : "CSP-1") + ", i = " + std::to_string(plan.i) +
                        ", f = " + fraction_text(plan.f);
    if (is_csp2(plan) && plan.k > 0) label += ", k = " + std::to_string(plan.k);
    return label;
}

void write_csp_text(const CspRequest& request, const CspResult& result, TextOutput& out) {
    out.print("Continuous sampling %s: %s; nonconforming units found are replaced\n",
              csp_label(request.plan).c_str(), rule_text(request.plan).c_str());
    out.print("AOQL %s %% at %s %% nonconforming\n", percent_text(result.aoql_percent).c_str(),
              percent_text(result.aoql_at_percent).c_str());
    out.print(
        "\nAverage fraction inspected AFI, average outgoing quality AOQ, fraction of units passed under\n"
        "sampling, and the mean units of a 100 %% phase (u) and of a sampling phase (v):\n");
    int decimals = 0, width = 7;
    for_each_csp_row(request, result, [&](const QualityRow& row) {
        decimals = std::max(decimals, percent_decimals(row.percent));
    });
    for_each_csp_row(request, result, [&](const QualityRow& row) {
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    });
    out.print("%*s  %10s  %10s  %10s  %14s  %14s\n", width, "percent", "AFI", "AOQ %", "passed", "u", "v");
    for_each_csp_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const exact::ContinuousPoint v = csp_values(request, row.percent);
        out.print("%*s  %10.6f  %10.6f  %10.6f  %14s  %14s", width,
                  percent_text(row.percent, decimals).c_str(), v.afi, v.aoq, v.passed, mean_text(v.u).c_str(),
                  mean_text(v.v).c_str());
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

void write_csp_csv(const CspRequest& request, const CspResult& result, TextOutput& out) {
    out.put("percent_nonconforming,afi,aoq_percent,passed_under_sampling,u,v,level\n");
    for_each_csp_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const exact::ContinuousPoint v = csp_values(request, row.percent);
        // An infinite mean (v at 0 %) is an empty field.
        const auto mean = [](double value) {
            char text[32] = "";
            if (std::isfinite(value)) std::snprintf(text, sizeof text, "%.12g", value);
            return std::string(text);
        };
        out.print("%.12g,%.12g,%.12g,%.12g,%s,%s,%s\n", row.percent, v.afi, v.aoq, v.passed,
                  mean(v.u).c_str(), mean(v.v).c_str(), row.level.c_str());
    });
}

void write_csp_design_text(const CspDesignRequest& request, const CspDesignResult& result, TextOutput& out) {
    const bool csp2 = is_csp2(request.shape);
    out.print("Continuous sampling %s: the smallest clearance number i with an AOQL of at most %s %%",
              csp2 ? "CSP-2" : "CSP-1", percent_text(request.aoql_percent).c_str());
    if (csp2) out.print(" (k = %s)", request.shape.k > 0 ? std::to_string(request.shape.k).c_str() : "i");
    out.print(":\n");
    if (request.f) {
        const CspDesignRow& row = result.rows.front();
        out.print("f = %s: i = %lld, AOQL %s %% at %s %%\n", fraction_text(row.f).c_str(),
                  static_cast<long long>(row.design.plan.i),
                  percent_text(100.0 * row.design.aoql.aoql).c_str(),
                  percent_text(100.0 * row.design.aoql.p).c_str());
        return;
    }
    out.print("%8s  %8s  %10s  %10s\n", "f", "i", "AOQL %", "at %");
    for (const CspDesignRow& row : result.rows) {
        out.print("%8s  %8lld  %10s  %10s\n", fraction_text(row.f).c_str(),
                  static_cast<long long>(row.design.plan.i),
                  percent_text(100.0 * row.design.aoql.aoql).c_str(),
                  percent_text(100.0 * row.design.aoql.p).c_str());
    }
}

void write_csp_design_csv(const CspDesignRequest&, const CspDesignResult& result, TextOutput& out) {
    out.put("f,i,aoql_percent,at_percent\n");
    for (const CspDesignRow& row : result.rows) {
        if (row.design.status != exact::SearchStatus::found) {
            out.print("%.12g,,,\n", row.f);
            continue;
        }
        out.print("%.12g,%lld,%.12g,%.12g\n", row.f, static_cast<long long>(row.design.plan.i),
                  100.0 * row.design.aoql.aoql, 100.0 * row.design.aoql.p);
    }
}

}  // namespace varnoke::plan
