// Runs a built program with arguments (no shell) and collects its exit
// status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace varnoke::plan::testing {

struct ProgramRun {
    int status = -1;  // the exit status, or -1 if the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string read_all(int descriptor) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Standard error goes to a file while standard output is read, so that
// neither pipe can fill up and stall the program.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int out_pipe[2];
    if (pipe(out_pipe) != 0) return {};
    char err_name[] = "/tmp/varnoke-serve-test-XXXXXX";
    const int err_file = mkstemp(err_name);
    unlink(err_name);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_file, 2);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out_pipe[1]);
    ProgramRun run;
    if (spawned == 0) {
        run.out = read_all(out_pipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        lseek(err_file, 0, SEEK_SET);
        run.err = read_all(err_file);
    }
    close(out_pipe[0]);
    close(err_file);
    return run;
}

// Runs `command` with /bin/sh, for what needs a shell's redirections.
inline ProgramRun run_shell(const std::string& command) {
    return run_program("/bin/sh", {"-c", command});
}

}  // namespace varnoke::plan::testing
