#include "plan/serve/answer_worker.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "plan/serve/answer_job.hpp"

namespace varnoke::plan {

namespace {

constexpr std::size_t MOST_JOB_BYTES = std::size_t{1} << 20;

bool read_all(int descriptor, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > MOST_JOB_BYTES) return false;
    }
}

bool write_all(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The address space this process takes now: its program, libraries and
// heap, and under a sanitizer the sanitizer's reservations too, which is why
// the limit is set beyond what is taken rather than as a total.
std::size_t address_space_now() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

void limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit bound{soft, hard};
    setrlimit(resource, &bound);
}

}  // namespace

int run_answer_worker(const std::vector<ApiEndpoint>& endpoints, int in, int out) {
    // Dies with the server's thread that started it; a server that died
    // before this call shows as another parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string text;
    if (!read_all(in, text)) return WORKER_FAILED;
    const std::optional<JobText> job = read_job_text(text);
    if (!job) return WORKER_FAILED;
    if (getppid() != job->terms.parent) return WORKER_ORPHANED;

    // SIGXCPU at the soft CPU limit ends the process (no core: the limit of
    // core files is 0), SIGKILL at the hard one a second later.
    limit(RLIMIT_CORE, 0, 0);
    const auto cpu = static_cast<rlim_t>(std::max(job->terms.cpu_seconds, 1));
    limit(RLIMIT_CPU, cpu, cpu + 1);
    const rlim_t memory = static_cast<rlim_t>(address_space_now() + job->terms.memory_bytes);
    limit(RLIMIT_AS, memory, memory);

    const auto endpoint = std::find_if(endpoints.begin(), endpoints.end(),
                                       [&](const ApiEndpoint& e) { return e.name == job->job.endpoint; });
    if (endpoint == endpoints.end()) return WORKER_FAILED;
    try {
        const ApiAnswer answer = endpoint->answer(job->job.query);
        return write_all(out, std::to_string(answer.status) + "\n" + json_text(answer.body)) ? WORKER_ANSWERED
                                                                                             : WORKER_FAILED;
    } catch (const std::bad_alloc&) {
        return WORKER_OUT_OF_MEMORY;
    } catch (const std::length_error&) {  // a container asked for more than it can hold
        return WORKER_OUT_OF_MEMORY;
    } catch (...) {
        return WORKER_FAILED;
    }
}

}  // namespace varnoke::plan
