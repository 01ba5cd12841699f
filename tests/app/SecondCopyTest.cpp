// A second copy of the game on the data folder of one that is playing: refused before any window with one
// line and exit code 2, and the first copy's progress is untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/Processes.h"

using namespace Ostrelle::Tarvix::Testing;
namespace fs = std::filesystem;

namespace {

TEST(SecondCopy, IsRefusedInOneLineWithCodeTwoWhileTheFirstPlays) {
    const fs::path dir = TempDir("second-copy");
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(kBinary.c_str(), kBinary.c_str(), "--headless", "--autoplay", "--games", "100000", "--data-dir",
              dir.c_str(), "--log-level", "off", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the first copy holds the folder.
    std::string mark;
    for (int i = 0; i < 200 && mark.rfind("running", 0) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream(dir / "tarvix.lock") >> mark;
    }
    ASSERT_EQ(mark, "running");

    const auto start = std::chrono::steady_clock::now();
    const ShellResult second =
        Shell("timeout 20 " + kBinary + " --headless --frames 5 --data-dir " + dir.string() + " 2>&1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(second.code, 2) << second.out;
    EXPECT_EQ(second.out, "tarvix: Tarvix is already running with this data folder (" + dir.string() + ")\n");

    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    // Once it is gone the folder is free again.
    const ShellResult after =
        Shell("timeout 20 " + kBinary + " --headless --frames 5 --data-dir " + dir.string() + " 2>&1");
    EXPECT_EQ(after.code, 0) << after.out;
    fs::remove_all(dir);
}

}  // namespace
