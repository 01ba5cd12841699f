// The analytics stand-in: one valid JSON line per event, flushed at once, a new file past the size limit,
// and the dependency check answered on the next tick.

#include "platform/simulated/JsonlAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/JsonCheck.h"
#include "platform/simulated/FileDeviceId.h"
#include "support/Processes.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;
namespace fs = std::filesystem;

namespace {

// Reads the file through a stream of its own, so it sees only what has reached the file and not
// what a writer still holds in its buffer. A missing file gives an empty list, not an error.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonlAnalytics, EachEventIsOneJsonLineOnDiskAtOnce) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("jsonl-lines");
    auto queue = std::make_shared<MainLoopQueue>();
    JsonlAnalytics analytics(queue, dir);
    analytics.LogEvent("Start1", "Start1", 1.0);
    // The name holds a quote, a line break and a backslash, which all need escaping in JSON. If
    // the line break were written raw, the event would spread over two lines and the count below
    // would be 3 instead of 2.
    analytics.LogEvent("odd \"name\"\n\\", "p", 2.5);
    const std::vector<std::string> lines = Lines(dir / "analytics.jsonl");  // read while still open
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines) EXPECT_TRUE(TarvixTest::JsonCheck::Valid(l)) << l;
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Start1");
    EXPECT_EQ(first["parameter"], "Start1");
    EXPECT_EQ(first["value"], 1.0);
    EXPECT_TRUE(first["time"].is_string());
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "odd \"name\"\n\\");
}

TEST(JsonlAnalytics, PastTheLimitANewFileBegins) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("jsonl-rotate");
    JsonlAnalytics analytics(std::make_shared<MainLoopQueue>(), dir, 300);
    for (int i = 0; i < 8; ++i) analytics.LogEvent("Event" + std::to_string(i), "p", 1.0);
    const auto now = Lines(dir / "analytics.jsonl");
    const auto old = Lines(dir / "analytics.1.jsonl");
    EXPECT_FALSE(old.empty());
    EXPECT_FALSE(now.empty());
    // The older file may end somewhat past the limit of 300, so the check allows 120 bytes more.
    EXPECT_LT(fs::file_size(dir / "analytics.1.jsonl"), 300u + 120u);
    // The newest event must be in the current file, which shows that the older lines are the ones
    // moved aside.
    EXPECT_EQ(nlohmann::json::parse(now.back())["name"], "Event7");
}

TEST(JsonlAnalytics, TheCapHoldsWhenTheOlderFileCannotBeReplaced) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("jsonl-rotate-blocked");
    // A folder with something in it takes the older file's name, so the full file cannot be
    // renamed over it.
    fs::create_directories(dir / "analytics.1.jsonl" / "someone's");
    JsonlAnalytics analytics(std::make_shared<MainLoopQueue>(), dir, 300);
    // The 200 event names alone come to 1490 characters, far above the limit of 300, so the size
    // check below can pass only if old lines are given up.
    for (int i = 0; i < 200; ++i) analytics.LogEvent("Event" + std::to_string(i), "p", 1.0);
    EXPECT_LT(fs::file_size(dir / "analytics.jsonl"), 300u + 120u);
    EXPECT_EQ(nlohmann::json::parse(Lines(dir / "analytics.jsonl").back())["name"], "Event199");
    EXPECT_TRUE(fs::exists(dir / "analytics.1.jsonl" / "someone's")) << "what is in the way is left alone";
}

TEST(JsonlAnalytics, TheCheckAnswersOnTheNextTickAndCollectionCanBeSwitchedOff) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("jsonl-check");
    auto queue = std::make_shared<MainLoopQueue>();
    JsonlAnalytics analytics(queue, dir);
    std::optional<DependencyStatus> status;
    // The callback writes to a local variable by reference. It must not run inside this call, and
    // the tick of the queue below is what delivers the answer.
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status);
    queue->Tick(1.0 / 60);
    EXPECT_EQ(status, DependencyStatus::Available);
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("Dropped", "p", 1.0);
    // The file is absent altogether, so neither the constructor nor the dependency check creates
    // it ahead of a first event that is kept.
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

// Constructing with an unusable folder succeeds, and the failure shows only when the first event
// is logged.
TEST(JsonlAnalytics, AFileThatCannotBeWrittenThrows) {
    JsonlAnalytics analytics(std::make_shared<MainLoopQueue>(), "/nonexistent/tarvix");
    EXPECT_THROW(analytics.LogEvent("E", "E", 1.0), AnalyticsError);
}

TEST(FileDeviceId, TheIdIsMadeOnceAndKeptInTheDataFolder) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("device-id");
    const std::optional<std::string> first = FileDeviceId(dir).DeviceUniqueIdentifier();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 36u);
    // Each call makes a new FileDeviceId, so an equal id must have come from the folder and not
    // from the object's memory.
    EXPECT_EQ(FileDeviceId(dir).DeviceUniqueIdentifier(), first);
    const fs::path other = Ostrelle::Tarvix::Testing::TempDir("device-id-other");
    EXPECT_NE(FileDeviceId(other).DeviceUniqueIdentifier(), first);
    // A damaged file is replaced by a fresh id.
    std::ofstream(dir / "device_id") << "not an id";
    const auto fresh = FileDeviceId(dir).DeviceUniqueIdentifier();
    EXPECT_NE(fresh, first);
    // The replacement has to be stored as well. Otherwise each start after the damage would report
    // a different id.
    EXPECT_EQ(FileDeviceId(dir).DeviceUniqueIdentifier(), fresh);
}

}  // namespace
