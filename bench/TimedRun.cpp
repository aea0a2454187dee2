// TimedRun TIMES_FILE COMMAND [ARGUMENT]...
// Runs the command (standard input, output and error are its own) and writes
// to TIMES_FILE one line: "<start> <end> <status>", the CLOCK_MONOTONIC time in
// milliseconds (three decimals) just before the command was started and just
// after it ended, and its exit status (128 + signal number when a signal ended
// it). zan64ctl's traffic log ticks are the same clock in whole milliseconds,
// truncated to 32 bits, so wire_bench.sh can set the log beside the process's
// start and end. Exits with the command's status; 125 when it cannot run it,
// 127 when the command is not found. Plain C++, no Qt.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{

double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("Usage: TimedRun TIMES_FILE COMMAND [ARGUMENT]...\n", stderr);
        return 125;
    }
    const double start = MonotonicMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("TimedRun: fork");
        return 125;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "TimedRun: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("TimedRun: waitpid");
            return 125;
        }
    }
    const double end = MonotonicMs();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE *times = std::fopen(argv[1], "w");
    if (!times || std::fprintf(times, "%.3f %.3f %d\n", start, end, code) < 0 || std::fclose(times) != 0) {
        std::fprintf(stderr, "TimedRun: %s: %s\n", argv[1], std::strerror(errno));
        return 125;
    }
    return code;
}
