// Running the built binary from a test, and per-test temporary folders.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

// A fresh folder named for the test and the process, so parallel test processes never share one.
inline std::filesystem::path TempDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tarvix-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline const std::string kBinary = TARVIX_BINARY;

}  // namespace Ostrelle::Tarvix::Testing
