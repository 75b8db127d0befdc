#include "plan/serve/answer_job.hpp"

#include <charconv>

namespace varnoke::plan {

namespace {

constexpr std::string_view JOB_MARK = "varnoke-plan answer 1";

void put(std::string& text, std::string_view field) {
    text += std::to_string(field.size());
    text.push_back(':');
    text += field;
    text.push_back(',');
}

// The next netstring of `text`, which is advanced past it.
std::optional<std::string_view> take(std::string_view& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 9) return std::nullopt;
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, length);
    if (error != std::errc() || end != text.data() + colon) return std::nullopt;
    if (text.size() - colon - 1 < length + 1 || text[colon + 1 + length] != ',') return std::nullopt;
    const std::string_view field = text.substr(colon + 1, length);
    text.remove_prefix(colon + 2 + length);
    return field;
}

template <class Number>
std::optional<Number> take_number(std::string_view& text) {
    const std::optional<std::string_view> field = take(text);
    if (!field || field->empty()) return std::nullopt;
    Number number{};
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), number);
    if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
    return number;
}

}  // namespace

std::string json_text(const nlohmann::json& document) {
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string job_text(const AnswerJob& job, const WorkerTerms& terms) {
    std::string text;
    put(text, JOB_MARK);
    put(text, std::to_string(terms.parent));
    put(text, std::to_string(terms.memory_bytes));
    put(text, std::to_string(terms.cpu_seconds));
    put(text, job.endpoint);
    put(text, std::to_string(job.query.size()));
    for (const QueryParameter& parameter : job.query) {
        put(text, parameter.name);
        put(text, parameter.value);
    }
    return text;
}

std::optional<JobText> read_job_text(std::string_view text) {
    JobText read;
    if (take(text) != JOB_MARK) return std::nullopt;
    const auto parent = take_number<long>(text);
    const auto memory = take_number<std::size_t>(text);
    const auto cpu = take_number<int>(text);
    const auto endpoint = take(text);
    const auto count = take_number<std::size_t>(text);
    if (!parent || !memory || !cpu || !endpoint || !count) return std::nullopt;
    read.terms = WorkerTerms{static_cast<pid_t>(*parent), *memory, *cpu};
    read.job.endpoint = std::string(*endpoint);
    for (std::size_t i = 0; i < *count; ++i) {
        const auto name = take(text);
        const auto value = take(text);
        if (!name || !value) return std::nullopt;
        read.job.query.push_back({std::string(*name), std::string(*value)});
    }
    if (!text.empty()) return std::nullopt;
    return read;
}

}  // namespace varnoke::plan
