#include "plan/standard/variables_tables.hpp"

#include <charconv>
#include <stdexcept>

#include "plan/standard/tables_text.hpp"

namespace varnoke::plan::standard {
namespace {

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The lines that are neither empty nor comments, the heading first.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.front() != '#' && !fields(line).empty()) out.push_back(line);
    }
    return out;
}

[[noreturn]] void malformed(std::string_view line, const std::string& why) {
    throw std::runtime_error("malformed table line \"" + std::string(line) + "\": " + why);
}

// The text in double quotes, built without the concatenation of a literal and
// a string that sets off a false -Wrestrict of g++ 12 at -O3.
std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out.append(text);
    out.push_back('"');
    return out;
}

std::int64_t whole_number(std::string_view text, std::string_view line) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1)
        malformed(line, quoted(text).append(" is not a sample size"));
    return value;
}

double positive_number(std::string_view text, std::string_view line) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !(value > 0.0))
        malformed(line, quoted(text).append(" is not a positive number"));
    return value;
}

// A cell: a number, n:number (a cell with its own sample size), v or ".".
VariablesCell cell_of(std::string_view text, bool own_sizes, std::string_view line) {
    if (text == "v") return {VariablesCell::Kind::down, 0, 0.0};
    if (text == ".") return {VariablesCell::Kind::none, 0, 0.0};
    const std::size_t colon = text.find(':');
    if (own_sizes != (colon != std::string_view::npos))
        malformed(line, own_sizes ? "a cell of a row without a sample size is n:value"
                                  : "a row with a sample size has cells of one value");
    if (!own_sizes) return {VariablesCell::Kind::value, 0, positive_number(text, line)};
    return {VariablesCell::Kind::value, whole_number(text.substr(0, colon), line),
            positive_number(text.substr(colon + 1), line)};
}

}  // namespace

const VariablesRow* VariablesTable::row(char letter) const {
    for (const VariablesRow& r : rows)
        if (r.letter == letter) return &r;
    return nullptr;
}

VariablesTable parse_variables_table(std::string_view text) {
    const std::vector<std::string_view> lines = lines_of(text);
    if (lines.empty()) throw std::runtime_error("a variables table without a heading");
    VariablesTable table;
    const std::vector<std::string_view> heading = fields(lines.front());
    if (heading.size() < 3 || heading[0] != "letter" || heading[1] != "n")
        malformed(lines.front(), "the heading is letter, n and the AQLs");
    for (std::size_t k = 2; k < heading.size(); ++k)
        table.aqls.emplace_back(heading[k]);
    const std::size_t columns = table.aqls.size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        if (f.size() != 2 + columns)
            malformed(lines[i], "expected " + std::to_string(2 + columns) + " fields");
        if (f[0] == "tightened") {
            if (i != 1 || f[1] != "-") malformed(lines[i], "the tightened AQLs follow the heading, n is -");
            for (std::size_t k = 2; k < f.size(); ++k)
                table.tightened_aqls.emplace_back(f[k]);
            continue;
        }
        if (f[0].size() != 1) malformed(lines[i], "the code letter is one letter");
        VariablesRow row;
        row.letter = f[0][0];
        const bool own_sizes = f[1] == "-";
        row.sample_size = own_sizes ? 0 : whole_number(f[1], lines[i]);
        for (std::size_t k = 2; k < f.size(); ++k)
            row.cells.push_back(cell_of(f[k], own_sizes, lines[i]));
        table.rows.push_back(std::move(row));
    }
    return table;
}

VariablesCodeLetters parse_variables_code_letters(std::string_view text) {
    const std::vector<std::string_view> lines = lines_of(text);
    if (lines.empty()) throw std::runtime_error("a code letter table without a heading");
    VariablesCodeLetters table;
    const std::vector<std::string_view> heading = fields(lines.front());
    if (heading.size() < 3 || heading[0] != "lot_from" || heading[1] != "lot_to")
        malformed(lines.front(), "the heading is lot_from, lot_to and the levels");
    for (std::size_t k = 2; k < heading.size(); ++k)
        table.levels.emplace_back(heading[k]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        if (f.size() != heading.size()) malformed(lines[i], "expected two lot sizes and a letter a level");
        VariablesLotRange range;
        range.from = whole_number(f[0], lines[i]);
        range.to = f[1] == "-" ? 0 : whole_number(f[1], lines[i]);
        for (std::size_t k = 2; k < f.size(); ++k) {
            if (f[k].size() != 1) malformed(lines[i], "a code letter is one letter");
            range.letters.push_back(f[k][0]);
        }
        table.ranges.push_back(std::move(range));
    }
    return table;
}

const VariablesTable* variables_table(VariablesEdition edition, VariablesSigma sigma, VariablesForm form,
                                      VariablesInspection inspection) {
    static const VariablesTable b1 = parse_variables_table(text::mil414_b1_k());
    static const VariablesTable b2 = parse_variables_table(text::mil414_b2_k_reduced());
    static const VariablesTable b3 = parse_variables_table(text::mil414_b3_m());
    static const VariablesTable b4 = parse_variables_table(text::mil414_b4_m_reduced());
    static const VariablesTable d_known = parse_variables_table(text::z19_d_m_known());
    static const VariablesTable d_known_reduced = parse_variables_table(text::z19_d_m_known_reduced());
    const bool reduced = inspection == VariablesInspection::reduced;
    if (edition == VariablesEdition::mil_std_414 && sigma == VariablesSigma::unknown) {
        if (form == VariablesForm::k) return reduced ? &b2 : &b1;
        return reduced ? &b4 : &b3;
    }
    if (edition == VariablesEdition::z1_9 && sigma == VariablesSigma::known && form == VariablesForm::m)
        return reduced ? &d_known_reduced : &d_known;
    return nullptr;
}

std::string_view variables_table_name(VariablesEdition edition, VariablesSigma sigma, VariablesForm form,
                                      VariablesInspection inspection) {
    const bool reduced = inspection == VariablesInspection::reduced;
    if (edition == VariablesEdition::mil_std_414 && sigma == VariablesSigma::unknown) {
        if (form == VariablesForm::k) return reduced ? "Table B-2" : "Table B-1";
        return reduced ? "Table B-4" : "Table B-3";
    }
    if (edition == VariablesEdition::z1_9 && sigma == VariablesSigma::known && form == VariablesForm::m)
        return reduced ? "Section D, reduced" : "Section D";
    return "";
}

const VariablesCodeLetters& variables_code_letters(VariablesEdition edition) {
    static const VariablesCodeLetters mil414 = parse_variables_code_letters(text::mil414_a2_code_letters());
    static const VariablesCodeLetters z19 = parse_variables_code_letters(text::z19_a2_code_letters());
    return edition == VariablesEdition::z1_9 ? z19 : mil414;
}

std::optional<char> variables_code_letter(VariablesEdition edition, std::int64_t lot, std::size_t level) {
    const VariablesCodeLetters& table = variables_code_letters(edition);
    if (level >= table.levels.size()) return std::nullopt;
    for (const VariablesLotRange& range : table.ranges)
        if (lot >= range.from && (range.to == 0 || lot <= range.to)) return range.letters[level];
    return std::nullopt;
}

}  // namespace varnoke::plan::standard
