// Collects what the numerics print while the companion command computes a
// level, and passes it on to standard error as one line that says which
// level of which plan it concerns. The numerics' texts carry no line ends, so
// written straight to standard error they would run together with each other
// and with the shell's prompt.
#pragma once

#include <cstdio>
#include <string>

namespace varnoke::plan {

class NumericsMessages {
public:
    explicit NumericsMessages(std::FILE* err);
    ~NumericsMessages();
    NumericsMessages(const NumericsMessages&) = delete;
    NumericsMessages& operator=(const NumericsMessages&) = delete;

    // The stream to hand to the numerics: a temporary file, or standard error
    // itself when no temporary file can be made.
    std::FILE* stream() const;

    // Writes what was collected since the last call, if anything, as
    // "varnoke-plan: <context>: <messages>" and a line end, and starts afresh.
    void pass_on(const std::string& context);

private:
    std::FILE* err_;
    std::FILE* buffer_;
};

}  // namespace varnoke::plan
