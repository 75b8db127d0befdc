#include "plan/varnoke_levels.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "numerics/quality_levels.hpp"

namespace varnoke::plan {

namespace {

// The texts the numerics print, without line ends between them.
constexpr std::string_view KNOWN_MESSAGES[] = {"a or b too big, or ITMAX too small in BETACF.",
                                               "Bad x in routine BETAI"};

// Splits what one level's computation printed into its messages, each
// distinct text once with the number of times it came.
void add_notes(std::string_view printed, const std::string& context, NumericsNotes& notes) {
    std::vector<std::pair<std::string, int>> counted;
    const auto count = [&counted](std::string_view text) {
        for (auto& entry : counted) {
            if (entry.first == text) {
                ++entry.second;
                return;
            }
        }
        counted.emplace_back(std::string(text), 1);
    };
    while (!printed.empty()) {
        bool known = false;
        for (const std::string_view message : KNOWN_MESSAGES) {
            if (printed.starts_with(message)) {
                count(message);
                printed.remove_prefix(message.size());
                known = true;
                break;
            }
        }
        if (!known) {
            count(printed);
            break;
        }
    }
    for (const auto& [text, times] : counted) {
        notes.push_back(context + ": " + text + (times > 1 ? " (" + std::to_string(times) + " times)" : ""));
    }
}

class Collected {
public:
    Collected() : stream_(open_memstream(&buffer_, &size_)) {}
    ~Collected() {
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(buffer_);
    }
    Collected(const Collected&) = delete;
    Collected& operator=(const Collected&) = delete;
    std::FILE* stream() const { return stream_ != nullptr ? stream_ : stderr; }
    std::string_view take() {
        if (stream_ == nullptr) return {};
        std::fflush(stream_);
        return {buffer_, size_};
    }
    void clear() {
        if (stream_ == nullptr) return;
        std::rewind(stream_);
        std::fflush(stream_);
        size_ = 0;
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

}  // namespace

QualityLevels varnoke_levels(std::int64_t n, std::int64_t ac, double acceptance_yield, double rejection_yield,
                             NumericsNotes& notes) {
    const auto n32 = static_cast<std::int32_t>(n);
    const auto ac32 = static_cast<std::int32_t>(ac);
    const std::string name = "n=" + std::to_string(n) + ", ac=" + std::to_string(ac);
    Collected printed;
    QualityLevels levels;
    levels.aql = AQL(n32, ac32, acceptance_yield, printed.stream());
    add_notes(printed.take(), "AQL of " + name, notes);
    printed.clear();
    levels.iql = IQL(n32, ac32, printed.stream());
    add_notes(printed.take(), "IQL of " + name, notes);
    printed.clear();
    levels.uql = UQL(n32, ac32, rejection_yield, printed.stream());
    add_notes(printed.take(), "UQL of " + name, notes);
    return levels;
}

}  // namespace varnoke::plan
