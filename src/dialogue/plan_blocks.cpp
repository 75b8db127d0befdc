#include "dialogue/plan_blocks.hpp"

#include <cstring>
#include <string_view>

#include "dialogue/answer_reading.hpp"

namespace varnoke::dialogue {

namespace {

// A usual plan is 13 to 20 bytes of answers; its text some 650 characters on
// the console and 370 in the report.
constexpr std::size_t PLANS_PER_BLOCK = BatchLines::DEFAULT_BLOCK_SIZE / 10;
constexpr std::size_t CONSOLE_TEXT_PER_PLAN = 768;
constexpr std::size_t REPORT_TEXT_PER_PLAN = 512;

}  // namespace

PlanBlocks::Result::Result()
    : texts{TextBuffer(PLANS_PER_BLOCK * CONSOLE_TEXT_PER_PLAN),
            TextBuffer(PLANS_PER_BLOCK * REPORT_TEXT_PER_PLAN)} {
    plans.reserve(PLANS_PER_BLOCK);
}

PlanBlocks::Carry PlanBlocks::first_carry() const {
    Carry carry;
    carry.shown = first_defaults_;
    carry.plan = first_defaults_;
    return carry;
}

PlanBlocks::Carry PlanBlocks::prepare(std::uint64_t block, const Carry& before, Scratch& scratch,
                                      Result* result) const {
    if (result != nullptr) {
        result->plans.clear();
        result->texts.clear();
    }
    Carry carry = before;
    if (carry.end != Carry::going_on) return carry;
    const BatchLines::Cut cut = lines_.cut(block, carry.next_line, scratch.bytes, [&](std::string_view line) {
        // The conversions read C strings, as the dialogue reads them.
        char text[ANSWER_LINE_MAX + 1];
        std::memcpy(text, line.data(), line.size());
        text[line.size()] = '\0';
        if (carry.answered < 3) {
            const bool warning = take_answer(carry.plan, static_cast<PlanQuestion>(carry.answered), text);
            if (++carry.answered == 3 && result != nullptr)
                result->plans.push_back({carry.shown, carry.plan, warning});
            return true;
        }
        if (declines_more_plans(text)) {
            carry.end = Carry::declined;
            return false;
        }
        carry.shown = carry.plan;
        carry.answered = 0;
        return true;
    });
    carry.next_line = cut.next;
    if (cut.ended && carry.end == Carry::going_on) carry.end = Carry::lines_ended;
    return carry;
}

}  // namespace varnoke::dialogue
