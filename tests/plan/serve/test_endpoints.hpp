// The endpoints of the server tests, made for them: each shows one kind of
// answer (refused, slow, crashing, greedy, endless, a look at the process).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan::testing {

// "echo" answers {"words": [...], "n": ...} and refuses n that is not "1"
// ... "9", as a command's check would; "slow" takes `ms` milliseconds;
// "crash" dies; "hog" asks for `mib` MiB, 16 MiB at a time, each block
// written to (at most 1 GiB: past the server's limit of memory, never more
// than a test can afford); "spin" computes until it is stopped;
// "descriptors" lists the descriptors open in the process that answers.
inline std::vector<ApiEndpoint> test_endpoints() {
    ApiEndpoint echo{"echo", {{"word", true}, {"n"}}, false, [](const Query& query) {
                         const std::string* n = value_of(query, "n");
                         if (n != nullptr && (n->size() != 1 || (*n)[0] < '1' || (*n)[0] > '9')) {
                             return refusal(RequestError{"n", *n, "is not a digit 1 ... 9"});
                         }
                         return ApiAnswer{200, {{"words", values_of(query, "word")}, {"n", n ? *n : ""}}};
                     }};
    ApiEndpoint slow{"slow", {{"ms"}}, true, [](const Query& query) {
                         const std::string* ms = value_of(query, "ms");
                         std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::stoi(*ms) : 0));
                         return ApiAnswer{200, {{"done", true}}};
                     }};
    ApiEndpoint crash{"crash", {}, false, [](const Query&) -> ApiAnswer { std::abort(); }};
    ApiEndpoint hog{"hog", {{"mib"}}, false, [](const Query& query) {
                        const std::size_t mib =
                            std::min<std::size_t>(std::stoul(*value_of(query, "mib")), 1024);
                        std::vector<std::vector<char>> blocks;
                        for (std::size_t taken = 0; taken < mib; taken += 16)
                            blocks.emplace_back(std::size_t{16} << 20, 'x');
                        return ApiAnswer{200, {{"blocks", blocks.size()}}};
                    }};
    ApiEndpoint spin{"spin", {}, false, [](const Query&) -> ApiAnswer {
                         volatile unsigned long turns = 0;
                         for (;;)
                             turns = turns + 1;
                     }};
    ApiEndpoint descriptors{"descriptors", {}, false, [](const Query&) {
                                std::vector<int> open;
                                for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
                                    open.push_back(std::stoi(entry.path().filename().string()));
                                std::sort(open.begin(), open.end());
                                return ApiAnswer{200, {{"open", open}}};
                            }};
    return {echo, slow, crash, hog, spin, descriptors};
}

}  // namespace varnoke::plan::testing
