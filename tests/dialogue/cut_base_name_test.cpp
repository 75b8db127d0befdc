// cut_base_name: the base name is what stands before the first "." or blank,
// at most eight characters, and "varnoke" when nothing is left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogue/file_names.hpp"

namespace varnoke::dialogue {
namespace {

struct CutCase {
    const char* answer;
    const char* base_name;
};

const CutCase CUT_CASES[] = {
    {"plans", "plans"},
    {"plans.dat", "plans"},
    {"abcdefgh", "abcdefgh"},      // exactly eight
    {"abcdefghi", "abcdefgh"},     // one too many
    {"samplingpla", "sampling"},   // long, no dot
    {"abcdefghij.x", "abcdefgh"},  // the dot comes after the eighth character
    {"abc.def.ghi", "abc"},        // the first dot counts
    {"two words", "two"},
    {"a b.c", "a"},  // the blank comes first
    {".dat", "varnoke"},
    {".", "varnoke"},
    {" lead", "varnoke"},
    {"", "varnoke"},
    {"100", "100"},
    {"dir/sub/file", "dir/sub/"},  // directory characters count toward the eight
    {"C:\\plans.dat", "C:\\plans"},
};

TEST(CutBaseName, CutsEachAnswerToItsBaseName) {
    for (const CutCase& c : CUT_CASES) {
        char name[dialogue::NAME_BUFFER_SIZE] = {};
        std::strcpy(name, c.answer);
        dialogue::cut_base_name(name);
        EXPECT_STREQ(name, c.base_name) << "answer \"" << c.answer << '"';
    }
}

TEST(CutBaseName, LeavesRoomForTheExtension) {
    char name[dialogue::NAME_BUFFER_SIZE] = {};
    std::strcpy(name, "abcdefghijkl");  // a full buffer
    dialogue::cut_base_name(name);
    std::strcat(name, ".inp");
    EXPECT_STREQ(name, "abcdefgh.inp");
}

TEST(CutBaseName, StaysInsideABufferWithoutTerminator) {
    char name[dialogue::NAME_BUFFER_SIZE];
    std::memset(name, 'z', sizeof name);
    dialogue::cut_base_name(name);
    EXPECT_STREQ(name, "zzzzzzzz");
}

}  // namespace
}  // namespace varnoke::dialogue
