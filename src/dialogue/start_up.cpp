// The start-up sequence. The mode and the two file names are settled here and
// used nowhere else; the batch input file and the report stay open until the
// run ends.
#include "dialogue/start_up.hpp"

#include <cstring>
#include <vector>

#include "dialogue/batch_plans.hpp"
#include "dialogue/file_identity.hpp"

namespace varnoke::dialogue {

namespace {

void print_banner(Console& console) {
    console.print("\n\n                 Acceptable Quality Level (AQL),");
    console.print("\n               Indifference Quality Level (IQL) and");
    console.print("\n               Unacceptable Quality Level (UQL) for");
    console.print("\n                 Single-Stage Binomial Sampling");
    console.print("\n\n                 VARNOKE.EXE....Version 9308");
    console.print("\n\n                A Quality Assurance Training Tool:");
    // The credit lines; the second ends with the two line ends that the next
    // line, which starts with a tab, relies on.
    console.print("\n            practice in judging single-stage sampling plans");
    console.print("\n\n            for classroom and self-study use only\n\n");
    console.print("\tWill Parameter Settings be Input via K = Keyboard ? ...or");
    console.print("\n\t                                     B = Batch File ?");
}

void print_introduction(Console& console) {
    console.print("\n\nThis software calculates lower and upper confidence limits on the");
    console.print("\npercentage of nonconforming units in an infinite population of");
    console.print("\nunits given accept - reject numbers for random sampling.");
}

char fold_mode_letter(char c) {
    if (c == 'k') return 'K';
    if (c == 'b') return 'B';
    return c;
}

}  // namespace

char choose_input_mode(Console& console) {
    console.print("\n\n\tPress the   K   or   B   key now --> ");
    for (;;) {
        if (!read_console_line(console)) return '\0';
        // An empty line yields no character and so no mode.
        const char letter = fold_mode_letter(console.line[0]);
        if (letter == 'K' || letter == 'B') return letter;
        console.print("\r\tENTER either K  or  B  ...Try Again --> ");
    }
}

bool open_batch_input(RunState& state, StartUpNames& names) {
    Console& console = state.console;
    console.printf("\n\n\tSpecify filename of Batch Input File [%s] : ", shown_name(names.inp_name).data());
    if (!read_console_line(console)) return false;
    if (!is_empty_answer(console.line)) convert_word(console.line, names.inp_name);
    cut_base_name(names.inp_name);
    std::strcpy(names.out_name, names.inp_name);
    std::strcat(names.inp_name, BATCH_EXTENSION);
    console.printf("\n\tThe Batch Input file is to be: %s\n", shown_name(names.inp_name).data());

    if (!state.answers.open_batch_file(names.inp_name)) {
        console.printf("\tCannot read Batch Input file: %s\n", shown_name(names.inp_name).data());
        console.print("\t...using Keyboard Input from standard Infile, stdin.\n");
    }
    return true;
}

bool open_report_file(RunState& state, StartUpNames& names) {
    Console& console = state.console;
    console.printf("\n\n\tSpecify filename to save primary VARNOKE Output [%s] : ",
                   shown_name(names.out_name).data());
    if (!read_answer(state.answers, std::span<char>(names.out_name))) return false;
    cut_base_name(names.out_name);
    std::strcat(names.out_name, REPORT_EXTENSION);
    console.printf("\n\tThe VARNOKE primary Output file is to be: %s\n", shown_name(names.out_name).data());

    // The report must not be a file that the run reads: standard input, or
    // the batch input file (through a link, say).
    std::vector<FileIdentity> inputs;
    if (const auto identity = identity_of(console.in)) inputs.push_back(*identity);
    if (!state.answers.from_console()) {
        if (const auto identity = identity_of(state.answers.stream())) inputs.push_back(*identity);
    }

    if (state.report.open(names.out_name, inputs)) return true;
    console.printf("\tCannot write to Output filename : %s\n", shown_name(names.out_name).data());
    if (state.report.open(FALLBACK_REPORT_NAME, inputs)) {
        console.printf("\t...using default Outfile name : %s\n", FALLBACK_REPORT_NAME);
    } else {
        // The run goes on with its results on the console only.
        console.printf("\tCannot write to Output filename : %s\n", FALLBACK_REPORT_NAME);
    }
    return true;
}

bool start_up(RunState& state) {
    Console& console = state.console;
    print_banner(console);
    const char mode = choose_input_mode(console);
    if (mode == '\0') return false;
    StartUpNames names;
    std::strcpy(names.out_name, DEFAULT_BASE_NAME);
    std::strcpy(names.inp_name, DEFAULT_BASE_NAME);

    if (mode == 'B') {
        console.print("\n\n\tBatch Input of Parameter Settings Selected...");
    } else {
        console.print("\n\n\tKeyboard Input of Parameter Settings Selected...");
    }
    console.print("\n\n\tAt colon Prompts : ...simply press ENTER to get the [default].");

    // Without a batch input file (not asked for, or not readable) the answers
    // come from the console.
    if (mode == 'B' && !open_batch_input(state, names)) return false;
    // The threads of a batch run before the report: emptying it is the
    // last step that cannot be undone, and the run can go on from there.
    start_batch_threads(state);

    if (!open_report_file(state, names)) return false;
    state.report.write("Output file for VARNOKE...");
    print_introduction(console);
    return true;
}

}  // namespace varnoke::dialogue
