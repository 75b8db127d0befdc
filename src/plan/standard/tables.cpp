#include "plan/standard/tables.hpp"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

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

// The lines that carry data: not empty, not comments, not the column heading.
std::vector<std::string_view> data_lines(std::string_view text) {
    std::vector<std::string_view> out;
    bool heading_seen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (!heading_seen) {
            heading_seen = true;
            continue;
        }
        out.push_back(line);
    }
    return out;
}

// The quoted text is passed apart from the reason: "literal" + std::string
// sets off a false -Wrestrict of g++ 12 at -O3.
[[noreturn]] void malformed(std::string_view line, std::string_view quoted, std::string_view why) {
    std::string message = "malformed table line \"";
    message.append(line).append("\": \"").append(quoted).append("\" ").append(why);
    throw std::runtime_error(message);
}

[[noreturn]] void malformed(std::string_view line, const std::string& why) {
    throw std::runtime_error("malformed table line \"" + std::string(line) + "\": " + why);
}

std::int64_t whole_number(std::string_view text, std::string_view line) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        malformed(line, text, "is not a whole number");
    return value;
}

// Ac/Re; Ac may be # (acceptance not permitted at this stage).
Criteria criteria(std::string_view text, std::string_view line) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) malformed(line, text, "is not Ac/Re");
    const std::string_view ac = text.substr(0, slash);
    return {ac == "#" ? NO_ACCEPTANCE : static_cast<int>(whole_number(ac, line)),
            static_cast<int>(whole_number(text.substr(slash + 1), line))};
}

// A cell that is a mark rather than a plan, or nothing.
std::optional<Cell::Kind> mark(std::string_view text) {
    if (text == "^") return Cell::Kind::up;
    if (text == "v") return Cell::Kind::down;
    if (text == "*") return Cell::Kind::use_single;
    if (text == "++") return Cell::Kind::use_double;
    if (text == ".") return Cell::Kind::none;
    return std::nullopt;
}

Cell cell(std::string_view text, int stages, std::string_view line) {
    if (const std::optional<Cell::Kind> kind = mark(text)) {
        if (*kind == Cell::Kind::use_double) malformed(line, text, "is a mark of the multiple tables only");
        return {*kind, {}};
    }
    Cell plan{Cell::Kind::plan, {}};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        plan.stages.push_back(criteria(text.substr(0, comma), line));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    if (static_cast<int>(plan.stages.size()) != stages)
        malformed(line, "a cell has " + std::to_string(plan.stages.size()) + " stages");
    return plan;
}

}  // namespace

const Row* Table::row(char letter) const {
    for (const Row& r : rows)
        if (r.letter == letter) return &r;
    return nullptr;
}

Table parse_plan_table(std::string_view text, int stages) {
    Table table;
    table.stages = stages;
    for (std::string_view line : data_lines(text)) {
        const std::vector<std::string_view> f = fields(line);
        if (f.size() != 2 + aql_labels.size()) malformed(line, "expected a letter, n and 26 cells");
        if (f[0].size() != 1) malformed(line, "the code letter is one letter");
        Row row;
        row.letter = f[0][0];
        row.sample_size = f[1] == "-" ? 0 : whole_number(f[1], line);
        for (std::size_t k = 2; k < f.size(); ++k)
            row.cells.push_back(cell(f[k], stages, line));
        table.rows.push_back(std::move(row));
    }
    return table;
}

