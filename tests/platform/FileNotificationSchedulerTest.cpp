// The desktop's reminder scheduler: what is sent is kept in the data folder with its due time, a cancel
// empties it, and the listing says how far off each one is.
#include "platform/simulated/FileNotificationScheduler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;
namespace fs = std::filesystem;

namespace {

// Each test starts with an empty folder of its own. The process id in the folder's name keeps two
// test programs running side by side from deleting each other's files, and the tests within one
// program run one after another.
class ReminderFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvix-reminders-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    // A clock that stands still, handed to the scheduler as a function, so due times can be
    // compared exactly. It is 2027-01-15 08:00:00 UTC.
    std::int64_t now = 1'800'000'000;
};

TEST_F(ReminderFile, KeepsEachReminderWithItsDueTimeUntilCancelled) {
    FileNotificationScheduler scheduler(dir.string(), [this] { return now; });
    // A tab parts the fields of a kept reminder and a newline ends it, so both must be gone from
    // the text before it is stored. Each becomes one space, or the line would not read back.
    scheduler.SendNotification({4500, "Tarvix", "Come back\tsoon\n!", Rgba{1, 0.3f, 0.15f, 1}, ""});
    scheduler.SendNotification({604800, "Tarvix", "A week", Rgba{1, 0.3f, 0.15f, 1}, ""});
    const std::vector<PendingReminder> kept = FileNotificationScheduler::Read(dir.string());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].due, now + 4500);
    EXPECT_EQ(kept[0].title, "Tarvix");
    EXPECT_EQ(kept[0].message, "Come back soon !");
    // Each channel is scaled to 255 and rounded: 0.3 gives 76.5, kept as 77 or 4D, and 0.15 gives
    // 38.25, kept as 38 or 26. Alpha is not kept.
    EXPECT_EQ(kept[0].color, "#FF4D26");
    EXPECT_EQ(kept[1].due, now + 604800);

    // Another scheduler on the same folder (the next run) sees them and cancels them.
    FileNotificationScheduler next(dir.string(), [this] { return now + 60; });
    // This scheduler sent nothing itself, so the cancel has to work on the file and not on a list
    // in memory.
    next.CancelAllNotifications();
    EXPECT_TRUE(FileNotificationScheduler::Read(dir.string()).empty());
    next.CancelAllNotifications();  // nothing pending: still fine
}

TEST_F(ReminderFile, TheListingIsSoonestFirstAndTellsShownFromPending) {
    // Given in the wrong order on purpose, so the order found below can only come from Describe.
    const std::vector<PendingReminder> kept = {
        {now + 86400 * 3 + 60, "Tarvix", "three days", "#FF4D26"},
        {now + 4500, "Tarvix", "soon", "#FF4D26"},
        {now - 30, "Tarvix", "past", "#FF4D26"},
    };
    const std::string text = FileNotificationScheduler::Describe(kept, now);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("3 reminder(s) scheduled\n", 0), 0u) << text;
    const auto past = text.find("shown 30 s ago)  Tarvix: past");
    const auto soon = text.find("(in 1 h 15 min)  Tarvix: soon");
    // The due time is 3 * 86400 + 60 seconds away. The hours are written even at zero, since they
    // stand between two units that are not.
    const auto later = text.find("(in 3 d 0 h 1 min)  Tarvix: three days");
    ASSERT_NE(past, std::string::npos) << text;
    ASSERT_NE(soon, std::string::npos) << text;
    ASSERT_NE(later, std::string::npos) << text;
    EXPECT_LT(past, soon);
    EXPECT_LT(soon, later);
    EXPECT_NE(text.find("2027-01-15 09:15:00 UTC"), std::string::npos) << text;  // now + 4500
    EXPECT_EQ(FileNotificationScheduler::Describe({}, now), "no reminders scheduled\n");
}

TEST_F(ReminderFile, DamagedLinesAreSkipped) {
    // The first line has tabs but its time is not all digits, and the second has no fields. The
    // stream is a temporary, so the file is flushed and closed before Read opens it.
    std::ofstream(dir / FileNotificationScheduler::kFileName) << "12x\tT\tbad\t#000000\nnot a line\n"
                                                              << now << "\tT\tgood\t#000000\n";
    const std::vector<PendingReminder> kept = FileNotificationScheduler::Read(dir.string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].message, "good");
}

TEST_F(ReminderFile, WithoutADataFolderNothingIsKept) {
    FileNotificationScheduler scheduler("", [this] { return now; });
    scheduler.SendNotification({4500, "Tarvix", "x", Rgba{1, 1, 1, 1}, ""});
    scheduler.CancelAllNotifications();
    // An empty folder joined with the file name is a relative path, so a stray file would turn up
    // in the working directory.
    EXPECT_FALSE(fs::exists(FileNotificationScheduler::kFileName));
}

}  // namespace
