// Every file the game reads, put there by someone else: a pipe (that would block the reader for ever), a link
// to /dev/zero (that never ends), a file far larger than what it holds, and a folder. Each is refused in one
// line naming the file, and the game goes on as the file's owner expects, within a time and a memory bound
// that only a hang or a runaway read would break.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/sdl/SdlShareSheet.h"
#include "support/Processes.h"

namespace {

using namespace Ostrelle::Tarvix::Testing;
namespace fs = std::filesystem;

// Far above any start of a game, far below what reading /dev/zero or a 1 GiB file would take.
constexpr long kPeakKiB = 1 << 20;

struct Hostile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Hostile kKinds[] = {
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a 1 GiB file",
     [](const fs::path& p) {
         std::ofstream(p).close();
         fs::resize_file(p, std::uintmax_t(1) << 30);  // sparse: takes no room
     }},
    {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
};

struct Target {
    const char* file;     // below its folder
    const char* folder;   // "data", "assets" or "config"
    const char* run;      // the command line after the binary
    const char* playsOn;  // a line of standard output that shows the game went on
};

const Target kTargets[] = {
    {"device_id", "data", "--headless --autoplay --games 2 --seed 3", "game 2:"},
    {"analytics.jsonl", "data", "--headless --autoplay --games 2 --seed 3", "game 2:"},
    {"reminders.tsv", "data", "--reminders", "no reminders scheduled"},
    {"lang/German.toml", "assets", "--headless --autoplay --games 2 --seed 3 --language German", "game 2:"},
    {"apps.tsv", "assets", "--headless --autoplay --games 2 --seed 3", "game 2:"},
    {"tarvix.toml", "data", "--headless --autoplay --games 2 --seed 3 --settings ", "tarvix: "},
    {"replay.jsonl", "data", "--headless --replay ", "tarvix: "},
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

TEST(HostileFiles, EveryFileTheGameReadsIsRefusedInOneLineAndTheGameGoesOn) {
    const fs::path root = TempDir("hostile-files");
    for (const Target& t : kTargets) {
        for (const Hostile& kind : kKinds) {
            SCOPED_TRACE(std::string(t.file) + " as " + kind.name);
            const fs::path dir = root / "case";
            fs::remove_all(dir);
            const fs::path data = dir / "data", assets = dir / "assets";
            fs::create_directories(data);
            fs::copy(TARVIX_ASSET_DIR, assets, fs::copy_options::recursive);
            const fs::path file = (std::string(t.folder) == "data" ? data : assets) / t.file;
            fs::remove(file);
            kind.make(file);

            std::string command =
                "TARVIX_ASSET_DIR=" + assets.string() + " timeout 20 " + kBinary + " " + t.run;
            const bool named = std::string(t.run).back() == ' ';  // the file is the option's value
            command += named ? file.string() : " --data-dir " + data.string() + " --log-level warn";
            const MeasuredRun r = ShellMeasured(command);
            EXPECT_NE(r.code, 124) << "it hung:\n" << r.out.substr(0, 2000);
            EXPECT_LT(r.peakKiB, kPeakKiB) << r.out.substr(0, 2000);
            // Said once, whatever reads it (the banner, the ad card and the panel all want apps.tsv).
            // Analytics only appends: a large file of its own is moved aside as any full one.
            const bool rotated = fs::path(t.file) == "analytics.jsonl" && &kind == &kKinds[2];
            EXPECT_EQ(Count(r.out, fs::path(t.file).filename().string() + ":"), rotated ? 0 : 1)
                << r.out.substr(0, 2000);
            if (rotated) {
                EXPECT_LT(fs::file_size(file), 4096u);
            }
            EXPECT_NE(r.out.find(t.playsOn), std::string::npos) << r.out.substr(0, 2000);
            EXPECT_EQ(r.code, named ? 2 : 0) << r.out.substr(0, 2000);
        }
    }
    fs::remove_all(root);
}

// Only a window's share reads the user's folder list, so it is read here, in a child under the same bounds.
TEST(HostileFiles, TheUserDirsFileIsRefusedAndPicturesGoWhereTheyWouldWithoutIt) {
    const fs::path root = TempDir("hostile-user-dirs");
    for (const Hostile& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const fs::path config = root / "config";
        fs::remove_all(config);
        fs::create_directories(config);
        kind.make(config / "user-dirs.dirs");
        const MeasuredRun r = ShellMeasured(
            "XDG_CONFIG_HOME=" + config.string() + " XDG_PICTURES_DIR= HOME=" + root.string() +
            " timeout 20 " + fs::read_symlink("/proc/self/exe").string() +
            " --gtest_filter=HostileFiles.DISABLED_ReadUserDirsHere" + " --gtest_also_run_disabled_tests");
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);  // 124: it hung
        EXPECT_LT(r.peakKiB, kPeakKiB * 2) << r.out.substr(0, 2000);
        EXPECT_EQ(Count(r.out, "user-dirs.dirs:"), 1) << r.out.substr(0, 2000);
    }
    fs::remove_all(root);
}

// Run by the test above in a child of its own.
TEST(HostileFiles, DISABLED_ReadUserDirsHere) {
    EXPECT_EQ(Ostrelle::Platform::SdlShareSheet::PicturesFolder(), "");
}

}  // namespace
