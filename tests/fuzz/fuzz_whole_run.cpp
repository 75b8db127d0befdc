// Fuzz target for a whole run: the input is what the console types, and,
// after the first record separator byte (0x1e), the content of the batch
// input file varnoke.inp. The run happens in a private temporary directory,
// emptied before each input, and must end with the exit message, leave the
// batch input file as it was and write no file but one report file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogue/program.hpp"
#include "fuzz_check.hpp"

namespace {

namespace fs = std::filesystem;

constexpr char BATCH_SEPARATOR = '\x1e';
constexpr const char* BATCH_FILE = "varnoke.inp";
// Each answer takes at least one byte, so this bounds the number of plans
// and with it the size of the report and the time of a run.
constexpr std::size_t MAX_INPUT = 16 * 1024;

const std::string EXIT_MESSAGE = "\n\nExiting VARNOKE...\n\n";
const std::string REPORT_HEADER = "Output file for VARNOKE...";
const std::string REPORT_LOST = "\tCannot write to Output filename : ";

fs::path work_directory;

void remove_work_directory() {
    fs::remove_all(work_directory);
}

// Moves into a fresh directory of our own once per process: the program opens
// its files in the current directory.
void enter_work_directory() {
    if (!work_directory.empty()) return;
    char pattern[] = "/tmp/varnoke-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern) != nullptr);
    work_directory = pattern;
    FUZZ_CHECK(chdir(pattern) == 0);
    std::atexit(remove_work_directory);
}

void empty_work_directory() {
    for (const auto& entry : fs::directory_iterator(work_directory))
        fs::remove_all(entry.path());
}

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::FILE* open_bytes(std::string& bytes) {
    // A memory stream of no bytes is refused on some C libraries.
    return bytes.empty() ? std::fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MAX_INPUT) return -1;  // not added to the corpus
    enter_work_directory();
    empty_work_directory();

    std::string console(reinterpret_cast<const char*>(data), size);
    std::string batch;
    const bool has_batch_file = console.find(BATCH_SEPARATOR) != std::string::npos;
    if (has_batch_file) {
        const std::size_t at = console.find(BATCH_SEPARATOR);
        batch = console.substr(at + 1);
        console.resize(at);
    }
    // A name with a directory part reaches any directory on this machine; the
    // fuzzer must stay in its own, so no answer may hold a slash.
    std::replace(console.begin(), console.end(), '/', '_');
    std::replace(batch.begin(), batch.end(), '/', '_');
    if (has_batch_file) {
        std::ofstream(BATCH_FILE, std::ios::binary) << batch;
    }

    std::FILE* console_in = open_bytes(console);
    char* output = nullptr;
    std::size_t output_size = 0;
    std::FILE* console_out = open_memstream(&output, &output_size);
    FUZZ_CHECK(console_in != nullptr && console_out != nullptr);
    const int status = varnoke::dialogue::run_program(console_in, console_out);
    std::fclose(console_in);
    std::fclose(console_out);
    const std::string text(output, output_size);
    std::free(output);

    FUZZ_CHECK(status == 0 || status == 1);
    // The exit message comes last, or just before the line that says the
    // report could not be written whole, which makes the status 1.
    const std::size_t exit_at = text.rfind(EXIT_MESSAGE);
    FUZZ_CHECK(exit_at != std::string::npos);
    const std::string after_exit = text.substr(exit_at + EXIT_MESSAGE.size());
    FUZZ_CHECK(after_exit.empty() ||
               (after_exit.starts_with(REPORT_LOST) && after_exit.ends_with(".out\n") && status == 1));

    std::size_t reports = 0;
    for (const auto& entry : fs::directory_iterator(work_directory)) {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(entry.is_regular_file());
        if (has_batch_file && name == BATCH_FILE) {
            FUZZ_CHECK(read_file(entry.path()) == batch);
            continue;
        }
        // The one report file: a base name of at most 8 characters and ".out".
        FUZZ_CHECK(++reports == 1);
        FUZZ_CHECK(name.size() >= 5 && name.size() <= 12 && name.ends_with(".out"));
        const std::string report = read_file(entry.path());
        FUZZ_CHECK(report.starts_with(REPORT_HEADER));
    }
    return 0;
}
