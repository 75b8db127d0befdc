#include "plan/numerics_messages.hpp"

namespace varnoke::plan {

NumericsMessages::NumericsMessages(std::FILE* err) : err_(err), buffer_(std::tmpfile()) {}

NumericsMessages::~NumericsMessages() {
    if (buffer_ != nullptr) std::fclose(buffer_);
}

std::FILE* NumericsMessages::stream() const {
    return buffer_ != nullptr ? buffer_ : err_;
}

void NumericsMessages::pass_on(const std::string& context) {
    if (buffer_ == nullptr) return;
    std::fflush(buffer_);
    const long length = std::ftell(buffer_);
    if (length <= 0) return;
    std::rewind(buffer_);
    std::fprintf(err_, "varnoke-plan: %s: ", context.c_str());
    int c;
    while ((c = std::fgetc(buffer_)) != EOF)
        std::fputc(c, err_);
    std::fputc('\n', err_);
    // Start afresh: reopen as an empty temporary file.
    std::fclose(buffer_);
    buffer_ = std::tmpfile();
}

}  // namespace varnoke::plan
