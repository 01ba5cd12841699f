// The desktop share sheet: pictures go to the XDG pictures folder when there is one, else the data folder
// (always the data folder headless); texts go to the data folder headless.
#include "platform/sdl/SdlShareSheet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder tree and puts back the three environment variables the tests
// change, because the environment belongs to the whole process and would otherwise affect later
// tests.
class ShareSheetFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal after it clears leftovers of an earlier run that had the same id.
        root = fs::temp_directory_path() / ("tarvix-sheet-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "pictures");
        fs::create_directories(root / "config");
        // Saved before a test body can change them. A test that sets another variable must add it
        // here, or its change outlives the test.
        Save("XDG_PICTURES_DIR");
        Save("XDG_CONFIG_HOME");
        Save("HOME");
    }
    void TearDown() override {
        // A variable that was not set before is unset again rather than set to an empty string,
        // since the two can mean different things to the code that reads them.
        for (auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        fs::remove_all(root);
    }
    void Save(const char* name) {
        // The value is copied into a string at once, because the pointer from getenv may stop
        // being valid after a later setenv or unsetenv.
        const char* v = std::getenv(name);
        saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // 4 x 2 pixels at 3 bytes each, so 24 bytes: the buffer length has to agree with the width and
    // height.
    static RgbImage Image() { return {4, 2, std::vector<std::uint8_t>(4 * 2 * 3, 200)}; }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The notice must show the file's whole name on one line: the home folder shrinks to "~", a deeper path to
// its last folder, and the name stands on a line of its own.
TEST(ShareSheetNotice, ShowsThePathShortEnoughToReadWhole) {
    // Home counts only as a whole leading folder, so "/home/annex" is not shortened for
    // "/home/ann", and an empty home or "/" shortens nothing. One folder below home or the root is
    // kept, as in "~/Pictures/" and "/srv/"; anything deeper becomes an ellipsis and the last
    // folder.
    const struct {
        const char* path;
        const char* home;
        const char* shown;
    } cases[] = {
        {"/home/ann/Pictures/tarvix-20261224-011500.png", "/home/ann",
         "~/Pictures/\ntarvix-20261224-011500.png"},
        {"/home/ann/tarvix-1.png", "/home/ann", "~/tarvix-1.png"},  // short enough as it stands
        {"/home/ann/.local/share/tarvix/tarvix-1.png", "/home/ann", "\u2026/tarvix/\ntarvix-1.png"},
        {"/tmp/tmp.Xy12/tarvix-1.png", "/home/ann", "\u2026/tmp.Xy12/\ntarvix-1.png"},
        {"/srv/tarvix-1.png", "/home/ann", "/srv/\ntarvix-1.png"},
        {"/home/annex/a/tarvix-1.png", "/home/ann", "\u2026/a/\ntarvix-1.png"},  // not the home folder
        {"/home/ann/Pictures/tarvix-1.png", "", "\u2026/Pictures/\ntarvix-1.png"},
        {"/home/ann/Pictures/tarvix-1.png", "/", "\u2026/Pictures/\ntarvix-1.png"},
        {"/tarvix-1.png", "/home/ann", "/tarvix-1.png"},
        {"data/tarvix-1.png", "/home/ann", "data/\ntarvix-1.png"},
        {"tarvix-1.png", "/home/ann", "tarvix-1.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlShareSheet::ShownPath(c.path, c.home), c.shown) << c.path;
}

// The variable is tried first; with it unset, the answer comes from user-dirs.dirs in the config
// folder, where $HOME is replaced by the HOME value set here.
TEST_F(ShareSheetFolders, ThePicturesFolderComesFromTheEnvironmentOrTheUserDirsFile) {
    setenv("XDG_PICTURES_DIR", (root / "pictures").c_str(), 1);
    EXPECT_EQ(SdlShareSheet::PicturesFolder(), (root / "pictures").string());

    unsetenv("XDG_PICTURES_DIR");
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before PicturesFolder reads it.
    std::ofstream(root / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      << "XDG_PICTURES_DIR=\"$HOME/pictures\"\n";
    EXPECT_EQ(SdlShareSheet::PicturesFolder(), (root / "pictures").string());

    // A folder that does not exist is no pictures folder.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/gone\"\n";
    // The file was rewritten since the last call, so this also requires that the earlier answer is
    // not remembered.
    EXPECT_EQ(SdlShareSheet::PicturesFolder(), "");
}

TEST_F(ShareSheetFolders, PicturesGoToThePicturesFolderWithAWindowAndToTheDataFolderHeadless) {
    setenv("XDG_PICTURES_DIR", (root / "pictures").c_str(), 1);
    SdlShareSheet windowed(false, (root / "data").string());
    windowed.ShareImage(Image());
    EXPECT_EQ(fs::path(windowed.LastDestination()).parent_path(), root / "pictures");
    windowed.ShareImage(Image());  // a second share never overwrites the first
    // A default-made directory_iterator is the end, so the distance counts the entries. Two shares
    // made one right after the other must still get different names.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "pictures"), fs::directory_iterator()), 2);

    // XDG_PICTURES_DIR is still set here, which shows that headless mode wins over an existing
    // pictures folder.
    SdlShareSheet headless(true, (root / "data").string());
    headless.ShareImage(Image());
    EXPECT_EQ(fs::path(headless.LastDestination()).parent_path(), root / "data");

    unsetenv("XDG_PICTURES_DIR");
    // Points the lookup at an empty config folder, so the result does not depend on a user-dirs
    // file belonging to whoever runs the test.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);  // no user-dirs file there
    SdlShareSheet noPictures(false, (root / "data").string());
    noPictures.ShareImage(Image());
    EXPECT_EQ(fs::path(noPictures.LastDestination()).parent_path(), root / "data");
}

TEST_F(ShareSheetFolders, HeadlessTextIsWrittenIntoTheDataFolder) {
    SdlShareSheet headless(true, (root / "data").string());
    headless.ShareText("Beat me!  Google Play  https://x");
    const fs::path file = headless.LastDestination();
    // Stops here if the text went elsewhere, before the file is opened. The content must match
    // exactly, double spaces included, with one newline added.
    ASSERT_EQ(file.parent_path(), root / "data");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Beat me!  Google Play  https://x\n");
}

// Two separate reasons for no destination: an empty data folder name, and a default-made image
// even though the data folder exists.
TEST_F(ShareSheetFolders, NothingToShareIntoLeavesNoDestination) {
    SdlShareSheet nowhere(true, "");
    nowhere.ShareImage(Image());
    EXPECT_EQ(nowhere.LastDestination(), "");
    nowhere.ShareText("x");
    EXPECT_EQ(nowhere.LastDestination(), "");
    SdlShareSheet data(true, (root / "data").string());
    data.ShareImage(RgbImage{});
    EXPECT_EQ(data.LastDestination(), "");
}

}  // namespace
