// The tables of the variables standard: MIL-STD-414 (1957), and of its
// civilian successor ANSI/ASQ Z1.9 the tables for variability known. Code
// letters by lot size and inspection level (Table A-2), and master tables of
// plans by code letter and AQL: the acceptability constant k (Form 1) or the
// maximum allowable percent nonconforming M (Form 2), with the sample size of
// the code letter or, in the tables for variability known, of each cell.
// The tables live as text in standard/tables/ (one line per printed row,
// their sources in each file's heading) and are compiled in; this reads them
// into cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::plan::standard {

struct VariablesCell {
    // value: a plan; down: use the first plan below the arrow in the same
    // column (its sample size and its k or M); none: no entry.
    enum class Kind { value, down, none };
    Kind kind = Kind::none;
    std::int64_t n = 0;  // the cell's own sample size where the table gives one, else 0
    double value = 0.0;  // k, or M in percent
};

struct VariablesRow {
    char letter = '?';
    std::int64_t sample_size = 0;  // 0 where each cell carries its own
    std::vector<VariablesCell> cells;
};

struct VariablesTable {
    // The AQL (percent) that heads each column, as printed; "-" for a column
    // without one (Z1.9's column of tightened inspection alone).
    std::vector<std::string> aqls;
    // The tightened AQL printed under each column, "-" where none; empty
    // when the table serves no tightened inspection.
    std::vector<std::string> tightened_aqls;
    std::vector<VariablesRow> rows;  // in printed order
    const VariablesRow* row(char letter) const;
};

struct VariablesLotRange {
    std::int64_t from = 0;
    std::int64_t to = 0;        // 0: no upper bound
    std::vector<char> letters;  // one per level, in the heading's order
};

struct VariablesCodeLetters {
    std::vector<std::string> levels;  // the heading's level names
    std::vector<VariablesLotRange> ranges;
};

// Readers of the text form; they throw std::runtime_error naming the line on
// a malformed table, which the tests turn into a failure.
VariablesTable parse_variables_table(std::string_view text);
VariablesCodeLetters parse_variables_code_letters(std::string_view text);

// The standards whose tables are compiled in.
enum class VariablesEdition { mil_std_414, z1_9 };

enum class VariablesInspection { normal, tightened, reduced };

// Form 1 gives the plan by k, Form 2 by M.
enum class VariablesForm { k, m };

enum class VariablesSigma { unknown, known };

// The table of an edition for a variability, a form and an inspection
// (normal and tightened share one), or nullptr where it is not in the data.
const VariablesTable* variables_table(VariablesEdition edition, VariablesSigma sigma, VariablesForm form,
                                      VariablesInspection inspection);
// Its name as the standard numbers it ("Table B-1", ...), or "".
std::string_view variables_table_name(VariablesEdition edition, VariablesSigma sigma, VariablesForm form,
                                      VariablesInspection inspection);

const VariablesCodeLetters& variables_code_letters(VariablesEdition edition);

// The letter of a lot at the level of the given index in the heading, or
// nothing when the lot is below the table's first range.
std::optional<char> variables_code_letter(VariablesEdition edition, std::int64_t lot, std::size_t level);

}  // namespace varnoke::plan::standard
