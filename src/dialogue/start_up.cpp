// The start-up sequence. The mode and the two file names are settled here and
// used nowhere else; the two files stay open until the run ends.
#include "start_up.hpp"

#include <cstdio>
#include <cstring>

#include "answer_reading.hpp"
#include "file_names.hpp"

namespace varnoke {

namespace {

constexpr const char* FALLBACK_REPORT_NAME = "varnoke.out";

void print_banner(std::FILE* out) {
    std::fprintf(out, "\n\n                 Acceptable Quality Level (AQL),");
    std::fprintf(out, "\n               Indifference Quality Level (IQL) and");
    std::fprintf(out, "\n               Unacceptable Quality Level (UQL) for");
    std::fprintf(out, "\n                 Single-Stage Binomial Sampling");
    std::fprintf(out, "\n\n                 VARNOKE.EXE....Version 9308");
    std::fprintf(out, "\n\n                A Quality Assurance Training Tool:");
    // The credit lines; the second ends with the two line ends that the next
    // line, which starts with a tab, relies on.
    std::fprintf(out, "\n            practice in judging single-stage sampling plans");
    std::fprintf(out, "\n\n            for classroom and self-study use only\n\n");
    std::fprintf(out, "\tWill Parameter Settings be Input via K = Keyboard ? ...or");
    std::fprintf(out, "\n\t                                     B = Batch File ?");
}

void print_introduction(std::FILE* out) {
    std::fprintf(out, "\n\nThis software calculates lower and upper confidence limits on the");
    std::fprintf(out, "\npercentage of nonconforming units in an infinite population of");
    std::fprintf(out, "\nunits given accept - reject numbers for random sampling.");
}

char fold_mode_letter(char c) {
    if (c == 'k') return 'K';
    if (c == 'b') return 'B';
    return c;
}

// Opens a file for reading and tries its first character, so that a name that
// opens but cannot be read (a directory, say) counts as not opened.
std::FILE* open_for_reading(const char* name) {
    std::FILE* file = std::fopen(name, "r");
    if (file == nullptr) return nullptr;
    const int first = std::getc(file);
    if (first == EOF && std::ferror(file) != 0) {
        std::fclose(file);
        return nullptr;
    }
    std::ungetc(first, file);  // no-op for EOF: an empty file is read as ended
    return file;
}

}  // namespace

bool choose_input_mode(RunState& state) {
    std::fprintf(state.console_out, "\n\n\tPress the   K   or   B   key now --> ");
    for (;;) {
        if (!read_console_line(state)) return false;
        // An empty line yields no character and so no mode.
        const char letter = fold_mode_letter(state.line[0]);
        if (letter == 'K' || letter == 'B') {
            state.mode = letter;
            return true;
        }
        std::fprintf(state.console_out, "\r\tENTER either K  or  B  ...Try Again --> ");
    }
}

bool open_batch_input(RunState& state) {
    std::fprintf(state.console_out, "\n\n\tSpecify filename of Batch Input File [%s] : ", state.inp_name);
    if (!read_console_line(state)) return false;
    if (!is_empty_answer(state.line)) convert_word(state.line, state.inp_name);
    cut_base_name(state.inp_name);
    std::strcpy(state.out_name, state.inp_name);
    std::strcat(state.inp_name, ".inp");
    std::fprintf(state.console_out, "\n\tThe Batch Input file is to be: %s\n", state.inp_name);

    state.answer_stream = open_for_reading(state.inp_name);
    if (state.answer_stream == nullptr) {
        std::fprintf(state.console_out, "\tCannot read Batch Input file: %s\n", state.inp_name);
        std::fprintf(state.console_out, "\t...using Keyboard Input from standard Infile, stdin.\n");
        state.mode = 'K';
    }
    return true;
}

bool open_report_file(RunState& state) {
    std::fprintf(state.console_out,
                 "\n\n\tSpecify filename to save primary VARNOKE Output [%s] : ", state.out_name);
    if (!read_answer(state, std::span<char>(state.out_name))) return false;
    cut_base_name(state.out_name);
    std::strcat(state.out_name, ".out");
    std::fprintf(state.console_out, "\n\tThe VARNOKE primary Output file is to be: %s\n", state.out_name);

    state.report_file = std::fopen(state.out_name, "w");
    if (state.report_file != nullptr) return true;
    std::fprintf(state.console_out, "\tCannot write to Output filename : %s\n", state.out_name);
    state.report_file = std::fopen(FALLBACK_REPORT_NAME, "w");
    if (state.report_file != nullptr) {
        std::fprintf(state.console_out, "\t...using default Outfile name : varnoke.out\n");
        std::strcpy(state.out_name, FALLBACK_REPORT_NAME);
    } else {
        // The run goes on with its results on the console only.
        std::fprintf(state.console_out, "\tCannot write to Output filename : varnoke.out\n");
    }
    return true;
}

bool start_up(RunState& state) {
    print_banner(state.console_out);
    if (!choose_input_mode(state)) return false;
    std::strcpy(state.out_name, DEFAULT_BASE_NAME);
    std::strcpy(state.inp_name, DEFAULT_BASE_NAME);

    if (state.mode == 'B') {
        std::fprintf(state.console_out, "\n\n\tBatch Input of Parameter Settings Selected...");
    } else {
        std::fprintf(state.console_out, "\n\n\tKeyboard Input of Parameter Settings Selected...");
    }
    std::fprintf(state.console_out, "\n\n\tAt colon Prompts : ...simply press ENTER to get the [default].");

    if (state.mode == 'B' && !open_batch_input(state)) return false;
    if (state.mode == 'K') state.answer_stream = state.console_in;

    if (!open_report_file(state)) return false;
    if (state.report_file != nullptr) std::fprintf(state.report_file, "Output file for VARNOKE...");
    print_introduction(state.console_out);
    return true;
}

}  // namespace varnoke
