// The command line of rectifying inspection, in process: design --ltpd and
// --aoql in text and JSON, curve's AOQ, ATI and AOQL with a lot size, and
// bad usage as one line with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "numerics/exact/attributes/search/least_ati_design.hpp"
#include "plan/cli/command_line.hpp"
#include "support/companion_run.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::plan {
namespace {

using Outcome = varnoke::testing::CompanionOutcome;

Outcome run(std::vector<std::string> args) {
    return varnoke::testing::run_companion(std::move(args));
}

TEST(RectifyingCommands, DesignForAnLtpdPrintsThePlanAndItsFigures) {
    const Outcome r = run({"design", "--ltpd", "1", "--lot-size", "5000", "--process-average", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    const exact::LeastInspectionDesign d =
        exact::least_inspection_for_ltpd({exact::ModelKind::binomial, 5000, 0.0025, 1}, 0.01, 0.10);
    const std::string plan =
        "n=" + std::to_string(d.plan.stages[0].n) + ", ac=" + std::to_string(d.plan.stages[0].ac);
    EXPECT_NE(r.out.find("Plan of least inspection: " + plan + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ATI at the process average: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pa at the LTPD: 0.0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("AOQL: "), std::string::npos) << r.out;
}

TEST(RectifyingCommands, DesignJsonHasTheDocumentedFields) {
    const Outcome r = run({"design", "--aoql", "3", "--lot", "1000", "--process-average", "1", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["model"], "hypergeometric");
    EXPECT_EQ(j["lot_size"], 1000);
    EXPECT_EQ(j["aoql_limit"], 3.0);
    const nlohmann::json& plan = j["plans"][0];
    EXPECT_LE(plan["aoql"]["percent"].get<double>(), 3.0);
    EXPECT_TRUE(plan["aoql"].contains("at"));
    EXPECT_TRUE(plan["aoql"].contains("defectives"));
    EXPECT_GE(plan["ati"].get<double>(), plan["stages"][0]["n"].get<double>());
    EXPECT_LE(plan["ati"].get<double>(), 1000.0);
}

TEST(RectifyingCommands, CurveWithALotSizeAddsAoqAtiAndAoql) {
    const Outcome r = run({"curve", "65/3", "--lot-size", "5000", "--at", "4.5", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["lot_size"], 5000);
    const nlohmann::json& plan = j["plans"][0];
    const nlohmann::json& point = plan["points"][0];
    // Single plan: AOQ = Pa p (N - n) / N, ATI = n + (1 - Pa)(N - n).
    const double pa = point["pa"];
    EXPECT_NEAR(point["aoq"].get<double>(), pa * 4.5 * 4935.0 / 5000.0, 1e-12);
    EXPECT_NEAR(point["ati"].get<double>(), 65.0 + (1.0 - pa) * 4935.0, 1e-9);
    EXPECT_GE(plan["aoql"]["percent"].get<double>(), point["aoq"].get<double>());
    // Without a lot size there is nothing of rectifying inspection.
    const Outcome plain = run({"curve", "65/3", "--at", "4.5", "--json"});
    EXPECT_FALSE(nlohmann::json::parse(plain.out)["plans"][0].contains("aoql"));
}

TEST(RectifyingCommands, BadUsageIsOneLineWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"design", "--ltpd", "1", "--process-average", "0.25"},                          // no lot
        {"design", "--ltpd", "1", "--lot-size", "5000"},                                 // no average
        {"design", "--ltpd", "0.2", "--lot-size", "5000", "--process-average", "0.25"},  // LTPD below it
        {"design", "--ltpd", "1", "--aoql", "2", "--lot-size", "5000", "--process-average", "0.25"},
        {"design", "--ltpd", "1", "--lot", "500", "--lot-size", "500", "--process-average", "0.25"},
        {"design", "--ltpd", "1", "--uql", "2", "--lot-size", "500", "--process-average", "0.25"},
        {"design", "--aoql", "2", "--beta", "0.1", "--lot-size", "500", "--process-average", "0.25"},
        {"design", "--aoql", "100", "--lot-size", "500", "--process-average", "0.25"},
        {"design", "--aoql", "2", "--lot-size", "500", "--process-average", "0.25", "--stages", "3"},
        {"curve", "50/2", "--lot-size", "40"},
        {"curve", "50/2", "--svg-aoq", "x.svg"},
    };
    for (const auto& args : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[2] << ": " << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A request that no plan within the lot can meet: status 1.
    const Outcome none = run({"design", "--ltpd", "1", "--lot-size", "100", "--process-average", "0.25"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "varnoke-plan: no plan within the lot meets the requirement\n");
}

}  // namespace
}  // namespace varnoke::plan
