// The reminders: eight sent at every pause in their order, with their delays, texts and colour; everything
// cancelled at launch and at every resume; the texts fixed at the first pause of a run.
#include "services/Notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Localization.h"
#include "common/NotificationScheduler.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "services/NotificationConfig.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;

namespace {

// Runs the Notification component in a small scene against a scheduler that records instead of
// sending. Both kinds of call go into one list of names, which keeps their order, and the
// reminders themselves into a second list. Waking the scene plays the launch and
// SetApplicationPaused plays the pauses and resumes. The texts come from the localisation tables
// and are then held in NotificationConfig, which lives outside the scene and is therefore reset
// around each test.
class RecordingScheduler : public INotificationScheduler {
public:
    void SendNotification(const LocalNotification& n) override { calls.push_back("send"), sent.push_back(n); }
    void CancelAllNotifications() override { calls.push_back("cancel"); }
    std::vector<std::string> calls;
    std::vector<LocalNotification> sent;
};

// Four texts serve eight reminders, so each is expected twice. The French table has the same keys
// with other words, so a message tells which language was read.
constexpr const char* kEnglish = R"(
NoticeTitle = "Tarvix"
Notice01 = "one"
Notice02 = "two"
Notice03 = "three"
Notice04 = "four"
)";
constexpr const char* kFrench = R"(
NoticeTitle = "Tarvix FR"
Notice01 = "un"
Notice02 = "deux"
Notice03 = "trois"
Notice04 = "quatre"
)";

class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        NotificationConfig::Reset();
        scheduler = std::make_shared<RecordingScheduler>();
        // Has to be registered before the scene wakes, because waking already cancels through it.
        Services::Set<INotificationScheduler>(scheduler);
        Localization& l = Localization::Get();
        l.Reset();
        l.LoadTable(Language::English, kEnglish, "English");
        l.LoadTable(Language::French, kFrench, "French");
        scene.CreateObject("Notification")->AddComponent<Notification>();
        scene.WakeAll();
    }
    void TearDown() override {
        NotificationConfig::Reset();
        Localization::Get().Reset();
        // The localisation object is shared by the whole process, so the default tables go back in
        // for the tests that follow.
        Localization::Get().LoadDefault();
        Services::Reset();
    }

    Scene scene;
    std::shared_ptr<RecordingScheduler> scheduler;
};

TEST_F(Reminders, LaunchCancelsWhatAnEarlierRunLeft) {
    EXPECT_EQ(scheduler->calls, std::vector<std::string>{"cancel"});
}

TEST_F(Reminders, APauseSendsTheEightInOrderWithTheirDelaysTextsAndColour) {
    // Removes the cancel of the launch, so that a list of eight sends proves the pause itself
    // cancels nothing.
    scheduler->calls.clear();
    scene.SetApplicationPaused(true);
    struct Expected {
        double delay;
        const char* text;
    };
    // Delays are in seconds and not in rising order: 259200 is three days, 604800 seven days, 4500
    // is 75 minutes and 86400 one day.
    const Expected expected[] = {
        {259200, "three"}, {604800, "four"}, {4500, "one"},  {86400, "two"},
        {150000, "three"}, {300000, "four"}, {40000, "one"}, {20000, "two"},
    };
    ASSERT_EQ(scheduler->sent.size(), 8u);
    EXPECT_EQ(scheduler->calls, std::vector<std::string>(8, "send"));  // nothing cancelled first
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const LocalNotification& n = scheduler->sent[i];
        // Whole seconds are exact in a double, so plain equality will do; the colour parts are
        // floats and get a tolerance.
        EXPECT_EQ(n.delaySeconds, expected[i].delay);
        EXPECT_EQ(n.message, expected[i].text);
        EXPECT_EQ(n.title, "Tarvix");
        EXPECT_FLOAT_EQ(n.smallIconColor.r, 1);
        EXPECT_FLOAT_EQ(n.smallIconColor.g, 0.3f);
        EXPECT_FLOAT_EQ(n.smallIconColor.b, 0.15f);
        EXPECT_FLOAT_EQ(n.smallIconColor.a, 1);
        EXPECT_EQ(n.smallIcon, "");  // the scheduler's default icon
    }
}

TEST_F(Reminders, AResumeCancelsEverythingAndSendsNothing) {
    scene.SetApplicationPaused(true);
    // Forgets the eight sends of the pause, leaving only what the resume does.
    scheduler->calls.clear();
    scheduler->sent.clear();
    scene.SetApplicationPaused(false);
    EXPECT_EQ(scheduler->calls, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(scheduler->sent.empty());
}

TEST_F(Reminders, TheTextsStayThoseOfTheFirstPauseForTheWholeRun) {
    scene.SetApplicationPaused(true);
    scene.SetApplicationPaused(false);
    // The switch comes after the first pause has fixed the texts, so the next pause must still
    // send English ones.
    Localization::Get().SwitchTo(Language::French);
    scheduler->sent.clear();
    scene.SetApplicationPaused(true);
    ASSERT_EQ(scheduler->sent.size(), 8u);
    // Index 2 is the 4500-second reminder, the first in the order that uses Notice01.
    EXPECT_EQ(scheduler->sent[2].message, "one");
    EXPECT_EQ(scheduler->sent[0].title, "Tarvix");

    // A new run reads them again, in the language of its first pause.
    NotificationConfig::Reset();
    scheduler->sent.clear();
    // The scene is already paused; being told so again still sends, so no resume is needed in
    // between.
    scene.SetApplicationPaused(true);
    EXPECT_EQ(scheduler->sent[2].message, "un");
    EXPECT_EQ(scheduler->sent[0].title, "Tarvix FR");
}

}  // namespace
