#include "plan/serve/request_head.hpp"

#include <algorithm>
#include <cstring>

namespace varnoke::plan {

namespace {

// RFC 9110, 5.6.2: the characters of a token (a method, a field name).
bool is_token_character(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_token_character);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The line without its line end (CR LF or LF).
std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Whether a comma-separated field value lists `word` (Connection: close).
bool lists(std::string_view value, std::string_view word) {
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        if (same_word(trimmed(value.substr(0, comma)), word)) return true;
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return false;
}

}  // namespace

const std::string* RequestHead::field(std::string_view name) const {
    for (const HeaderField& f : fields) {
        if (f.name == name) return &f.value;
    }
    return nullptr;
}

std::size_t RequestHead::count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(fields.begin(), fields.end(), [&](const HeaderField& f) { return f.name == name; }));
}

bool RequestHead::keep_alive() const {
    bool close = false;
    bool keep = false;
    for (const HeaderField& f : fields) {
        if (f.name != "connection") continue;
        close = close || lists(f.value, "close");
        keep = keep || lists(f.value, "keep-alive");
    }
    if (close) return false;
    return minor_version >= 1 || keep;
}

HeadReader::State HeadReader::refuse(int status, std::string problem) {
    refusal_ = HeadRefusal{status, std::move(problem)};
    return State::refused;
}

HeadReader::State HeadReader::read(std::string_view bytes) {
    if (!line_found_) {
        // Empty lines before the request line.
        while (line_start_ < bytes.size()) {
            if (bytes[line_start_] == '\n') {
                ++line_start_;
            } else if (bytes[line_start_] == '\r' && line_start_ + 1 < bytes.size() &&
                       bytes[line_start_ + 1] == '\n') {
                line_start_ += 2;
            } else {
                break;
            }
            if (line_start_ > limits_.request_line)
                return refuse(400, "too many empty lines before the request");
        }
        scanned_ = std::max(scanned_, line_start_);
        const std::size_t end = bytes.find('\n', scanned_);
        if (end == std::string_view::npos) {
            scanned_ = bytes.size();
            // One byte more than the limit may still be the CR of CR LF.
            if (bytes.size() - line_start_ > limits_.request_line + 1)
                return refuse(414, "the request line is longer than " + std::to_string(limits_.request_line) +
                                       " bytes");
            return State::incomplete;
        }
        if (without_line_end(bytes.substr(line_start_, end + 1 - line_start_)).size() > limits_.request_line)
            return refuse(
                414, "the request line is longer than " + std::to_string(limits_.request_line) + " bytes");
        line_found_ = true;
        line_end_ = end + 1;
        scanned_ = line_end_;
        probe_ = line_end_;
    }
    // The field lines, one at a time from scanned_ (the start of the line
    // not yet ended); probe_ is how far that line has been searched.
    for (;;) {
        if (scanned_ < bytes.size()) {
            const char first = bytes[scanned_];
            if (first == '\n') return finish(bytes.substr(0, scanned_ + 1));
            if (first == '\r' && scanned_ + 1 < bytes.size() && bytes[scanned_ + 1] == '\n')
                return finish(bytes.substr(0, scanned_ + 2));
        }
        const std::size_t end = bytes.find('\n', std::max(probe_, scanned_));
        const std::size_t block = (end == std::string_view::npos ? bytes.size() : end + 1) - line_end_;
        if (block > limits_.header_block)
            return refuse(
                431, "the header fields are longer than " + std::to_string(limits_.header_block) + " bytes");
        if (end == std::string_view::npos) {
            probe_ = bytes.size();
            return State::incomplete;
        }
        if (++fields_ > limits_.header_count)
            return refuse(431, "more than " + std::to_string(limits_.header_count) + " header fields");
        scanned_ = end + 1;
        probe_ = scanned_;
    }
}

