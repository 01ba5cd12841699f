// The command line as a careless or hostile user gives it: each bad value, path or file is refused with one
// line and exit code 2 before anything starts (no window, no data folder made), and nothing blocks on a pipe
// or reads a device or a giant file to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Processes.h"

namespace {

using namespace Ostrelle::Tarvix::Testing;
namespace fs = std::filesystem;

// Wraps the argument in single quotes so that the shell hands it on unchanged. An empty string
// becomes '' and so still counts as an argument. A single quote inside closes the quoting, adds an
// escaped quote and opens it again: a'b turns into 'a'\''b'.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One row of the table below. The args are quoted one by one and follow --headless on the command
// line; says is a piece of text that the single line of output must contain.
struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
    bool asNobody = false;  // root may write anywhere; the check of a read-only place needs another user
};

TEST(HostileCommandLine, EveryBadValuePathOrFileIsOneLineAndCodeTwoAtOnce) {
    const fs::path dir = TempDir("hostile-cli");
    const std::string file = (dir / "file").string(), fifo = (dir / "fifo").string();
    const std::string ro = (dir / "read-only").string(), dangling = (dir / "dangling").string();
    std::ofstream(file) << "x";
    // Nothing opens the other end of this pipe, so a plain blocking open for reading would wait
    // until the time limit ends the run.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(ro);
    // User 65534 must be able to read and enter this folder, or its runs could stop here instead
    // of at the path under test.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(
        ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // The parent folder of the link's target is missing too, so a run that made folders along the
    // link would leave "nowhere" behind, which is looked for after the loop.
    fs::create_symlink(dir / "nowhere" / "x", dangling);
    const std::string bigSettings = (dir / "big.toml").string(), bigReplay = (dir / "big.jsonl").string();
    // One TOML comment of a little over 2 MiB: the text is valid, so its size is the only reason
    // to refuse it.
    std::ofstream(bigSettings) << "# " << std::string(2 << 20, 'x') << "\n";
    std::ofstream(bigReplay).close();
    // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int
    // holds.
    fs::resize_file(bigReplay, std::uintmax_t(2) << 30);  // sparse: 2 GiB that take no room

    // One character more than the 255 that a single name may have.
    const std::string longName = (dir / std::string(256, 'n')).string();
    // Only root can and need change user here: root passes over permission bits, while for anyone
    // else the read-only folder already refuses writes. The trailing space lets the prefix be
    // joined straight to the binary.
    const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // Several numbers sit right at a limit. 18446744073709551616 is 2^64, one past the largest
    // 64-bit value. 2147483647 is the largest 32-bit int, so that row is refused for the report's
    // own limit of 100000 games and not for overflow.
    const Case cases[] = {
        {"no size", {"--size", "0x0"}, "0x0 is not WxH"},
        {"a giant size", {"--size", "99999x99999"}, "is not WxH"},
        {"a negative size", {"--size", "-1x5"}, "is not WxH"},
        {"negative frames", {"--frames", "-1"}, "not a whole number"},
        {"a seed past 64 bits", {"--seed", "18446744073709551616"}, "out of range"},
        {"a seed of letters", {"--seed", "12abc"}, "not a whole number"},
        {"no games", {"--autoplay", "--games", "0"}, "out of range"},
        {"more games than an int", {"--autoplay", "--games", "99999999999"}, "out of range"},
        {"a report of more games than memory holds",
         {"--autoplay", "--games", "2147483647", "--report", (dir / "r.html").string()},
         "at most 100000 games"},
        {"the data folder is a file", {"--data-dir", file}, "not a folder"},
        {"the data folder under a file", {"--data-dir", file + "/sub"}, "is not a folder"},
        {"the data folder a dangling link", {"--data-dir", dangling}, "a link to nothing"},
        {"no data folder named", {"--data-dir", ""}, "needs a name"},
        {"the data folder where none can be made", {"--data-dir", ro + "/sub"}, "cannot be made in", true},
        {"a record into a folder", {"--record", dir.string()}, "not a regular file"},
        {"a record into no folder", {"--record", "/nonexistent-folder/r.jsonl"}, "no folder"},
        {"a record into a read-only folder", {"--record", ro + "/r.jsonl"}, "cannot be written", true},
        {"a record through a dangling link", {"--record", dangling}, "a link to nothing"},
        {"no record named", {"--record", ""}, "needs a name"},
        {"the record folder is a file", {"--autoplay", "--record-dir", file}, "not a folder"},
        {"the record folder read-only", {"--autoplay", "--record-dir", ro}, "cannot be written", true},
        {"a screenshot into a folder", {"--screenshot", dir.string()}, "not a regular file"},
        {"settings from a device", {"--settings", "/dev/zero"}, "not a regular file"},
        {"settings from a pipe", {"--settings", fifo}, "not a regular file"},
        {"giant settings", {"--settings", bigSettings}, "larger than"},
        {"a replay from a device", {"--replay", "/dev/zero"}, "not a regular file"},
        {"a replay from a pipe", {"--replay", fifo}, "not a regular file"},
        {"a replay that is a folder", {"--replay", dir.string()}, "not a regular file"},
        {"a 2 GiB replay", {"--replay", bigReplay}, "larger than 64 MiB"},
        {"no language", {"--language", ""}, "is not a language"},
        {"a seed twice", {"--seed", "1", "--seed", "2"}, "--seed"},
        {"a data folder twice", {"--data-dir", dir.string(), "--data-dir", dir.string()}, "--data-dir"},
        {"frames twice", {"--frames", "1", "--frames", "2"}, "--frames"},
        {"a data folder name past the file system's", {"--data-dir", longName}, "longer than the 255"},
        {"a data folder below such a name", {"--data-dir", longName + "/sub"}, "longer than the 255"},
        {"a record name past the file system's", {"--record", longName + ".jsonl"}, "longer than the 255"},
        {"a screenshot name past the file system's",
         {"--screenshot", longName + ".png"},
         "longer than the 255"},
        {"a path past the system's",
         {"--data-dir", (dir / std::string(5000, 'd')).string()},
         "path may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // timeout passes on the exit code of what it runs unless the 20 seconds run out, so the
        // code checked below is the game's own.
        std::string command = "timeout 20 " + (c.asNobody ? nobody : "") + kBinary + " --headless";
        for (const std::string& a : c.args) command += " " + Quoted(a);
        // Both streams are joined, so the one-line check also catches a stray message on either of
        // them.
        const ShellResult r = Shell(command + " 2>&1");
        EXPECT_EQ(r.code, 2) << r.out;  // 124: it hung
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(r.out.rfind("tarvix: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a refused run makes no folder";
    EXPECT_TRUE(fs::is_empty(ro));

    // What is odd but harmless plays: a flag twice, a data folder only readable (played from memory).
    for (const std::string& args : {std::string("--frames 2 --headless"), "--frames 2 --data-dir " + ro}) {
        SCOPED_TRACE(args);
        // Only the exit code counts here, so the output is dropped. The other user is needed
        // again, as for root the folder would be writable.
        const ShellResult r =
            Shell("timeout 20 " + nobody + kBinary + " --headless " + args + " 2>/dev/null");
        EXPECT_EQ(r.code, 0);
    }
    // An owner other than root needs write permission to delete what a folder holds, so a file
    // left by a failed check cannot stop the removal.
    fs::permissions(ro, fs::perms::owner_all);
    fs::remove_all(dir);
}

// A value the environment gives is written to the log as text on its line: a locale with a line break in it
// writes no line of its own.
TEST(HostileCommandLine, AnEnvironmentValueCannotWriteALogLineOfItsOwn) {
    const fs::path dir = TempDir("hostile-env");
    // printf in the inner shell turns \n into a real line break, and $(...) strips line breaks
    // only at the end, so LANG holds two lines.
    const ShellResult r =
        Shell("LANG=\"$(printf 'de_DE\\n[error] fake')\" timeout 20 " + kBinary +
              " --headless --frames 2 --log-level info --data-dir " + dir.string() + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    // The log must show a backslash and the letter n as two characters; the next check rules out a
    // real line break before the fake entry.
    EXPECT_NE(r.out.find("de_DE\\n[error] fake"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n[error] fake"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
