#include "plan/standard/variables_lookup.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace varnoke::plan::standard {
namespace {

constexpr std::array<VariablesForm, 2> FORMS = {VariablesForm::k, VariablesForm::m};

// The table that gives an inspection's columns: Form 1's, else Form 2's.
const VariablesTable* column_table(VariablesEdition edition, VariablesSigma sigma,
                                   VariablesInspection inspection) {
    for (const VariablesForm form : FORMS)
        if (const VariablesTable* table = variables_table(edition, sigma, form, inspection)) return table;
    return nullptr;
}

// The labels of the inspection's columns, "-" where a column has none.
const std::vector<std::string>* column_labels(const VariablesTable& table, VariablesInspection inspection) {
    if (inspection == VariablesInspection::tightened)
        return table.tightened_aqls.empty() ? nullptr : &table.tightened_aqls;
    return &table.aqls;
}

std::optional<double> label_value(const std::string& label) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), value);
    if (error != std::errc{} || end != label.data() + label.size()) return std::nullopt;
    return value;
}

struct Reached {
    const VariablesRow* row = nullptr;
    const VariablesCell* cell = nullptr;
    bool moved = false;
};

// Walks down the column from the letter's row to the first cell that is not
// an arrow; an arrow leaving the table or reaching an empty cell is a fault
// of the table.
std::optional<Reached> follow(const VariablesTable& table, char letter, std::size_t column) {
    std::size_t r = 0;
    while (r < table.rows.size() && table.rows[r].letter != letter)
        ++r;
    if (r == table.rows.size() || column >= table.rows[r].cells.size()) return std::nullopt;
    Reached at{&table.rows[r], &table.rows[r].cells[column], false};
    while (at.cell->kind == VariablesCell::Kind::down) {
        if (++r == table.rows.size()) return std::nullopt;
        at = {&table.rows[r], &table.rows[r].cells[column], true};
    }
    if (at.cell->kind != VariablesCell::Kind::value) return std::nullopt;
    return at;
}

}  // namespace

std::string_view variables_edition_name(VariablesEdition edition) {
    return edition == VariablesEdition::z1_9 ? "ANSI/ASQ Z1.9" : "MIL-STD-414";
}

std::optional<VariablesEdition> parse_variables_edition(std::string_view text) {
    if (text == "414" || text == "mil-std-414" || text == "MIL-STD-414") return VariablesEdition::mil_std_414;
    if (text == "z1.9" || text == "Z1.9") return VariablesEdition::z1_9;
    return std::nullopt;
}

std::string variables_edition_names() {
    return "414 (MIL-STD-414) or z1.9 (ANSI/ASQ Z1.9)";
}

const std::vector<std::string>& variables_levels(VariablesEdition edition) {
    return variables_code_letters(edition).levels;
}

std::size_t default_variables_level(VariablesEdition edition) {
    // IV is MIL-STD-414's usual level, II Z1.9's.
    const std::optional<std::size_t> level =
        parse_variables_level(edition, edition == VariablesEdition::z1_9 ? "II" : "IV");
    return level.value_or(0);
}

std::optional<std::size_t> parse_variables_level(VariablesEdition edition, std::string_view text) {
    static constexpr std::array<std::string_view, 5> numerals = {"I", "II", "III", "IV", "V"};
    static constexpr std::array<std::string_view, 5> digits = {"1", "2", "3", "4", "5"};
    const std::vector<std::string>& levels = variables_levels(edition);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const std::string& level = levels[k];
        if (text == level) return k;
        // S-3 also as S3.
        if (level.size() == 3 && level[0] == 'S' && level[1] == '-' && text.size() == 2 && text[0] == 'S' &&
            text[1] == level[2])
            return k;
        for (std::size_t d = 0; d < numerals.size(); ++d)
            if (level == numerals[d] && text == digits[d]) return k;
    }
    return std::nullopt;
}

std::string variables_level_names(VariablesEdition edition) {
    std::string out;
    for (const std::string& level : variables_levels(edition)) {
        if (!out.empty()) out += ", ";
        out += level;
    }
    return out;
}

std::string_view variables_inspection_name(VariablesInspection inspection) {
    switch (inspection) {
        case VariablesInspection::tightened:
            return "tightened";
        case VariablesInspection::reduced:
            return "reduced";
        case VariablesInspection::normal:
            break;
    }
    return "normal";
}

