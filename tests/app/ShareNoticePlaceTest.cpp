// The share notice over the game-over screen, the one screen that shares: on every window shape it stays
// on screen and covers none of the screen's buttons, the video offer below the card included.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Services.h"
#include "common/UiButton.h"
#include "common/UiLayout.h"
#include "platform/sdl/SdlShareSheet.h"
#include "screens/GameOverUIManager.h"
#include "screens/ShareManager.h"
#include "support/GameFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720},  {800, 800}, {768, 1024}, {450, 800},
                         {1080, 2340}, {390, 844}, {450, 1100}};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with one
// ending at x = 10 and the next starting there, 10 < 10 is false.
bool Overlap(const FloatRect& a, const FloatRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Collects the buttons in tree order, parents before children. An inactive object ends the walk
// for its whole subtree, so hidden buttons are never measured against the notice.
void Buttons(SceneObject& obj, std::vector<SceneObject*>& out) {
    if (!obj.ActiveInHierarchy()) return;
    if (obj.GetComponent<UiButton>()) out.push_back(&obj);
    for (const auto& child : obj.Children()) Buttons(*child, out);
}

TEST(ShareNoticePlace, TheNoticeCoversNoButtonOfTheGameOverScreenAtAnyShape) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tarvix-notice-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Testing::GameFixture f(s.w, s.h, nullptr, GameSettings{}, true, [&] {
            Services::Set<IShareSheet>(
                std::make_shared<Ostrelle::Platform::SdlShareSheet>(true, dir.string()));
        });
        GameOverUIManager& over = *GameOverUIManager::instance;
        over.UIShow();
        // Switched on by hand, because Buttons would skip the offer while it is inactive and the
        // check would miss it.
        over.RewardButton->SetActive(true);
        f.Frame();
        Ostrelle::Plus::ShareManager::instance->ShareString();
        f.Frame();
        SceneObject* notice = f.scene.Find("ShareNotice");
        ASSERT_TRUE(notice);
        ASSERT_TRUE(notice->ActiveInHierarchy());
        const std::optional<FloatRect> pill = UiLayout::ScreenRect(*notice);
        ASSERT_TRUE(pill);
        // Half a pixel of tolerance on each side absorbs float rounding in the layout.
        EXPECT_GE(pill->x, -0.5f);
        EXPECT_GE(pill->y, -0.5f);
        EXPECT_LE(pill->xMax(), float(s.w) + 0.5f);
        EXPECT_LE(pill->yMax(), float(s.h) + 0.5f);
        std::vector<SceneObject*> buttons;
        Buttons(*over.UI, buttons);
        // Without a minimum, an empty list would let the overlap loop pass without comparing
        // anything.
        EXPECT_GE(buttons.size(), 5u) << "replay, share, link, more and the video offer";
        for (SceneObject* b : buttons) {
            const std::optional<FloatRect> r = UiLayout::ScreenRect(*b);
            ASSERT_TRUE(r) << b->name;
            EXPECT_FALSE(Overlap(*pill, *r)) << b->name;
        }
    }
    // Each shape's fixture has been destroyed at the end of its loop pass, before the directory
    // goes.
    fs::remove_all(dir);
}

}  // namespace
