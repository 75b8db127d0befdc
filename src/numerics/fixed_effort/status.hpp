// What a numerics routine returns besides its value: how often it met one of
// the two conditions that have a message, and the messages' texts.
//
// The routines touch no stream. A caller shows the messages where it wants
// them (the dialogue on the console between the lines it prints, the
// companion command on standard error) by passing the status to
// for_each_message.
#pragma once

namespace varnoke::fixed_effort {

// Shown once for every evaluation of the incomplete beta function whose
// continued fraction ended at its iteration limit (the value of the last
// iteration is used all the same).
inline constexpr const char* ITERATION_LIMIT_MESSAGE = "a or b too big, or ITMAX too small in BETACF.";
// Shown once for every evaluation of the incomplete beta function at an x
// outside [0, 1] (the value is then 0).
inline constexpr const char* BAD_X_MESSAGE = "Bad x in routine BETAI";

struct NumericsStatus {
    int iteration_limit_hits = 0;
    int bad_x_arguments = 0;

    bool quiet() const { return iteration_limit_hits == 0 && bad_x_arguments == 0; }
    NumericsStatus& operator+=(const NumericsStatus& other) {
        iteration_limit_hits += other.iteration_limit_hits;
        bad_x_arguments += other.bad_x_arguments;
        return *this;
    }
    bool operator==(const NumericsStatus&) const = default;
};

// A value with the status of its computation.
struct NumericsResult {
    double value = 0.0;
    NumericsStatus status{};
};

// Calls show(text) once for every message that `status` stands for: the
// bad-x messages first, then the iteration-limit ones. (No routine on the
// inverse's path can meet both: its points all lie in [0, 1].)
template <class Show>
void for_each_message(const NumericsStatus& status, Show&& show) {
    for (int k = 0; k < status.bad_x_arguments; ++k)
        show(BAD_X_MESSAGE);
    for (int k = 0; k < status.iteration_limit_hits; ++k)
        show(ITERATION_LIMIT_MESSAGE);
}

}  // namespace varnoke::fixed_effort