std::optional<VariablesInspection> parse_variables_inspection(std::string_view text) {
    for (const VariablesInspection i :
         {VariablesInspection::normal, VariablesInspection::tightened, VariablesInspection::reduced})
        if (text == variables_inspection_name(i)) return i;
    return std::nullopt;
}

bool has_variables_plans(VariablesEdition edition, VariablesSigma sigma, VariablesInspection inspection) {
    const VariablesTable* table = column_table(edition, sigma, inspection);
    return table != nullptr && column_labels(*table, inspection) != nullptr;
}

std::vector<std::string> variables_aqls(VariablesEdition edition, VariablesSigma sigma,
                                        VariablesInspection inspection) {
    std::vector<std::string> out;
    const VariablesTable* table = column_table(edition, sigma, inspection);
    if (table == nullptr) return out;
    const std::vector<std::string>* labels = column_labels(*table, inspection);
    if (labels == nullptr) return out;
    for (const std::string& label : *labels)
        if (label != "-") out.push_back(label);
    return out;
}

std::string variables_aql_list(VariablesEdition edition, VariablesSigma sigma,
                               VariablesInspection inspection) {
    std::string out;
    for (const std::string& label : variables_aqls(edition, sigma, inspection)) {
        if (!out.empty()) out += ", ";
        out += label;
    }
    return out;
}

std::optional<std::size_t> variables_aql_column(VariablesEdition edition, VariablesSigma sigma,
                                                VariablesInspection inspection, double aql) {
    const VariablesTable* table = column_table(edition, sigma, inspection);
    if (table == nullptr) return std::nullopt;
    const std::vector<std::string>* labels = column_labels(*table, inspection);
    if (labels == nullptr) return std::nullopt;
    for (std::size_t c = 0; c < labels->size(); ++c) {
        const std::optional<double> value = label_value((*labels)[c]);
        if (value && std::fabs(aql - *value) <= 1e-9 * *value) return c;
    }
    return std::nullopt;
}

std::optional<std::string> variables_aql_label(VariablesEdition edition, VariablesSigma sigma,
                                               VariablesInspection inspection, double aql) {
    const std::optional<std::size_t> column = variables_aql_column(edition, sigma, inspection, aql);
    if (!column) return std::nullopt;
    return (*column_labels(*column_table(edition, sigma, inspection), inspection))[*column];
}

std::optional<VariablesStandardPlan> variables_plan_for_letter(VariablesEdition edition, char letter,
                                                               std::size_t column,
                                                               VariablesInspection inspection,
                                                               VariablesSigma sigma) {
    VariablesStandardPlan plan;
    plan.code_letter = letter;
    bool found = false;
    for (const VariablesForm form : FORMS) {
        const VariablesTable* table = variables_table(edition, sigma, form, inspection);
        if (table == nullptr) continue;
        const std::optional<Reached> at = follow(*table, letter, column);
        if (!at) return std::nullopt;
        const std::int64_t n = at->cell->n > 0 ? at->cell->n : at->row->sample_size;
        if (n <= 0) return std::nullopt;
        // The two forms print one plan in each cell.
        if (found && (n != plan.n || at->row->letter != plan.letter_used || at->moved != plan.arrow_followed))
            return std::nullopt;
        found = true;
        plan.n = n;
        plan.letter_used = at->row->letter;
        plan.arrow_followed = at->moved;
        if (form == VariablesForm::k) {
            plan.k = at->cell->value;
            plan.k_table = variables_table_name(edition, sigma, form, inspection);
        } else {
            plan.m_percent = at->cell->value;
            plan.m_table = variables_table_name(edition, sigma, form, inspection);
        }
    }
    if (!found) return std::nullopt;
    return plan;
}

std::optional<VariablesStandardPlan> look_up_variables(const VariablesLookup& request) {
    const std::optional<char> letter = variables_code_letter(request.edition, request.lot, request.level);
    if (!letter) return std::nullopt;
    std::optional<VariablesStandardPlan> plan = variables_plan_for_letter(
        request.edition, *letter, request.column, request.inspection, request.sigma);
    if (plan) plan->inspect_all = plan->n >= request.lot;
    return plan;
}

}  // namespace varnoke::plan::standard
