// The state the browser page's tests read: it follows the game, and its button rectangles show the layout
// scales with the screen's pixels, so a phone's devicePixelRatio leaves every control as big in CSS pixels
// as on a screen of the page's CSS size (44 px and more for a finger).
#include "app/PageState.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "common/Localization.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using nlohmann::json;
using Ostrelle::Tarvix::Testing::GameFixture;

namespace {

json State(GameFixture& f) { return json::parse(PageState::Json(f.scene)); }

std::map<std::string, json> Buttons(const json& state) {
    std::map<std::string, json> out;
    for (const json& b : state["buttons"]) out[b["name"].get<std::string>()] = b;
    return out;
}

TEST(PageState_Json, FollowsTheGameAndListsWhatShows) {
    Ostrelle::Common::Localization::Get().LoadDefault();
    GameFixture f;
    const json s = State(f);
    EXPECT_EQ(s["score"], f.state().nScore);
    EXPECT_EQ(s["turn"], f.state().nTurn);
    EXPECT_EQ(s["balls"], f.player().balls.size());
    EXPECT_EQ(s["aiming"], f.player().Listening());
    EXPECT_EQ(s["volley"], f.player().InFlight());
    EXPECT_FALSE(s["over"].get<bool>());
    EXPECT_EQ(s["language"], "English");
    EXPECT_EQ(s["screen"], json::array({450, 800}));
    EXPECT_FALSE(s["bricks"].get<std::string>().empty()) << "the first row";
    EXPECT_FALSE(s["texts"].empty());
    const auto buttons = Buttons(s);
    ASSERT_FALSE(buttons.empty());
    for (const auto& [name, b] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_GE(b["x"].get<double>(), -0.5);
        EXPECT_GE(b["y"].get<double>(), -0.5) << "measured down from the top";
        EXPECT_LE(b["y"].get<double>() + b["h"].get<double>(), 800.5);
    }
    f.state().nScore += 3;
    EXPECT_EQ(State(f)["score"], f.state().nScore);
}

TEST(PageState_Json, ControlsKeepTheirCssSizeAtEveryPixelRatio) {
    Ostrelle::Common::Localization::Get().LoadDefault();
    GameFixture css(390, 844);
    const auto at1 = Buttons(State(css));
    ASSERT_FALSE(at1.empty());
    for (const auto& [name, b] : at1) {
        if (b["w"].get<double>() < 1) continue;  // a tap surface with no size of its own
        SCOPED_TRACE(name);
        EXPECT_GE(b["h"].get<double>(), 44.0) << "a finger's height at 390 x 844";
    }
    for (int dpr : {2, 3}) {
        SCOPED_TRACE(dpr);
        GameFixture device(390 * dpr, 844 * dpr);
        const auto at = Buttons(State(device));
        ASSERT_EQ(at.size(), at1.size());
        for (const auto& [name, b] : at1)
            for (const char* k : {"x", "y", "w", "h"})
                EXPECT_NEAR(at.at(name)[k].get<double>() / dpr, b[k].get<double>(), 1.0) << name << " " << k;
    }
}

}  // namespace
