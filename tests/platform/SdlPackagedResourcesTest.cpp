// Packaged images on SDL: the icons decode to RGBA, and a missing or odd name gives none.

#include "platform/sdl/SdlPackagedResources.h"

#include <gtest/gtest.h>

#include <memory>

#include "services/AppParseManager.h"
#include "services/RandomAppsManager.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;

namespace {

TEST(SdlPackagedResources, EveryListedGameHasItsIconAndAMissingOneGivesNone) {
    SdlPackagedResources resources;
    const Ostrelle::Plus::AppParseManager list(
        resources.LoadText(Ostrelle::Plus::RandomAppsManager::kAppList));
    ASSERT_GE(list.GetAppList().size(), 6u);
    for (const auto& app : list.GetAppList()) {
        SCOPED_TRACE(app.icon);
        const auto icon = resources.LoadImage(app.icon);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 0) << "decoded when first drawn";
        icon->Decoded();
        EXPECT_EQ(icon->width, 256);
        EXPECT_EQ(icon->height, 256);
        EXPECT_EQ(icon->pixels[3], 0) << "the rounded corner is transparent";
        EXPECT_EQ(icon->pixels[(128 * 256 + 128) * 4 + 3], 255) << "the middle is opaque";
        EXPECT_EQ(resources.LoadImage(app.icon), icon) << "decoded once";
    }
    TestSupport::LogCapture log;
    EXPECT_FALSE(resources.LoadImage("ic_nothing_here"));
    EXPECT_FALSE(resources.LoadImage("ic_nothing_here"));
    EXPECT_EQ(log.Count("warning"), 1) << "a missing resource is reported once";
    for (const char* odd : {"../apps", "icons/ic_skyhop", "ic_skyhop.png", ""})
        EXPECT_FALSE(resources.LoadImage(odd));
    // The name comes from the packaged list: what it carries for a terminal is logged as escapes.
    log.Clear();
    EXPECT_FALSE(resources.LoadImage("ic\x1b[31m\x07"));
    EXPECT_EQ(log.Text(), "warning image resource \"ic\\x1b[31m\\x07\": not a plain name\n");
}

}  // namespace
