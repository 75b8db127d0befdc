#include "plan/cli/picture_file.hpp"

#include <cerrno>
#include <cstring>

#include "plan/output/exit_status.hpp"
#include "plan/output/output_file.hpp"
#include "plan/output/program_message.hpp"

namespace varnoke::plan {

int draw_picture(const std::string& file, std::FILE* err, const std::function<void(TextOutput&)>& write) {
    OutputFile svg(file);
    if (svg.stream() == nullptr) {
        print_message(err, "cannot write %s: %s", file.c_str(), std::strerror(errno));
        return EXIT_FAILED;
    }
    TextOutput picture(svg.stream());
    write(picture);
    const int reason = svg.close(picture);
    if (reason != 0) {
        print_message(err, "cannot write %s: %s", file.c_str(), std::strerror(reason));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace varnoke::plan
