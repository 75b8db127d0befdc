#include "plan/cli/closed_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace varnoke::plan {

void occupy_closed_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        // open() returns the lowest free descriptor, which is fd itself.
        const int taken = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (taken != fd && taken >= 0) close(taken);
    }
}

}  // namespace varnoke::plan
