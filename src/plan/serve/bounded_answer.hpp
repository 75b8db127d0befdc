// An answer computed in a child process with a time limit. The numerics have
// no bound of their own on some requests (a design search for points close
// together, a plan of a million units in a lot of a billion), and a thread
// cannot be stopped halfway; a process can. The child computes, sends the
// status and the JSON text through a pipe and exits; past the limit it is
// killed, and its work with it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

struct AnswerText {
    int status = 200;
    std::string json;
};

// The JSON text of a document; bytes that are not UTF-8 (a refused value is
// echoed as typed) become replacement characters.
std::string json_text(const nlohmann::json& document);

// The answer of `work`, or nothing when it took longer than `limit`. A child
// that dies without answering (a crash, memory exhausted) gives status 500.
std::optional<AnswerText> answer_within(const std::function<ApiAnswer()>& work,
                                        std::chrono::milliseconds limit);

}  // namespace varnoke::plan
