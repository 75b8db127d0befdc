#include "plan/output/note_text.hpp"

namespace varnoke::plan {

void write_note(const std::string& note, TextOutput& out) {
    constexpr std::size_t WIDTH = 86;
    std::string line = "  ";
    std::size_t start = 0;
    while (start < note.size()) {
        std::size_t end = note.find(' ', start);
        if (end == std::string::npos) end = note.size();
        const std::string word = note.substr(start, end - start);
        if (line.size() > 2 && line.size() + 1 + word.size() > WIDTH) {
            out.print("%s\n", line.c_str());
            line = "  ";
        }
        if (line.size() > 2) line += ' ';
        line += word;
        start = end + 1;
    }
    out.print("%s\n", line.c_str());
}

}  // namespace varnoke::plan
