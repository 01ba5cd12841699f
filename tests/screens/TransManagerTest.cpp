// The language chosen at start, Changelanguage, and the picker's entries, against a few small tables.
#include "screens/TransManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DeviceLanguage.h"
#include "common/Localization.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/UiBuilder.h"
#include "common/UiText.h"
#include "screens/Flag.h"
#include "support/LogCapture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::Tap;

namespace {

// Each Start builds a new scene and picker, while the store and the loaded tables stay as they
// are, much as stored data outlives a run of the app. A test can thus write a stored choice, call
// Start and see which language results.
class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        store = std::make_shared<MemoryKeyValueStore>();
        Services::Set<IKeyValueStore>(store);
        Localization& l = Localization::Get();
        l.Reset();
        // Tables for a few languages only: German, for one, has none.
        l.LoadTable(Language::English, "TxtScore = \"SCORE\"", "English");
        l.LoadTable(Language::French, "TxtScore = \"SCORE FR\"", "French");
        l.LoadTable(Language::Portuguese, "TxtScore = \"PONTOS\"", "Portuguese");
        l.LoadTable(Language::ChineseTW, "TxtScore = \"分數\"", "ChineseTW");
        l.LoadTable(Language::Chinese, "TxtScore = \"分数\"", "Chinese");
    }
    void TearDown() override {
        // The scene goes first, while the tables and services its components may use are still in
        // place.
        scene.reset();
        Localization::Get().Reset();
        // Localization is shared by the whole test process, so the shipped tables are put back for
        // tests that run later.
        Localization::Get().LoadDefault();
        Services::Reset();
    }

    // A fresh start of the app on a device with this locale, with an optional language for the run.
    TransManager& Start(const std::string& deviceLocale, const std::string& runLanguage = "") {
        Services::Set<IDeviceLanguage>(std::make_shared<FixedDeviceLanguage>(deviceLocale));
        // Destroys the old scene before a new one is made, so two pickers do not exist side by
        // side. A reference returned by an earlier Start is dangling from here on.
        scene.reset();
        scene = std::make_unique<Scene>();
        SceneObject* canvas = UiBuilder::CreateCanvas(*scene, "Canvas");
        UiBuilder ui(*canvas);
        TransManager* picker = TransManager::Build(*scene, ui);
        // Has to be set before WakeAll, because the language is chosen while the scene wakes.
        picker->RunLanguage = runLanguage;
        scene->WakeAll();
        return *picker;
    }
    // The default is not a language name, so a test can tell that nothing was stored.
    std::string Stored() { return store->GetString("userlanguage", "(none)"); }
    Language Current() { return Localization::Get().Current(); }

    std::shared_ptr<MemoryKeyValueStore> store;
    std::unique_ptr<Scene> scene;
};

