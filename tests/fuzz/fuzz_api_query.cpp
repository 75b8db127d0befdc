// Fuzz target for the classroom server's reading of a request: the input is
// the bytes of a connection, read as a request head (whole, and in pieces
// whose size the first byte picks), and its target, or failing that the
// input itself, read as the API's query and checked against an endpoint.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "plan/serve/api_query.hpp"
#include "plan/serve/request_head.hpp"

namespace {

using namespace varnoke::plan;

bool is_visible(char c) {
    return c >= '!' && c <= '~';
}

bool is_unreserved(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::strchr("-._~", c) != nullptr;
}

std::string percent_encoded(std::string_view text) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_unreserved(byte) && byte != '\0') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 15]);
        }
    }
    return out;
}

struct HeadOutcome {
    HeadReader::State state = HeadReader::State::incomplete;
    int status = 0;
    std::size_t length = 0;
    RequestHead head;
};

HeadOutcome read_head(std::string_view bytes, std::size_t step) {
    HeadReader reader;
    HeadOutcome outcome;
    for (std::size_t size = std::min(step, bytes.size());; size = std::min(size + step, bytes.size())) {
        outcome.state = reader.read(bytes.substr(0, size));
        if (outcome.state != HeadReader::State::incomplete || size == bytes.size()) {
            // An unfinished head never holds more than the reader allows.
            if (outcome.state == HeadReader::State::incomplete) FUZZ_CHECK(size <= reader.most_bytes());
            if (outcome.state == HeadReader::State::refused) {
                outcome.status = reader.refusal().status;
                FUZZ_CHECK(!reader.refusal().problem.empty());
                // What the log shows of a refused request is part of it.
                const std::string_view method = reader.partial_method(bytes.substr(0, size));
                FUZZ_CHECK(method.size() <= 32 &&
                           bytes.substr(0, size).find(method) != std::string_view::npos);
            }
            if (outcome.state == HeadReader::State::complete) {
                outcome.length = reader.length();
                outcome.head = reader.head();
            }
            return outcome;
        }
    }
}

void check_head(const HeadOutcome& outcome, std::string_view bytes) {
    if (outcome.state == HeadReader::State::refused) {
        const int status = outcome.status;
        FUZZ_CHECK(status == 400 || status == 414 || status == 431 || status == 505);
        return;
    }
    if (outcome.state != HeadReader::State::complete) return;
    const RequestHead& head = outcome.head;
    FUZZ_CHECK(outcome.length <= bytes.size());
    const std::string_view taken = bytes.substr(0, outcome.length);
    FUZZ_CHECK(taken.size() >= 2 && taken.back() == '\n');
    FUZZ_CHECK(!head.method.empty() && head.target.front() == '/');
    for (const char c : head.method + head.target)
        FUZZ_CHECK(is_visible(c));
    FUZZ_CHECK(head.minor_version == 0 || head.minor_version == 1);
    FUZZ_CHECK(head.count("host") <= 1 && (head.minor_version == 0 || head.count("host") == 1));
    // No body may follow a head that is accepted, unless the connection
    // closes after it (has_body): its bytes are never read as a request.
    if (head.method == "GET" || head.method == "HEAD") FUZZ_CHECK(!head.has_body);
    FUZZ_CHECK(!(head.count("content-length") > 0 && head.count("transfer-encoding") > 0));
    for (const HeaderField& field : head.fields) {
        FUZZ_CHECK(!field.name.empty());
        for (const char c : field.name)
            FUZZ_CHECK(is_visible(c) && !(c >= 'A' && c <= 'Z') && c != ':');
        for (const char c : field.value)
            FUZZ_CHECK(c == '\t' || static_cast<unsigned char>(c) >= 0x20);
        FUZZ_CHECK(field.value.empty() || (field.value.front() != ' ' && field.value.back() != ' '));
    }
}

// The query's items are the non-empty pieces between '&' after the first
// '?' and before '#'; each decodes to no more bytes than it has, and to the
// same bytes when it holds no '%'.
void check_query(std::string_view target) {
    const Query query = parse_query(target);
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        FUZZ_CHECK(query.empty());
        return;
    }
    std::string_view rest = target.substr(mark + 1);
    rest = rest.substr(0, rest.find('#'));
    std::size_t items = 0;
    std::size_t index = 0;
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find('&', start), rest.size());
        const std::string_view item = rest.substr(start, end - start);
        if (!item.empty()) {
            ++items;
            FUZZ_CHECK(index < query.size());
            const QueryParameter& parameter = query[index++];
            const std::size_t equals = item.find('=');
            const std::string_view name = item.substr(0, equals);
            const std::string_view value = equals == std::string_view::npos ? "" : item.substr(equals + 1);
            FUZZ_CHECK(parameter.name.size() <= name.size() && parameter.value.size() <= value.size());
            if (name.find('%') == std::string_view::npos) FUZZ_CHECK(parameter.name == name);
            if (value.find('%') == std::string_view::npos) FUZZ_CHECK(parameter.value == value);
        }
        start = end + 1;
    }
    FUZZ_CHECK(query.size() == items);

    // Every parameter, encoded whole, reads back as it was: names and values
    // may hold any byte, '&', '=', '#' and '%' included.
    std::string encoded = "/api/x?";
    for (const QueryParameter& parameter : query)
        encoded += percent_encoded(parameter.name) + "=" + percent_encoded(parameter.value) + "&";
    const Query again = parse_query(encoded);
    FUZZ_CHECK(again.size() == query.size());
    for (std::size_t j = 0; j < query.size(); ++j)
        FUZZ_CHECK(again[j].name == query[j].name && again[j].value == query[j].value);

    // The checks: a query passes only when every parameter is the
    // endpoint's, within the bounds, and given once unless it may repeat;
    // a refusal is a 400 that names a parameter of the query.
    const ApiEndpoint endpoint{"curve", {{"plan", true}, {"lot"}, {"yield"}, {"at"}}, false, nullptr};
    const std::optional<ApiAnswer> refusal = varnoke::plan::check_query(endpoint, query);
    bool acceptable = query.size() <= MAX_QUERY_PARAMETERS;
    std::set<std::string> seen;
    for (const QueryParameter& parameter : query) {
        const bool known = parameter.name == "plan" || parameter.name == "lot" || parameter.name == "yield" ||
                           parameter.name == "at";
        const bool repeated = parameter.name != "plan" && !seen.insert(parameter.name).second;
        if (!known || repeated || parameter.value.size() > MAX_QUERY_VALUE_LENGTH) acceptable = false;
    }
    FUZZ_CHECK(refusal.has_value() != acceptable);
    if (refusal) {
        FUZZ_CHECK(refusal->status == 400);
        const std::string named = refusal->body.at("error").at("parameter");
        bool in_query = named == "query";
        for (const QueryParameter& parameter : query)
            in_query = in_query || parameter.name == named;
        FUZZ_CHECK(in_query);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HeadOutcome whole = read_head(bytes, std::max<std::size_t>(bytes.size(), 1));
    check_head(whole, bytes);
    // The same bytes in pieces give the same head, or the same refusal.
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 17;
    const HeadOutcome pieces = read_head(bytes, step);
    FUZZ_CHECK(pieces.state == whole.state && pieces.status == whole.status && pieces.length == whole.length);
    if (whole.state == HeadReader::State::complete) {
        FUZZ_CHECK(pieces.head.target == whole.head.target &&
                   pieces.head.fields.size() == whole.head.fields.size());
        check_query(whole.head.target);
    } else {
        check_query(bytes);
    }
    return 0;
}
