// The questions and echo lines of one plan, in the order the dialogue shows
// them, formatted into a plan's two texts. The sequential dialogue writes
// them step by step between the answers; a batch run on several threads
// writes whole answered plans at once, and the bytes are the same.
#pragma once

#include <cstdint>

#include "dialogue/plan_answers.hpp"
#include "dialogue/plan_evaluation.hpp"
#include "dialogue/text_buffer.hpp"
#include "numerics/fixed_effort/plan.hpp"

namespace varnoke::dialogue {

void write_sample_size_question(PlanTexts& texts, std::int32_t shown_n);
// Also opens the plan's block in the report.
void write_sample_size_echo(PlanTexts& texts, std::int32_t n);
void write_accept_number_question(PlanTexts& texts, std::int32_t shown_ac);
void write_accept_number_echo(PlanTexts& texts, const fixed_effort::Plan& plan);
void write_yield_fraction_question(PlanTexts& texts, double shown_yield_fraction);
void write_yield_fraction_echo(PlanTexts& texts, double yield_fraction, bool warning);
void write_more_plans_question(PlanTexts& texts);

// Everything from the plan's first question to the question whether more
// plans follow, its evaluation (with the levels that level_results gave for
// it) included.
void write_answered_plan(PlanTexts& texts, const AnsweredPlan& answered, const LevelResults& levels);

// The text of a plan whose answers ended after `answered` (0 to 2) of its
// questions: the questions asked and the echoes of the answers given, with
// `shown` the defaults in its questions and `plan` its answers so far.
void write_unfinished_plan(PlanTexts& texts, const fixed_effort::PlanAtYield& shown,
                           const fixed_effort::PlanAtYield& plan, int answered);

}  // namespace varnoke::dialogue