TEST_F(Languages, FirstStartTakesTheDeviceLanguageWhenThePickerOffersIt) {
    struct Case {
        const char* locale;
        Language applied;
        const char* stored;
    };
    // A locale may use a hyphen or an underscore and may lack a region. For Chinese the rest of
    // the locale decides: zh_TW and zh-Hant-HK give ChineseTW, zh_CN gives Chinese. A language the
    // picker cannot offer ends in English, and that result is stored as well.
    const Case cases[] = {
        {"fr_FR", Language::French, "French"},
        {"fr", Language::French, "French"},
        {"pt_BR", Language::Portuguese, "Portuguese"},
        {"zh_TW", Language::ChineseTW, "ChineseTW"},
        {"zh-Hant-HK", Language::ChineseTW, "ChineseTW"},
        {"zh_CN", Language::Chinese, "Chinese"},
        {"de_DE", Language::English, "English"},  // German has no table here: not offered
        {"xx_YY", Language::English, "English"},
        {"", Language::English, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each case needs an empty store, or the choice stored by the case before would win over
        // the device's locale.
        store = std::make_shared<MemoryKeyValueStore>();
        Services::Set<IKeyValueStore>(store);
        // The current language outlives the scene. Without this line the second French case could
        // pass on what the first one left behind.
        Localization::Get().SwitchTo(Language::English);
        Start(c.locale);
        EXPECT_EQ(Current(), c.applied);
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(Languages, LaterStartsApplyTheStoredChoiceWithoutLookingAtTheDevice) {
    store->SetString("userlanguage", "French");
    // Portuguese has a table and would be chosen if the device were asked, so French can only come
    // from the store.
    Start("pt_BR");
    EXPECT_EQ(Current(), Language::French);
    EXPECT_EQ(Stored(), "French");
}

TEST_F(Languages, AStoredNameOfAnotherCaseIsAppliedAndStoredAgainAsItStands) {
    store->SetString("userlanguage", "french");
    Start("en_US");
    EXPECT_EQ(Current(), Language::French);
    EXPECT_EQ(Stored(), "french");
}

TEST_F(Languages, AStoredNameOutsideTheSetOrWithoutATableFallsBackToTheDeviceRule) {
    // "Fren" shows that the start of a name is not enough, and "German" is a known language that
    // has no table here.
    for (const char* stored : {"Klingon", "Fren", "", "German"}) {
        SCOPED_TRACE(stored);
        store->SetString("userlanguage", stored);
        Localization::Get().SwitchTo(Language::English);
        Start("pt_PT");
        EXPECT_EQ(Current(), Language::Portuguese);
        // The unusable name is replaced, so the next start finds a valid choice.
        EXPECT_EQ(Stored(), "Portuguese");
    }
}

TEST_F(Languages, StartLogsTheStoredNameAndTheSwitch) {
    TestSupport::LogCapture log;
    Start("fr_CA");
    // With no stored name the log line ends in "null", joined to the key without a space.
    EXPECT_TRUE(log.Contains("userlanguagenull"));
    EXPECT_TRUE(log.Contains("changelanguageFrench"));
}

TEST_F(Languages, ChangelanguageSwitchesAndStoresOnlyLanguagesWithATable) {
    TransManager& picker = Start("en");
    picker.Changelanguage("french");
    EXPECT_EQ(Current(), Language::French);
    EXPECT_EQ(Stored(), "french");

    // Created after the successful switch, so the count below covers just the three refused names.
    TestSupport::LogCapture log;
    for (const char* name : {"German", "Klingon", "null"}) {
        picker.Changelanguage(name);
        EXPECT_EQ(Current(), Language::French) << name;
        EXPECT_EQ(Stored(), "french") << name;
    }
    EXPECT_EQ(log.Count("error "), 3);
}

TEST_F(Languages, ThePickerOffersEveryLanguageWithATableInItsOwnName) {
    TransManager& picker = Start("en");
    std::vector<std::string> names;
    for (const auto& entry : picker.TransList->Children()) names.push_back(entry->name);
    // The order differs from that of the LoadTable calls in SetUp, where Portuguese and ChineseTW
    // come before Chinese, so entries do not simply follow the order of loading.
    EXPECT_EQ(names, (std::vector<std::string>{"English", "French", "Chinese", "Portuguese", "ChineseTW"}));
    for (const auto& entry : picker.TransList->Children()) {
        const Flag* flag = entry->GetComponent<Flag>();
        ASSERT_TRUE(flag);
        EXPECT_EQ(entry->name, LanguageName(flag->language));
        const UiText* caption = FindBelow(entry.get(), "Text")->GetComponent<UiText>();
        EXPECT_EQ(caption->Text(), Localization::Get().NativeName(flag->language));
    }
}

TEST_F(Languages, PressingAnEntrySwitchesStoresItsNameAndLeavesThePickerOpen) {
    TransManager& picker = Start("en");
    picker.UIShow();
    // Runs a frame after the picker is shown and before the tap, so the tap meets a scene that has
    // already processed the open dialog.
    scene->RunFrame(1.0 / 60);
    EXPECT_TRUE(scene->dialogs.Pausing());
    ASSERT_TRUE(Tap(*scene, FindBelow(picker.TransList, "ChineseTW")));
    EXPECT_EQ(Current(), Language::ChineseTW);
    EXPECT_EQ(Stored(), "ChineseTW");
    EXPECT_TRUE(picker.TransUI->ActiveSelf());
    picker.UIHide();
    EXPECT_TRUE(scene->dialogs.Empty());
}

TEST_F(Languages, ALanguageForTheRunIsAppliedOverTheStoredChoiceAndNotStored) {
    store->SetString("userlanguage", "French");
    // The name for the run is matched without regard to case, like a stored one.
    Start("pt_BR", "chinesetw");
    EXPECT_EQ(Current(), Language::ChineseTW);
    EXPECT_EQ(Stored(), "French");

    // At a first start the device's language is not even looked at, and nothing is stored.
    store = std::make_shared<MemoryKeyValueStore>();
    Services::Set<IKeyValueStore>(store);
    Start("fr_FR", "Portuguese");
    EXPECT_EQ(Current(), Language::Portuguese);
    EXPECT_EQ(Stored(), "(none)");

    // One without a table leaves the usual choice.
    store->SetString("userlanguage", "French");
    // German has no table, so the stored French applies and the device's Portuguese is still not
    // considered.
    Start("pt_BR", "German");
    EXPECT_EQ(Current(), Language::French);
    EXPECT_EQ(Stored(), "French");
}

}  // namespace
