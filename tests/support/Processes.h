// Running the built binary from a test, and per-test temporary folders.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Ostrelle::Tarvix::Testing {

struct ShellResult {
    int code = -1;
    std::string out;
};

// Runs command with /bin/sh and collects its standard output.
inline ShellResult Shell(const std::string& command) {
    ShellResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct MeasuredRun {
    int code = -1;     // the exit code; -1 when killed by a signal
    std::string out;   // standard output and error together
    long peakKiB = 0;  // the largest resident size of the command or any process it ran
};

// Runs command with /bin/sh, both outputs collected, and takes its peak memory from the kernel's count.
inline MeasuredRun ShellMeasured(const std::string& command) {
    MeasuredRun r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.peakKiB = usage.ru_maxrss;
    }
    return r;
}

// A fresh folder named for the test and the process, so parallel test processes never share one.
inline std::filesystem::path TempDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tarvix-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline const std::string kBinary = TARVIX_BINARY;

// In a child process: one line for the parent to read; false when the pipe is gone.
inline bool WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

struct KilledChild {
    std::vector<std::string> lines;  // as the child wrote them, without their line ends
    bool killed = false;             // it died of the kill
};

// Runs body in a forked child that reports its steps with WriteLine(fd, ...), and kills it (SIGKILL) as
// soon as killAfter lines have been read (0: never), the way a phone ends a game without warning.
inline KilledChild RunAndKill(const std::function<void(int fd)>& body, int killAfter) {
    KilledChild run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return run;
    }
    FILE* in = fdopen(fds[0], "r");
    std::string line;
    for (int c; in && (c = std::fgetc(in)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        run.lines.push_back(std::move(line));
        line.clear();
        if (int(run.lines.size()) == killAfter) kill(child, SIGKILL);
    }
    if (in) std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

}  // namespace Ostrelle::Tarvix::Testing
