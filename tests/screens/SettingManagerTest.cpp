// The settings panel in the real game scene: the sound and palette toggles and their looks, the dialogs it
// opens, the links, and the game standing still while any of its dialogs is open.
#include "screens/SettingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/Time.h"
#include "flow/BrickPalette.h"
#include "flow/GameState.h"
#include "launcher/Block.h"
#include "screens/GameUIManager.h"
#include "screens/Sound.h"
#include "screens/TransManager.h"
#include "services/RateUsMangaer.h"
#include "support/GameFixture.h"
#include "support/RecordingLinks.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;
using Ostrelle::Tarvix::Block;
using Ostrelle::Tarvix::BrickPalette;
using Ostrelle::Tarvix::GameState;
using Ostrelle::Tarvix::GameUIManager;
using Ostrelle::Tarvix::Sound;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::GameFixture;
using Ostrelle::Tarvix::Testing::Tap;

namespace {

// Reads the mute flag on the audio source itself rather than the stored setting, so a press that
// saved its choice without applying it would be caught. It goes through Sound::instance, so a game
// must be running.
bool Muted() { return Sound::instance->audioSource->mute(); }
// The two looks are told apart by child order alone: child 0 is the picture for on, child 1 the
// one for off. Reordering the button's children would turn these checks round.
bool LookOn(const SettingManager& s) { return s.buttonSound->Children()[0]->ActiveSelf(); }
bool LookOff(const SettingManager& s) { return s.buttonSound->Children()[1]->ActiveSelf(); }

// With no value the key stays absent, which is a different starting point from a stored 0: absent
// plays as on, 0 as off.
std::shared_ptr<MemoryKeyValueStore> StoreWith(std::optional<int> sound) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    if (sound) store->SetInt("Sound", *sound);
    return store;
}

// The search starts at GameUIManager::instance and not at the fixture passed in, so it finds the
// button of whichever HUD is current.
SceneObject* HudButton(GameFixture&, const char* name) {
    return FindBelow(&GameUIManager::instance->Object(), name);
}

