// The API of plans by variables against the command line: for the same
// inputs, /api/variables-<command> answers with the document that
// `varnoke-plan variables <command> --json` prints (the measurements of
// decide given as `data` and, on the command line, as a file of the same
// text), and refuses what the command refuses, naming the parameter and
// saying the same.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "plan/serve/api_endpoints.hpp"
#include "plan/serve/classroom_page.hpp"
#include "api_agreement.hpp"
#include "program_run.hpp"
#include "running_server.hpp"

#ifndef VARNOKE_PLAN_PROGRAM
#error "VARNOKE_PLAN_PROGRAM must name the built varnoke-plan"
#endif

namespace varnoke::plan {
namespace {

using testing::ApiTest;
using testing::expect_answered_refusal;
using testing::expect_same_document;
using testing::expect_same_refusal;
using testing::ProgramRun;
using testing::run_program;

// The text of a measurements file, written for the command line's run.
class DataFile {
public:
    explicit DataFile(const std::string& text) {
        path_ =
            (std::filesystem::temp_directory_path() / ("varnoke-api-variables-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(counter_++) + ".txt"))
                .string();
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~DataFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

// %-encoding of a text for a query value (line ends as %0A, commas kept).
std::string encoded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
            c == '-' || c == ',') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        }
    }
    return out;
}

struct Same {
    std::string target;
    std::vector<std::string> command;  // after "variables", without --json
    std::optional<std::string> data =
        std::nullopt;  // decide: the measurements, as `data` and as a file after the plan
};

const std::string LOT = "197\n188\n184\n205\n201\n";  // MIL-STD-414 Section B data

const std::vector<Same> SAME_ANSWERS{
    {"/api/variables-curve?plan=44,1.311&plan=24,1.309&at=5,10,15",
     {"curve", "44,1.311", "24,1.309", "--at", "5,10,15"}},
    {"/api/variables-curve?plan=24,1.309&known-sigma=1&yield=0.9",
     {"curve", "24,1.309", "--known-sigma", "--yield", "0.9"}},
    {"/api/variables-curve?plan=44,1.311&limits=2&split=0.7&at=4,8,12",
     {"curve", "44,1.311", "--limits", "2", "--split", "0.7", "--at", "4,8,12"}},
    {"/api/variables-curve?plan=44&m=9.4&at=5,15", {"curve", "44", "--m", "9.4", "--at", "5,15"}},
    {"/api/variables-curve?plan=20&limits=2&m-lower=1&m-upper=5&at=2,6",
     {"curve", "20", "--limits", "2", "--m-lower", "1", "--m-upper", "5", "--at", "2,6"}},
    {"/api/variables-curve?plan=104,3.5575&known-sigma=true&lot-size=2500&attribute=315/1&at=0.01,0.03",
     {"curve", "104,3.5575", "--known-sigma", "--lot-size", "2500", "--attribute", "315/1", "--at",
      "0.01,0.03"}},
    {"/api/variables-assess?plan=44,1.311&aql=5&uql=15&alpha=0.05&beta=0.1",
     {"assess", "44,1.311", "--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"}},
    {"/api/variables-assess?plan=24,1.309&known-sigma=1&limits=2&aql=5&uql=15&yield=0.9",
     {"assess", "24,1.309", "--known-sigma", "--limits", "2", "--aql", "5", "--uql", "15", "--yield", "0.9"}},
    {"/api/variables-design?aql=5&uql=15&alpha=0.05&beta=0.1",
     {"design", "--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"}},
    {"/api/variables-design?aql=1&uql=6&beta=0.1&known-sigma=1",
     {"design", "--aql", "1", "--uql", "6", "--beta", "0.1", "--known-sigma"}},
    {"/api/variables-design?aql=5&uql=35&alpha=0.15&beta=0.2&limits=2",
     {"design", "--aql", "5", "--uql", "35", "--alpha", "0.15", "--beta", "0.2", "--limits", "2"}},
    {"/api/variables-decide?plan=5,1.5&upper=209", {"decide", "5,1.5", "--upper", "209"}, LOT},
    {"/api/variables-decide?plan=5&m=3&lower=180&upper=209",
     {"decide", "5", "--m", "3", "--lower", "180", "--upper", "209"},
     LOT},
    {"/api/variables-decide?plan=5,1.5&upper=205&sigma=9",
     {"decide", "5,1.5", "--upper", "205", "--sigma", "9"},
     LOT},
    {"/api/variables-decide?plan=5,1.5&upper=209&column=size",
     {"decide", "5,1.5", "--upper", "209", "--column", "size"},
     "part,size\np1,197\np2,188\np3,184\np4,205\np5,201\n"},
    {"/api/variables-decide?plan=5,1.5&upper=209",
     {"decide", "5,1.5", "--upper", "209"},
     "200\n200\n200\n200\n200\n"},
    {"/api/variables-decide?plan=24,1.309&mean=1.5&sd=1&lower=0.1",
     {"decide", "24,1.309", "--mean", "1.5", "--sd", "1", "--lower", "0.1"}},
    {"/api/variables-decide?plan=259,3.44914&mean=0.403108&sd=0.0469204&lower=0.395&upper=0.415",
     {"decide", "259,3.44914", "--mean", "0.403108", "--sd", "0.0469204", "--lower", "0.395", "--upper",
      "0.415"}},
};

class VariablesApi : public ApiTest {};

TEST_F(VariablesApi, AnswersAsTheCommandLinePrints) {
    httplib::Client client = server.client();
    for (const Same& same : SAME_ANSWERS) {
        SCOPED_TRACE(same.target);
        std::vector<std::string> arguments{"variables"};
        arguments.insert(arguments.end(), same.command.begin(), same.command.end());
        std::string target = same.target;
        std::optional<DataFile> file;
        if (same.data) {
            file.emplace(*same.data);
            arguments.insert(arguments.begin() + 3, file->path());
            target += "&data=" + encoded(*same.data);
        }
        // assess and decide say with status 3 that the plan fails or the lot is rejected.
        expect_same_document(client, target, arguments, {0, 3});
    }
}

// The measurements may come in several `data` parameters, joined in order
// (a value is at most 512 characters).
TEST_F(VariablesApi, JoinsMeasurementsGivenInParts) {
    std::string lot;
    for (int i = 0; i < 200; ++i)
        lot += std::to_string(100 + (i * 37) % 11) + ".25\n";
    const DataFile file(lot);
    const ProgramRun run = run_program(
        VARNOKE_PLAN_PROGRAM, {"variables", "decide", "200,1.8", file.path(), "--upper", "112", "--json"});
    ASSERT_TRUE(run.status == 0 || run.status == 3) << run.err;
    std::string target = "/api/variables-decide?plan=200,1.8&upper=112";
    for (std::size_t at = 0; at < lot.size(); at += 300)
        target += "&data=" + encoded(lot.substr(at, 300));
    const httplib::Result answer = server.client().Get(target);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(nlohmann::json::parse(answer->body), nlohmann::json::parse(run.out));
}

struct Refused {
    std::string target;
    std::string parameter;
    std::vector<std::string> command;  // after "variables"; empty: the API's own rule
    std::optional<std::string> data = std::nullopt;
};

const std::vector<Refused> REFUSALS{
    {"/api/variables-curve", "plan", {"curve"}},
    {"/api/variables-curve?plan=44,x", "plan", {"curve", "44,x"}},
    {"/api/variables-curve?plan=1,1.3", "plan", {"curve", "1,1.3"}},
    {"/api/variables-curve?plan=44", "plan", {"curve", "44"}},
    {"/api/variables-curve?plan=44&m=0", "m", {"curve", "44", "--m", "0"}},
    {"/api/variables-curve?plan=44,1.3&limits=3", "limits", {"curve", "44,1.3", "--limits", "3"}},
    {"/api/variables-curve?plan=44,1.3&split=0.2", "split", {"curve", "44,1.3", "--split", "0.2"}},
    {"/api/variables-curve?plan=44,1.3&known-sigma=maybe", "known-sigma", {}},
    {"/api/variables-curve?plan=44,1.3&svg=oc.svg", "svg", {}},  // no file is written on a request
    {"/api/variables-assess?plan=44,1.3&aql=5&uql=1",
     "aql",
     {"assess", "44,1.3", "--aql", "5", "--uql", "1"}},
    {"/api/variables-design?aql=5&uql=15&m=3", "m", {}},  // a design finds its M
    {"/api/variables-design?aql=5&uql=15&alpha=0.5",
     "alpha",
     {"design", "--aql", "5", "--uql", "15", "--alpha", "0.5"}},
    {"/api/variables-decide?plan=24,1.309&mean=1.5&lower=0.1",
     "mean",
     {"decide", "24,1.309", "--mean", "1.5", "--lower", "0.1"}},
    {"/api/variables-decide?plan=24,1.309&mean=1.5&sd=1",
     "upper",
     {"decide", "24,1.309", "--mean", "1.5", "--sd", "1"}},
    {"/api/variables-decide?plan=24,1.309&mean=1&sd=1&lower=3&upper=2",
     "lower",
     {"decide", "24,1.309", "--mean", "1", "--sd", "1", "--lower", "3", "--upper", "2"}},
    {"/api/variables-decide?plan=24,1.309&lower=0.1", "data", {"decide", "24,1.309", "--lower", "0.1"}},
    {"/api/variables-decide?plan=5,1.5&upper=209",
     "data",
     {"decide", "5,1.5", "--upper", "209"},
     "197\n188\nx\n205\n201\n"},
    {"/api/variables-decide?plan=5,1.5&upper=209",
     "data",
     {"decide", "5,1.5", "--upper", "209"},
     "197\n188\nnan\n205\n201\n"},
    {"/api/variables-decide?plan=5,1.5&upper=209", "data", {"decide", "5,1.5", "--upper", "209"}, "197\n"},
    {"/api/variables-decide?plan=5,1.5&upper=209",
     "data",
     {"decide", "5,1.5", "--upper", "209"},
     "197\n188\n"},
    {"/api/variables-decide?plan=5,1.5&upper=209&column=size",
     "column",
     {"decide", "5,1.5", "--upper", "209", "--column", "size"},
     LOT},
};

TEST_F(VariablesApi, RefusesWhatTheCommandLineRefuses) {
    httplib::Client client = server.client();
    for (const Refused& refused : REFUSALS) {
        SCOPED_TRACE(refused.target);
        std::string target = refused.target;
        std::optional<DataFile> file;
        std::vector<std::string> command;
        if (!refused.command.empty()) {
            command = {"variables"};
            command.insert(command.end(), refused.command.begin(), refused.command.end());
        }
        if (refused.data) {
            file.emplace(*refused.data);
            command.insert(command.begin() + 3, file->path());
            target += "&data=" + encoded(*refused.data);
        }
        expect_same_refusal(client, target, refused.parameter, command);
    }
}

// Measurements and a summary together: the API has no file to name, and its
// sentence says where the measurements came from all the same.
TEST_F(VariablesApi, RefusesMeasurementsBesideASummaryWithoutAnEmptyName) {
    const httplib::Result answer = server.client().Get(
        "/api/variables-decide?plan=3,1&upper=10&mean=2&sd=1&data=" + encoded("1\n2\n3\n"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400) << answer->body;
    const nlohmann::json error = nlohmann::json::parse(answer->body).at("error");
    EXPECT_EQ(error.at("parameter"), "mean");
    EXPECT_EQ(error.at("problem"),
              "the measurements are given as data; --mean and --sd are a summary instead");
}

// A design that no plan within the largest sample meets is answered, with
// the document's refusal, as the command refuses it with status 1.
TEST_F(VariablesApi, SaysWhyNoPlanMeetsADesignRequest) {
    httplib::Client client = server.client();
    const nlohmann::json document =
        expect_answered_refusal(client, "/api/variables-design?aql=1&uql=1.001",
                                {"variables", "design", "--aql", "1", "--uql", "1.001", "--json"});
    EXPECT_TRUE(document.at("plans").empty());
}

TEST_F(VariablesApi, IsListedAndAsksForKnownParametersOnly) {
    const httplib::Result index = server.client().Get("/api");
    ASSERT_TRUE(index);
    const nlohmann::json listed = nlohmann::json::parse(index->body);
    std::vector<std::string> names;
    for (const auto& endpoint : listed.at("endpoints"))
        names.push_back(endpoint.at("name").get<std::string>());
    for (const char* name : {"variables-curve", "variables-assess", "variables-design", "variables-decide"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    const httplib::Result nothing = server.client().Get("/api/variables-plot?plan=44,1.3");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 404);
    const httplib::Result deeper = server.client().Get("/api/variables-curve/more?plan=44,1.3");
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->status, 404);
}

}  // namespace
}  // namespace varnoke::plan
