// The block reader of batch input files gives the answer lines that the C
// library's line reading gives, for files whose lines are long, short,
// empty, end in carriage returns, hold NUL bytes, lack the last line end,
// and cross the reader's blocks, whatever the size of the blocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "dialogue/answer_reading.hpp"
#include "dialogue/batch_lines.hpp"

namespace varnoke::dialogue {
namespace {

using namespace std::string_literals;  // NUL bytes inside the files

// A scratch file holding `bytes`, removed at the end.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& bytes) {
        char name[] = "/tmp/batch-lines-XXXXXX";
        const int descriptor = ::mkstemp(name);
        EXPECT_GE(descriptor, 0);
        name_ = name;
        EXPECT_EQ(::write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(descriptor);
    }
    ~ScratchFile() { std::remove(name_.c_str()); }
    const char* name() const { return name_.c_str(); }

private:
    std::string name_;
};

// What fgets gives: each answer line as the bytes it read.
std::vector<std::string> lines_by_fgets(const char* name, int skipped) {
    std::FILE* file = std::fopen(name, "rb");
    std::vector<std::string> lines;
    for (int i = 0; i < skipped; ++i)
        std::getc(file);
    char line[dialogue::ANSWER_LINE_MAX + 1];
    for (;;) {
        const long start = std::ftell(file);
        if (std::fgets(line, sizeof line, file) == nullptr) break;
        // The bytes read, NULs included: the stream's position says how many.
        lines.emplace_back(line, static_cast<std::size_t>(std::ftell(file) - start));
    }
    std::fclose(file);
    return lines;
}

// Every block's lines in turn, each cut starting where the one before it
// said; what a run on threads gives whichever thread cuts which block.
std::vector<std::string> lines_by_blocks(const char* name, int skipped, std::size_t block_size) {
    std::FILE* file = std::fopen(name, "rb");
    // As the program opens a batch file: a character read and put back.
    for (int i = 0; i < skipped; ++i)
        std::getc(file);
    if (skipped == 0) std::ungetc(std::getc(file), file);
    std::vector<std::string> lines;
    const std::optional<dialogue::BatchLines> reader =
        dialogue::BatchLines::of_regular_file(file, block_size);
    EXPECT_TRUE(reader.has_value());
    if (!reader) return lines;
    dialogue::BatchLines::Buffer buffer(block_size);
    std::uint64_t next = 0;
    for (std::uint64_t block = 0;; ++block) {
        const dialogue::BatchLines::Cut cut = reader->cut(block, next, buffer, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
        EXPECT_GE(cut.next, next);
        next = cut.next;
        if (cut.ended) break;
        if (block > 10'000'000) {
            ADD_FAILURE() << "the lines do not end";
            break;
        }
    }
    std::fclose(file);
    return lines;
}

std::string random_file(std::uint64_t seed, std::size_t size) {
    std::string bytes;
    auto next = [&seed](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % bound;
    };
    while (bytes.size() < size) {
        const std::uint64_t kind = next(10);
        std::size_t length = kind < 6 ? next(8) : kind < 9 ? next(100) : next(400);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint64_t c = next(40);
            bytes.push_back(c == 0 ? '\0' : c == 1 ? '\r' : static_cast<char>('0' + c % 10));
        }
        bytes.push_back('\n');
    }
    return bytes;
}

TEST(BatchLines, GivesTheLinesThatFgetsGives) {
    const std::string line_79(79, '7');
    const std::string cases[] = {
        "",
        "\n",
        "plans\n100\n2\n0.95\ny\n",
        "no line end at the end",
        line_79 + "\n" + line_79 + line_79 + "x\n",  // exactly 79, and longer lines cut at 79
        std::string(78, '8') + "\n" + std::string(80, '8') + "\n",
        "a\r\nb\r\n\r\n\n\n",
        "1\0002\n\0\n"s,
        std::string(200'000, '5'),  // one line over many blocks, no line end
        random_file(1, 300'000),
        random_file(2, 65'536 * 3 + 17),
    };
    for (const std::string& bytes : cases) {
        const ScratchFile file(bytes);
        for (const int skipped : {0, 1, 3}) {
            const std::vector<std::string> expected = lines_by_fgets(file.name(), skipped);
            // Blocks shorter than a line, as long as one, and the program's.
            for (const std::size_t block_size :
                 {std::size_t{1}, std::size_t{7}, std::size_t{79}, std::size_t{80},
                  dialogue::BatchLines::DEFAULT_BLOCK_SIZE, std::size_t{65'536}}) {
                EXPECT_EQ(lines_by_blocks(file.name(), skipped, block_size), expected)
                    << bytes.size() << " bytes, " << skipped << " skipped, blocks of " << block_size;
            }
        }
    }
}

TEST(BatchLines, TakesOnlyRegularFiles) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::FILE* pipe_in = ::fdopen(pipe_ends[0], "r");
    EXPECT_FALSE(dialogue::BatchLines::of_regular_file(pipe_in).has_value());
    std::fclose(pipe_in);
    ::close(pipe_ends[1]);

    std::FILE* device = std::fopen("/dev/null", "r");
    EXPECT_FALSE(dialogue::BatchLines::of_regular_file(device).has_value());
    std::fclose(device);

    char bytes[] = "12\n";
    std::FILE* memory = ::fmemopen(bytes, 3, "r");
    EXPECT_FALSE(dialogue::BatchLines::of_regular_file(memory).has_value());
    std::fclose(memory);
}

}  // namespace
}  // namespace varnoke::dialogue