HeadReader::State HeadReader::finish(std::string_view bytes) {
    if (bytes.size() - line_end_ > limits_.header_block)
        return refuse(431,
                      "the header fields are longer than " + std::to_string(limits_.header_block) + " bytes");
    length_ = bytes.size();

    // METHOD SP target SP HTTP/1.x, with one blank each.
    const std::string_view line = without_line_end(bytes.substr(line_start_, line_end_ - line_start_));
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return refuse(400, "the request line is not \"METHOD /path HTTP/1.1\"");
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!is_token(method)) return refuse(400, "the request line is not \"METHOD /path HTTP/1.1\"");
    const bool version_form = version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[5] >= '0' &&
                              version[5] <= '9' && version[6] == '.' && version[7] >= '0' &&
                              version[7] <= '9';
    if (!version_form) return refuse(400, "the request line is not \"METHOD /path HTTP/1.1\"");
    if (version[5] != '1') return refuse(505, "only HTTP/1.0 and HTTP/1.1 are served");
    if (target.empty() || target.front() != '/')
        return refuse(400, "the request target is not a path starting with /");
    for (const char c : target) {
        if (c < '!' || c > '~')
            return refuse(400, "the request target holds a byte that is not visible ASCII");
    }
    head_.method = std::string(method);
    head_.target = std::string(target);
    head_.minor_version = version[7] == '0' ? 0 : 1;

    // name ":" OWS value OWS, one to a line.
    std::string_view rest = bytes.substr(line_end_);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end + 1);
        rest.remove_prefix(raw.size());
        const std::string_view text = without_line_end(raw);
        if (text.empty()) break;  // the blank line that ends the head
        if (text.front() == ' ' || text.front() == '\t')
            return refuse(400, "a header field is folded over two lines");
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || !is_token(text.substr(0, colon)))
            return refuse(400, "a header line is not \"Name: value\"");
        const std::string_view value = trimmed(text.substr(colon + 1));
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7f)
                return refuse(400, "a header field's value holds a control byte");
        }
        HeaderField field{std::string(text.substr(0, colon)), std::string(value)};
        std::transform(field.name.begin(), field.name.end(), field.name.begin(), lower);
        head_.fields.push_back(std::move(field));
    }

    const std::size_t hosts = head_.count("host");
    if (hosts > 1 || (head_.minor_version == 1 && hosts == 0))
        return refuse(400, "an HTTP/1.1 request names its host in one Host field");

    // The framing of a body (RFC 9112, 6): the server reads none, so a body
    // that is announced at all must be announced unambiguously, and the
    // connection is closed after the answer.
    const std::size_t lengths = head_.count("content-length");
    const std::size_t encodings = head_.count("transfer-encoding");
    if (lengths > 0 && encodings > 0)
        return refuse(400, "a request with both Content-Length and Transfer-Encoding is refused");
    if (lengths > 1) return refuse(400, "a request with more than one Content-Length is refused");
    bool body = false;
    if (lengths == 1) {
        const std::string& length = *head_.field("content-length");
        if (length.empty() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(400, "Content-Length is not a decimal number");
        body = length.find_first_not_of('0') != std::string::npos;
    }
    for (const HeaderField& f : head_.fields) {
        if (f.name != "transfer-encoding") continue;
        // A list of codings, each a token with parameters after ";"; empty
        // elements are allowed (RFC 9110, 5.6.1), an empty list is not.
        bool named = false;
        for (std::string_view value = f.value; !value.empty();) {
            const std::size_t comma = value.find(',');
            const std::string_view element = trimmed(value.substr(0, comma));
            value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
            if (element.empty()) continue;
            if (!is_token(trimmed(element.substr(0, element.find(';')))))
                return refuse(400, "Transfer-Encoding is malformed");
            named = true;
        }
        if (!named) return refuse(400, "Transfer-Encoding is malformed");
        body = true;
    }
    if (body && (head_.method == "GET" || head_.method == "HEAD"))
        return refuse(400, "a GET or HEAD request carries no body");
    head_.has_body = body;
    return State::complete;
}

std::string_view HeadReader::partial_method(std::string_view bytes) const {
    const std::string_view line = bytes.substr(std::min(line_start_, bytes.size()));
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank > 32 || !is_token(line.substr(0, blank))) return {};
    return line.substr(0, blank);
}

std::string_view HeadReader::partial_target(std::string_view bytes) const {
    const std::string_view method = partial_method(bytes);
    if (method.empty()) return {};
    std::string_view line = bytes.substr(line_start_ + method.size() + 1);
    line = line.substr(0, line.find_first_of(" \r\n"));
    return line;
}

}  // namespace varnoke::plan
