#include "plan/requests/variables_measurements.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t SHOWN_TEXT = 40;  // the longest text a message quotes

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The text as a message quotes it: cut short, control bytes as '?'.
std::string quoted(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, SHOWN_TEXT)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    if (text.size() > SHOWN_TEXT) shown += "...";
    return "\"" + shown + "\"";
}

// A refusal of the measurements: the file (`source`) and the problem on the
// command line; on the page the problem alone, the text being the field's.
[[noreturn]] void refuse_data(const std::string& source, const std::string& problem,
                              const std::string& page_problem) {
    refuse(MEASUREMENTS_PARAMETER, source, problem, {"", page_problem});
}

constexpr const char* CSV_HINT = " (a CSV file needs --column)";
constexpr const char* PAGE_CSV_HINT = " (a CSV text needs its column)";

struct Reader {
    const std::string& source;

    [[noreturn]] void fail(std::size_t line, const std::string& problem,
                           const std::string& page_hint = "") const {
        const std::string where = "line " + std::to_string(line) + ": ";
        refuse_data(source, where + problem, where + (page_hint.empty() ? problem : page_hint));
    }

    // A number, or nothing when the text is not one (with the reason).
    static std::optional<double> number(std::string_view text, std::string& why) {
        const std::string typed(text);
        for (const char c : typed) {
            const bool allowed =
                (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
            if (!allowed) {
                why = "is not a number";
                const std::string lower = [&] {
                    std::string l;
                    for (const char x : typed)
                        l += static_cast<char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x);
                    return l;
                }();
                for (const char* word :
                     {"nan", "+nan", "-nan", "inf", "+inf", "-inf", "infinity", "+infinity", "-infinity"}) {
                    if (lower == word) why = "is not a number (NaN and infinity are not measurements)";
                }
                return std::nullopt;
            }
        }
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(typed.c_str(), &end);
        if (typed.empty() || end != typed.c_str() + typed.size()) {
            why = "is not a number";
            return std::nullopt;
        }
        if (!std::isfinite(value) || errno == ERANGE) {
            why = "is out of range";
            return std::nullopt;
        }
        return value;
    }

    double value_of(std::string_view field, std::size_t line) const {
        std::string why;
        const std::optional<double> value = number(trimmed(field), why);
        if (!value) fail(line, quoted(trimmed(field)) + " " + why);
        return *value;
    }
};

// The fields of a CSV line: commas outside double quotes separate them; a
// quoted field's "" is one quote.
std::vector<std::string> csv_fields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted_field = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted_field) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted_field = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted_field = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::pair<std::size_t, std::string_view>> lines_of(std::string_view text) {
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    std::vector<std::pair<std::size_t, std::string_view>> lines;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ++number;
        const std::string_view line = text.substr(0, end);
        if (!trimmed(line).empty()) lines.emplace_back(number, line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void check_count(std::size_t count, const std::string& source) {
    if (count == 0) refuse_data(source, "holds no measurements", "the text holds no measurements");
    if (count == 1)
        refuse_data(source, "holds 1 measurement; a lot needs at least 2",
                    "the text holds 1 measurement; a lot needs at least 2");
}

}  // namespace

std::vector<double> read_measurements(std::string_view text, const std::optional<std::string>& column,
                                      const std::string& source) {
    const Reader reader{source};
    const std::vector<std::pair<std::size_t, std::string_view>> lines = lines_of(text);
    std::vector<double> values;
    const auto add = [&](double value) {
        if (values.size() == MAX_MEASUREMENTS)
            refuse_data(source, "holds more than " + std::to_string(MAX_MEASUREMENTS) + " measurements",
                        "the text holds more than " + std::to_string(MAX_MEASUREMENTS) + " measurements");
        values.push_back(value);
    };
    if (!column) {
        for (const auto& [number, line] : lines) {
            if (trimmed(line).find(',') != std::string_view::npos) {
                std::string why;
                if (!Reader::number(trimmed(line), why))
                    reader.fail(number, quoted(trimmed(line)) + " is not a number" + CSV_HINT,
                                quoted(trimmed(line)) + " is not a number" + PAGE_CSV_HINT);
            }
            add(reader.value_of(line, number));
        }
        check_count(values.size(), source);
        return values;
    }
    require_value(*column, "column");
    std::size_t index = 0;
    std::size_t first_data = 0;  // in `lines`
    std::string name;
    if (all_digits(*column)) {
        const std::int64_t position = read_count(*column, "column", "column number");
        if (position < 1) refuse("column", *column, "columns are numbered from 1");
        index = static_cast<std::size_t>(position - 1);
        name = "column " + *column;
        if (!lines.empty()) {
            const std::vector<std::string> first = csv_fields(lines.front().second);
            std::string why;
            if (index < first.size() && !Reader::number(trimmed(first[index]), why)) first_data = 1;
        }
    } else {
        if (lines.empty()) refuse_data(source, "holds no measurements", "the text holds no measurements");
        const std::vector<std::string> header = csv_fields(lines.front().second);
        std::string names;
        bool found = false;
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string field(trimmed(header[i]));
            if (!found && field == *column) {
                index = i;
                found = true;
            }
            names += (i == 0 ? "" : ", ") + quoted(field);
        }
        if (!found) refuse("column", *column, "the first line names no such column (it names " + names + ")");
        name = "column " + quoted(*column);
        first_data = 1;
    }
    for (std::size_t i = first_data; i < lines.size(); ++i) {
        const auto& [number, line] = lines[i];
        const std::vector<std::string> fields = csv_fields(line);
        if (index >= fields.size())
            reader.fail(number, "has " + std::to_string(fields.size()) + " field" +
                                    (fields.size() == 1 ? "" : "s") + ", no " + name);
        if (trimmed(fields[index]).empty()) reader.fail(number, "the field of " + name + " is empty");
        add(reader.value_of(fields[index], number));
    }
    check_count(values.size(), source);
    return values;
}

}  // namespace varnoke::plan
