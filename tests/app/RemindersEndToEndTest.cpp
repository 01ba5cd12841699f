// Reminders through the whole program: minimising the window sends the eight, --reminders lists them from
// the data folder, restoring cancels them, and so does the next start.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "support/Processes.h"

using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

namespace {

AppOptions Headless(const fs::path& dataDir, int frames) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.dataDir = dataDir.string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    o.frames = std::uint64_t(frames);
    return o;
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = std::uint8_t(id);
    SDL_PushEvent(&e);
}

std::string Listing(const fs::path& dir) {
    const Testing::ShellResult r =
        Testing::Shell(Testing::kBinary + " --reminders --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0);
    return r.out;
}

int Lines(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

TEST(RemindersEndToEnd, MinimisingSendsThemRestoringAndStartingCancelThem) {
    const fs::path dir = Testing::TempDir("reminders");
    // Minimised on frame 3 and left so: the run ends in the background.
    AppHooks minimise;
    int frame = 0;
    minimise.perFrameHook = [&](Ostrelle::Common::Scene&) {
        if (++frame == 3) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    };
    ASSERT_EQ(RunWithOptions(Headless(dir, 6), minimise), 0);
    std::string listed = Listing(dir);
    EXPECT_EQ(listed.rfind("8 reminder(s) scheduled\n", 0), 0u) << listed;
    EXPECT_EQ(Lines(listed, "(in "), 8) << listed;
    // Soonest first: 75 minutes, the last a week off. The listing runs a moment later, maybe in the next
    // second of the clock, so a span may read a minute short.
    const auto either = [&](const char* exact, const char* minuteShort) {
        const auto at = listed.find(exact);
        return at != std::string::npos ? at : listed.find(minuteShort);
    };
    const auto soonest = either("(in 1 h 15 min)", "(in 1 h 14 min)");
    const auto latest = either("(in 7 d 0 h 0 min)", "(in 6 d 23 h 59 min)");
    EXPECT_NE(soonest, std::string::npos) << listed;
    EXPECT_NE(latest, std::string::npos) << listed;
    EXPECT_LT(soonest, latest);
    EXPECT_EQ(Lines(listed, "Tarvix: "), 8) << "every reminder has the title";

    // The next start cancels what is left.
    ASSERT_EQ(RunWithOptions(Headless(dir, 2)), 0);
    EXPECT_EQ(Listing(dir), "no reminders scheduled\n");

    // Minimised and restored within the run: nothing stays scheduled.
    AppHooks both;
    frame = 0;
    both.perFrameHook = [&](Ostrelle::Common::Scene&) {
        if (++frame == 3) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        if (frame == 5) PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    };
    ASSERT_EQ(RunWithOptions(Headless(dir, 8), both), 0);
    EXPECT_EQ(Listing(dir), "no reminders scheduled\n");
    fs::remove_all(dir);
}

}  // namespace
