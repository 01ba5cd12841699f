// The analytics start-up and the events: dropped until the dependency check has reported available, then
// one parameter named like the event with the value 1; the game's "Start" events and a failing service.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "common/DeviceUniqueId.h"
#include "flow/GameManager.h"
#include "services/AnalyticsBootstrap.h"
#include "services/DataManager.h"
#include "support/AdsFixture.h"
#include "support/LogCapture.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;
using Plus::DataManager;
using Testing::AdsFixture;

namespace {

// Fails as often as asked, then reports the id.
struct FlakyDeviceId : IDeviceUniqueId {
    // Failures still to come; each failed read uses one up.
    int failures = 0;
    // Counts failed reads too, so a test can see whether a second try was made.
    int reads = 0;
    std::optional<std::string> DeviceUniqueIdentifier() override {
        ++reads;
        if (failures > 0) {
            --failures;
            return std::nullopt;
        }
        return "device-42";
    }
};

TEST(Analytics, EventsBeforeTheCheckHasFinishedAreDroppedNotQueued) {
    AdsFixture f;
    EXPECT_EQ(f.analytics->checks, 1);
    EXPECT_FALSE(DataManager::instance->isReady);
    DataManager::instance->DataUpload("Early");
    EXPECT_TRUE(f.analytics->events.empty()) << "the new game at launch sent nothing either";
    f.analytics->Resolve(DependencyStatus::Available);
    // A queue would have sent "Early" at this moment, when the service becomes available.
    EXPECT_TRUE(f.analytics->events.empty());
    DataManager::instance->DataUpload("Later");
    ASSERT_EQ(f.analytics->events.size(), 1u);
    EXPECT_EQ(f.analytics->events[0].name, "Later");
    EXPECT_EQ(f.analytics->events[0].parameter, "Later");
    EXPECT_EQ(f.analytics->events[0].value, 1.0);
}

TEST(Analytics, AnAvailableServiceIsSwitchedOnAndToldWhoTheUserIs) {
    // With 0 the first read succeeds; with 1 the second does; with 2 both fail and the user id
    // stays empty.
    for (const int failures : {0, 1, 2}) {
        SCOPED_TRACE(failures);
        auto device = std::make_shared<FlakyDeviceId>();
        device->failures = failures;
        AdsFixture f;
        // Has to be in place before Resolve, since the id is read when the check reports
        // available.
        Services::Set<IDeviceUniqueId>(device);
        f.analytics->Resolve(DependencyStatus::Available);
        EXPECT_TRUE(f.analytics->collection);
        EXPECT_EQ(f.analytics->properties, std::vector<std::string>{"sign_up_method=Google"});
        // A failed read is tried once more, and that result stands.
        EXPECT_EQ(f.analytics->userId, failures < 2 ? "device-42" : "");
        EXPECT_EQ(device->reads, failures == 0 ? 1 : 2);
        // Holds in all three cases: a device without an id still gets its events sent.
        EXPECT_TRUE(DataManager::instance->isReady);
    }
}

TEST(Analytics, UnresolvedDependenciesLogOneErrorAndKeepEveryEventOff) {
    AdsFixture f;
    TestSupport::LogCapture log;
    f.analytics->Resolve(DependencyStatus::UnavailableUpdaterequired);
    EXPECT_EQ(log.Count("error"), 1);
    EXPECT_TRUE(log.Contains("UnavailableUpdaterequired"));
    EXPECT_FALSE(f.analytics->collection);
    EXPECT_FALSE(DataManager::instance->isReady);
    // A new game would send a "Start" event if the service were ready, so this tries the game's
    // own path and not only the flag.
    f.game.gm().ReStartGame();
    EXPECT_TRUE(f.analytics->events.empty());
}

TEST(Analytics, EveryNewGameIsReportedAsStartWithTheRaisedCounter) {
    AdsFixture f;
    f.analytics->Resolve(DependencyStatus::Available);
    f.game.gm().ReStartGame();
    f.game.gm().ReStartGame();
    // The numbers begin at 2 because the game at launch had already raised the counter, though its
    // own event was dropped before the check.
    EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"Start2", "Start3"}));
}

TEST(Analytics, TheStartCounterStopsAtTheLargestIntInsteadOfWrapping) {
    AdsFixture f;
    f.analytics->Resolve(DependencyStatus::Available);
    // One below the limit: the first restart raises it to 2147483647 and the second must leave it
    // there, as adding 1 to the largest int is undefined.
    f.game.gm().eventTimes = std::numeric_limits<int>::max() - 1;  // as a stored "Start" may say
    f.game.gm().ReStartGame();
    f.game.gm().ReStartGame();
    EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"Start2147483647", "Start2147483647"}));
}

TEST(Analytics, AFailingServiceIsLoggedAndTheGameGoesOn) {
    AdsFixture f;
    f.analytics->Resolve(DependencyStatus::Available);
    // Set only after Resolve, so the start-up itself succeeds and just the event of the new game
    // fails.
    f.analytics->failing = true;
    TestSupport::LogCapture log;
    f.game.gm().ReStartGame();
    EXPECT_EQ(log.Count("error"), 1);
    // The restart is carried through to its first turn although the event failed.
    EXPECT_EQ(f.game.gm().nTurn, 1);
}

}  // namespace
