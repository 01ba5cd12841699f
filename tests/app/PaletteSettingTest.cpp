// The brick palette is chosen by the settings file for a run, else by the player's stored choice, and the
// game starts with it.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameScene.h"
#include "app/GameSettings.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/BrickPalette.h"
#include "flow/GameState.h"

namespace {

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;

// LoadText returns nothing on success and the error text otherwise. Both good texts go into the
// same object, so the second must replace the choice of the first.
TEST(PaletteSetting, TheSettingsFileNamesOneOfThePalettes) {
    GameSettings s;
    EXPECT_FALSE(s.palette.has_value());
    EXPECT_EQ(s.LoadText("[game]\npalette = \"colour_blind\"\n", "a.toml"), std::nullopt);
    EXPECT_EQ(s.palette, BrickPalette::Kind::ColourBlind);
    EXPECT_EQ(s.LoadText("[game]\npalette = \"standard\"\n", "a.toml"), std::nullopt);
    EXPECT_EQ(s.palette, BrickPalette::Kind::Standard);
    // An unknown name, a value of the wrong type and an empty name. Each gets fresh settings, so a
    // palette found afterwards could only come from the refused text.
    for (const char* bad : {"palette = \"sepia\"\n", "palette = 2\n", "palette = \"\"\n"}) {
        SCOPED_TRACE(bad);
        GameSettings t;
        const auto error = t.LoadText(std::string("[game]\n") + bad, "b.toml");
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("b.toml"), std::string::npos) << *error;
        EXPECT_NE(error->find("palette"), std::string::npos) << *error;
        EXPECT_NE(error->find("colour_blind"), std::string::npos) << "says what it may be: " << *error;
        EXPECT_FALSE(t.palette.has_value()) << "a refused file changes nothing";
    }
}

TEST(PaletteSetting, TheGameStartsWithTheFilesChoiceElseThePlayersStoredOne) {
    struct Case {
        const char* stored;  // nullptr: none
        std::optional<BrickPalette::Kind> file;
        bool colourBlind;
    };
    // The fourth row is the conflict: the store says colour_blind, the file says standard, and the
    // file wins. With neither set, the game is not colour-blind.
    const Case cases[] = {
        {nullptr, std::nullopt, false},
        {"colour_blind", std::nullopt, true},
        {"standard", std::nullopt, false},
        {"colour_blind", BrickPalette::Kind::Standard, false},
        {nullptr, BrickPalette::Kind::ColourBlind, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.stored ? c.stored : "none") << " / " << (c.file ? int(*c.file) : -1));
        // The services outlive a single case, so a choice stored by an earlier row would leak into
        // one that stores none. The reset has to come before SetString, and both before the scene
        // is built.
        Services::Reset();
        if (c.stored) Services::Store().SetString(BrickPalette::kStoreKey, c.stored);
        GameSettings settings;
        settings.palette = c.file;
        Scene scene;
        scene.camera.Resize(450, 800);
        BuildGameScene(scene, settings);
        scene.WakeAll();
        ASSERT_NE(GameState::instance, nullptr);
        EXPECT_EQ(GameState::instance->cellColors == BrickPalette::ColourBlind(), c.colourBlind);
        // Differing from the colour-blind colours is not enough: the game must hold exactly the
        // colours of the settings.
        if (!c.colourBlind) {
            EXPECT_EQ(GameState::instance->cellColors, settings.cellColors);
        }
    }
    // Leaves nothing of the last case to later tests in the same process.
    Services::Reset();
}

}  // namespace