// Each case builds its own game on a store seeded beforehand, then opens the panel and presses
// twice. Stored 7, for example: heard at first, the first press stores 0 and mutes, the second
// stores 1 and is heard again.
TEST(SettingsPanel, TurnSoundFromEachStoredValueChangesWhatIsHeard) {
    struct Case {
        std::optional<int> stored;
        int after;  // stored by one press
        bool mutedAfter;
    };
    // 7 is a damaged value: it plays as on, so the press turns the effects off.
    for (const Case c :
         {Case{1, 0, true}, Case{0, 1, false}, Case{7, 0, true}, Case{std::nullopt, 0, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "fresh install");
        GameFixture game(450, 800, StoreWith(c.stored));
        SettingManager& panel = *SettingManager::instance;
        ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
        ASSERT_TRUE(panel.SettingUI->ActiveSelf());
        // Opening applies the stored value: anything but 0 is on.
        const bool onBefore = c.stored.value_or(1) != 0;
        EXPECT_EQ(Muted(), !onBefore);
        EXPECT_EQ(LookOn(panel), onBefore);
        // Two bools that differ mean exactly one picture is showing, never both or neither.
        EXPECT_NE(LookOn(panel), LookOff(panel));

        ASSERT_TRUE(Tap(game.scene, panel.buttonSound));
        // The default of -1 is neither on nor off, so a press that stored nothing fails here
        // instead of passing as a 0.
        EXPECT_EQ(game.store().GetInt("Sound", -1), c.after);
        EXPECT_EQ(Muted(), c.mutedAfter);
        EXPECT_EQ(LookOn(panel), !c.mutedAfter);
        EXPECT_EQ(LookOff(panel), c.mutedAfter);

        // A second press always brings it back.
        ASSERT_TRUE(Tap(game.scene, panel.buttonSound));
        // 1 - after swaps 0 and 1. A damaged 7 therefore comes back as 1, not as 7.
        EXPECT_EQ(game.store().GetInt("Sound", -1), 1 - c.after);
        EXPECT_EQ(Muted(), !c.mutedAfter);
    }
}

// Objects in the list without a Block are passed over. The pointers belong to the scene, so they
// must not be used after its game has ended.
std::vector<Block*> BricksOnThePlayfield() {
    std::vector<Block*> bricks;
    for (SceneObject* obj : GameState::instance->gameObjsList)
        if (Block* b = obj->GetComponent<Block>()) bricks.push_back(b);
    return bricks;
}

// Two games run one after the other on the same store. The inner scope ends the first before the
// second starts, so the store is what carries the choice across.
TEST(SettingsPanel, ThePaletteToggleRecoloursTheBricksAtOnceAndHoldsAtTheNextStart) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    {
        GameFixture game(450, 800, store);
        const std::vector<Block*> bricks = BricksOnThePlayfield();
        ASSERT_FALSE(bricks.empty()) << "the first row is on the playfield";
        Block& brick = *bricks.front();
        const Rgba before = brick.Color();
        // A copy, because the toggle changes the state's own list; a reference would later be
        // compared with itself.
        const std::vector<Rgba> standardColours = game.state().cellColors;
        SettingManager& panel = *SettingManager::instance;
        ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
        // Looked up again at each call, so the same lambda serves before and after every press.
        // Child 0 is the colour-blind look, child 1 the standard one.
        const auto colourBlindLook = [&] { return panel.buttonPalette->Children()[0]->ActiveSelf(); };
        EXPECT_FALSE(colourBlindLook());
        EXPECT_TRUE(panel.buttonPalette->Children()[1]->ActiveSelf());

        ASSERT_TRUE(Tap(game.scene, panel.buttonPalette));
        EXPECT_EQ(store->GetString(BrickPalette::kStoreKey), "colour_blind");
        EXPECT_TRUE(colourBlindLook());
        EXPECT_EQ(game.state().cellColors, BrickPalette::ColourBlind());
        // Under the open panel already, every brick wears the new palette's colour for its count.
        for (Block* b : BricksOnThePlayfield()) {
            // A loose Block outside the scene works out the expected colour: given the palette and
            // the brick's own colorStep, it maps the same count through the same function.
            Block probe;
            probe.colors = &BrickPalette::ColourBlind();
            probe.colorStep = b->colorStep;
            EXPECT_EQ(b->Color(), probe.GetColorFromCount(b->Count())) << b->Count();
        }
        // The loop above would also pass if both palettes gave this count the same colour; this
        // shows that the brick really changed.
        EXPECT_NE(brick.Color(), before);

        ASSERT_TRUE(Tap(game.scene, panel.buttonPalette));
        EXPECT_EQ(store->GetString(BrickPalette::kStoreKey), "standard");
        EXPECT_FALSE(colourBlindLook());
        EXPECT_EQ(game.state().cellColors, standardColours);
        EXPECT_EQ(brick.Color(), before);

        // The third press leaves the colour-blind choice in the store for the next game to find.
        ASSERT_TRUE(Tap(game.scene, panel.buttonPalette));
        ASSERT_TRUE(Tap(game.scene, FindBelow(panel.SettingUI, "Close")));
    }
    // The next start shows the stored choice, on the bricks and on the toggle.
    GameFixture again(450, 800, store);
    // Checked before the panel is opened, so the palette must have been applied by the start
    // itself.
    EXPECT_EQ(again.state().cellColors, BrickPalette::ColourBlind());
    ASSERT_FALSE(BricksOnThePlayfield().empty());
    // The list is a temporary, but the reference is to the Block in the scene, which outlives it.
    Block& brick = *BricksOnThePlayfield().front();
    Block probe;
    probe.colors = &BrickPalette::ColourBlind();
    probe.colorStep = brick.colorStep;
    EXPECT_EQ(brick.Color(), probe.GetColorFromCount(brick.Count()));
    ASSERT_TRUE(Tap(again.scene, HudButton(again, "SettingBtn")));
    EXPECT_TRUE(SettingManager::instance->buttonPalette->Children()[0]->ActiveSelf());
}

