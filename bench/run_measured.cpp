// Runs a command with its standard output thrown away and prints its wall
// time in seconds, its peak resident memory in KiB, its exit status, the
// page faults it took and its system time in seconds, for the benchmarks.
// A launcher of its own keeps the peak honest: a child forked from a large
// process (Python) starts with that process's memory counted in its peak.
//
//     run_measured COMMAND [ARGUMENTS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

extern char **environ;

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_measured COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double system_seconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    std::printf("%.6f %ld %d %ld %.6f\n", seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128,
                usage.ru_minflt + usage.ru_majflt, system_seconds);
    return 0;
}