Table parse_multiple_table(std::string_view text) {
    Table table;
    table.stages = MULTIPLE_STAGES;
    const std::vector<std::string_view> lines = data_lines(text);
    if (lines.size() % MULTIPLE_STAGES != 0)
        throw std::runtime_error("a multiple table has " + std::to_string(MULTIPLE_STAGES) +
                                 " lines for every code letter");
    for (std::size_t first = 0; first < lines.size(); first += MULTIPLE_STAGES) {
        Row row;
        for (int stage = 1; stage <= MULTIPLE_STAGES; ++stage) {
            const std::string_view line = lines[first + static_cast<std::size_t>(stage - 1)];
            const std::vector<std::string_view> f = fields(line);
            if (f.size() != 3 + aql_labels.size())
                malformed(line, "expected a letter, the stage, its cumulative sample size and 26 cells");
            if (f[0].size() != 1) malformed(line, "the code letter is one letter");
            if (stage == 1) {
                row.letter = f[0][0];
                row.sample_size = f[2] == "-" ? 0 : whole_number(f[2], line);
                row.cells.resize(aql_labels.size());
            } else if (f[0][0] != row.letter) {
                malformed(line, std::string("the stages of ") + row.letter + " are " +
                                    std::to_string(MULTIPLE_STAGES) + " lines");
            }
            if (whole_number(f[1], line) != stage)
                malformed(line, f[1], "is not stage " + std::to_string(stage));
            const std::int64_t cumulative = f[2] == "-" ? 0 : whole_number(f[2], line);
            if (cumulative != stage * row.sample_size)
                malformed(line, f[2], "is not the cumulative sample size of this stage");
            for (std::size_t k = 0; k < aql_labels.size(); ++k) {
                const std::string_view text_of_cell = f[3 + k];
                Cell& c = row.cells[k];
                const std::optional<Cell::Kind> kind = mark(text_of_cell);
                if (stage == 1) c.kind = kind.value_or(Cell::Kind::plan);
                if (kind.value_or(Cell::Kind::plan) != c.kind)
                    malformed(line, text_of_cell, "differs from the first stage of this cell");
                if (!kind) c.stages.push_back(criteria(text_of_cell, line));
            }
        }
        if (row.sample_size == 0)
            for (const Cell& c : row.cells)
                if (c.kind == Cell::Kind::plan)
                    throw std::runtime_error(std::string("code letter ") + row.letter +
                                             " has a plan but no sample size");
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<LotRange> parse_code_letter_table(std::string_view text) {
    std::vector<LotRange> out;
    for (std::string_view line : data_lines(text)) {
        const std::vector<std::string_view> f = fields(line);
        if (f.size() != 9) malformed(line, "expected two lot sizes and seven letters");
        LotRange range;
        range.from = whole_number(f[0], line);
        range.to = f[1] == "-" ? 0 : whole_number(f[1], line);
        for (std::size_t k = 0; k < 7; ++k) {
            if (f[2 + k].size() != 1) malformed(line, "a code letter is one letter");
            range.letters[k] = f[2 + k][0];
        }
        out.push_back(range);
    }
    return out;
}

const Table& single_table(Inspection inspection) {
    static const Table normal = parse_plan_table(text::single_normal(), 1);
    static const Table tightened = parse_plan_table(text::single_tightened(), 1);
    static const Table reduced = parse_plan_table(text::single_reduced(), 1);
    switch (inspection) {
        case Inspection::tightened:
            return tightened;
        case Inspection::reduced:
            return reduced;
        case Inspection::normal:
            break;
    }
    return normal;
}

const Table& double_table(Inspection inspection) {
    static const Table normal = parse_plan_table(text::double_normal(), 2);
    static const Table tightened = parse_plan_table(text::double_tightened(), 2);
    static const Table reduced = parse_plan_table(text::double_reduced(), 2);
    switch (inspection) {
        case Inspection::tightened:
            return tightened;
        case Inspection::reduced:
            return reduced;
        case Inspection::normal:
            break;
    }
    return normal;
}

const Table& multiple_table(Inspection inspection) {
    static const Table normal = parse_multiple_table(text::multiple_normal());
    static const Table tightened = parse_multiple_table(text::multiple_tightened());
    static const Table reduced = parse_multiple_table(text::multiple_reduced());
    switch (inspection) {
        case Inspection::tightened:
            return tightened;
        case Inspection::reduced:
            return reduced;
        case Inspection::normal:
            break;
    }
    return normal;
}

const Table& plan_table(Inspection inspection, int stages) {
    if (stages == MULTIPLE_STAGES) return multiple_table(inspection);
    return stages == 2 ? double_table(inspection) : single_table(inspection);
}

const std::vector<LotRange>& code_letter_table() {
    static const std::vector<LotRange> table = parse_code_letter_table(text::code_letters());
    return table;
}

std::string_view switching_rules() {
    return text::switching_rules();
}

char code_letter(std::int64_t lot, Level level) {
    const auto column = static_cast<std::size_t>(level);
    for (const LotRange& range : code_letter_table())
        if (lot >= range.from && (range.to == 0 || lot <= range.to)) return range.letters[column];
    return '?';
}

}  // namespace varnoke::plan::standard