TEST(SettingsPanel, StandsTheGameStillUntilItsLastDialogCloses) {
    GameFixture game;
    SettingManager& panel = *SettingManager::instance;
    ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
    EXPECT_TRUE(game.scene.dialogs.Pausing());
    // Later checks compare with this value exactly, since a paused clock must not advance at all.
    const double frozen = Time::time();
    game.Frame(30);
    EXPECT_EQ(Time::time(), frozen);

    // Language: the panel closes and the picker opens; the game stays still until the picker closes.
    ASSERT_TRUE(Tap(game.scene, FindBelow(panel.SettingUI, "Language")));
    EXPECT_FALSE(panel.SettingUI->ActiveSelf());
    ASSERT_TRUE(TransManager::instance->TransUI->ActiveSelf());
    game.Frame(10);
    // Still the first frozen value, so no game time slipped by while one dialog gave way to the
    // other.
    EXPECT_EQ(Time::time(), frozen);
    ASSERT_TRUE(Tap(game.scene, FindBelow(TransManager::instance->TransUI, "Close")));
    EXPECT_FALSE(TransManager::instance->TransUI->ActiveSelf());
    EXPECT_TRUE(game.scene.dialogs.Empty());
    game.Frame(10);
    EXPECT_GT(Time::time(), frozen);

    // Rate: the rate dialog opens without the never button and counts nothing.
    ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
    ASSERT_TRUE(Tap(game.scene, FindBelow(panel.SettingUI, "Rate")));
    RateUsMangaer& rate = *RateUsMangaer::instance;
    EXPECT_TRUE(rate.RateUI->ActiveSelf());
    EXPECT_FALSE(rate.NeverBtn->ActiveSelf());
    // Asks for the key itself, because a count stored as 0 would also be a trace of this visit.
    EXPECT_FALSE(game.store().HasKey("ShowRate"));
    EXPECT_TRUE(game.scene.dialogs.Pausing());
    ASSERT_TRUE(Tap(game.scene, FindBelow(rate.RateUI, "Later")));
    EXPECT_TRUE(game.scene.dialogs.Empty());

    // Close.
    ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
    ASSERT_TRUE(Tap(game.scene, FindBelow(panel.SettingUI, "Close")));
    EXPECT_FALSE(panel.SettingUI->ActiveSelf());
    EXPECT_TRUE(game.scene.dialogs.Empty());
}

TEST(SettingsPanel, EachPageButtonOpensItsConfiguredWebLink) {
    Ostrelle::Tarvix::GameSettings settings;
    settings.facebookPage = "https://example.com/fb";
    settings.twitterPage = "https://example.com/tw";
    settings.tiktokPage = "javascript:alert(1)";  // refused by the scene's check: opens nothing
    settings.makerPage = "https://example.com/maker";
    GameFixture game(450, 800, nullptr, settings);
    auto links = std::make_shared<Ostrelle::Testing::RecordingLinks>();
    // Has to be in place before the first page button is tapped. The test keeps its own share of
    // the recorder to read the links afterwards.
    Services::Set<ILinkOpener>(links);
    SettingManager& panel = *SettingManager::instance;
    ASSERT_TRUE(Tap(game.scene, HudButton(game, "SettingBtn")));
    for (const char* button : {"Facebook", "Twitter", "Tiktok", "More"})
        ASSERT_TRUE(Tap(game.scene, FindBelow(panel.SettingUI, button))) << button;
    // Four taps but three entries: comparing the whole list checks the order and also that the
    // refused link left nothing behind.
    EXPECT_EQ(links->opened, (std::vector<std::string>{"https://example.com/fb", "https://example.com/tw",
                                                       "https://example.com/maker"}));
    // The panel stays open for the next one.
    EXPECT_TRUE(panel.SettingUI->ActiveSelf());
}

TEST(SettingsPanel, DefaultLinksAreThePublishersHttpsPages) {
    const Ostrelle::Tarvix::ScreenSettings defaults;
    for (const std::string& link : {defaults.makerPage, defaults.facebookPage, defaults.twitterPage,
                                    defaults.tiktokPage, defaults.rateLink}) {
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0 when
        // the link begins with the scheme, npos otherwise.
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
        EXPECT_NE(link.find("ostrelle"), std::string::npos) << link;
    }
}

}  // namespace
