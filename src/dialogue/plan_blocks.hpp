// The plan job of a batch run on several threads: the work that the ordered
// ring (ordered_ring.hpp) runs. Job k is block k of the batch input file's
// answer lines (batch_lines.hpp): its lines are taken, with the dialogue's
// rules, into plans whose answers the block holds the last of; those plans
// are evaluated and formatted, and their texts written to the batch writer.
//
// What a block hands on to the next (its carry) is where the block's last
// answer left the dialogue: the plan being answered and its defaults, which
// question the next line answers, where that line starts, and whether the
// run has ended (the reply declined, or the lines ended).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogue/batch_lines.hpp"
#include "dialogue/batch_writer.hpp"
#include "dialogue/plan_answers.hpp"
#include "dialogue/plan_evaluation.hpp"
#include "dialogue/plan_text.hpp"
#include "dialogue/text_buffer.hpp"
#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::dialogue {

struct PlanBlockCarry {
    enum End : std::uint8_t { going_on, declined, lines_ended };

    fixed_effort::PlanAtYield shown{};  // the defaults of the plan being answered
    fixed_effort::PlanAtYield plan{};   // its answers so far, the defaults for the rest
    std::uint64_t next_line = 0;        // where the next answer line starts
    std::uint8_t answered = 0;          // its questions answered: 3 when the reply is next
    End end = going_on;
};

class PlanBlocks {
public:
    using Carry = PlanBlockCarry;
    // Made with room for the plans of a usual block, so that a run that
    // finds too little memory finds it when the ring is made, before any
    // plan; a block of unusually short lines makes it grow.
    struct Result {
        Result();
        std::vector<AnsweredPlan> plans;  // those whose last answer the block holds
        PlanTexts texts;
    };
    struct Scratch {
        BatchLines::Buffer bytes;
    };

    PlanBlocks(const BatchLines& lines, const fixed_effort::PlanAtYield& first_defaults, BatchWriter& writer)
        : lines_(lines), first_defaults_(first_defaults), writer_(writer) {}

    Carry first_carry() const;
    Carry prepare(std::uint64_t block, const Carry& before, Scratch& scratch, Result* result) const;
    bool ends_run(const Carry& after) const { return after.end != Carry::going_on; }
    template <typename Stop>
    void complete(Scratch&, Result& result, const Stop& stop) const {
        for (const AnsweredPlan& answered : result.plans) {
            if (stop()) return;
            write_answered_plan(result.texts, answered, level_results(answered.plan));
        }
    }
    std::size_t stream_count() const { return writer_.stream_count(); }
    void write(std::size_t stream, const Result& result) { writer_.write(stream, result.texts); }

private:
    const BatchLines& lines_;
    const fixed_effort::PlanAtYield first_defaults_;
    BatchWriter& writer_;
};

}  // namespace varnoke::dialogue
