// The loop over plans: the three plan questions with their range rules, the
// echo of each plan on the console and in the report, its evaluation, and
// the question whether more plans follow.
#pragma once

#include "dialogue/plan_answers.hpp"
#include "dialogue/run_state.hpp"
#include "dialogue/text_buffer.hpp"

namespace varnoke::dialogue {

// Sets the plan defaults and runs plans until the user declines more or the
// answers end. Returns true when the run ended at the additional-plans
// question (the normal end, or the answers ending there), false when the
// answers ended at one of a plan's own questions. Plans from a batch input
// file that is a regular file are evaluated on worker threads
// (batch_thread_count), with the same output as one after the other.
bool run_plans(RunState& state);

// The pieces that the step-by-step dialogue and the batch run share.

// The text of a plan whose answers ended after `answered` (0 to 2) of its
// questions: the questions asked and the echoes of the answers given.
void write_unfinished_plan(PlanTexts& texts, const fixed_effort::PlanAtYield& shown,
                           const fixed_effort::PlanAtYield& plan, int answered);
// Reads the reply to the additional-plans question: false when it is n or N,
// or when the answers have ended; an empty answer continues.
bool more_plans_wanted(AnswerSource& answers);
// Writes what the texts hold to the console and the report, and empties them.
void emit(RunState& state, PlanTexts& texts);

}  // namespace varnoke::dialogue
