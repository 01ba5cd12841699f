#include "app/AppRunner.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/AppServices.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/GameScene.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayStore.h"
#include "app/SceneJson.h"
#include "common/Log.h"
#include "common/Random.h"
#include "common/Services.h"
#include "common/Time.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlLinkOpener.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlUiPainter.h"
#include "screens/FastForward.h"
#include "screens/QuitDialog.h"
#include "screens/TransManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Platform::SdlApp;

namespace {

void ConfigureLogging(const AppOptions& o) {
    // stdout carries --dump-scene, so log lines go to stderr.
    auto logger =
        std::make_shared<spdlog::logger>("tarvix", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    std::string level = o.logLevel;
    if (!o.logLevelGiven && o.headless && (o.autoplay || o.replay)) level = "warn";
    logger->set_level(spdlog::level::from_str(level));
    spdlog::set_default_logger(logger);
}

std::string ResolveDataDir(const AppOptions& o) {
    if (o.dataDir.empty()) {
        std::string dir = SdlApp::PrefPath("Ostrelle", "Tarvix");
        if (dir.empty()) Log::Warn("no per-user data folder; nothing is kept between runs");
        return dir;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) Log::Error("data folder {} cannot be made: {}", o.dataDir, ec.message());
    return o.dataDir;
}

}  // namespace

int RunWithOptions(const AppOptions& options) {
    AppHooks hooks;
    return RunWithOptions(options, hooks);
}

namespace {

struct SessionResult {
    int code = 0;
    bool gameDone = false;  // the bot finished its game (the next one may follow)
    bool left = false;      // the player chose to leave in the quit dialog
    std::uint64_t frames = 0;
};

// One scene from start-up to its end: seeded, with its own services over the shared store. A bot game is
// one session, so each bot game starts as a fresh run would and its replay stands on its own.
SessionResult RunSession(SdlApp& app, const AppOptions& o, AppHooks& hooks,
                         std::shared_ptr<IKeyValueStore> store, const std::string& dataDir,
                         std::uint64_t seed, bool last) {
    SessionResult result;
    Random::Seed(seed);
    Log::Info("seed {}", seed);
    const bool headless = app.Headless();

    std::unique_ptr<ReplayRecorder> recorder;
    const std::string recordPath =
        !o.recordDir.empty()
            ? (std::filesystem::path(o.recordDir) / fmt::format("game-{}.jsonl", o.firstGame)).string()
            : o.recordFile;
    if (!recordPath.empty()) {
        ReplayHeader header;
        header.program = "tarvix " TARVIX_VERSION;
        header.seed = seed;
        header.width = app.Width();
        header.height = app.Height();
        header.game = o.firstGame;
        header.settings = o.settingsText;
        std::string error;
        recorder = ReplayRecorder::Open(recordPath, header, &error);
        if (!recorder) {
            std::cerr << "tarvix: " << error << "\n";
            result.code = 1;
            return result;
        }
        store = recorder->Wrap(std::move(store));
    }
    std::optional<ReplayPlayer> player;
    if (o.replay) player.emplace(*o.replay, std::cout);
    // The back key asks first; closing the window ends the run at once. A playback takes the recorded ones.
    const auto back = [] {
        if (QuitDialog::instance) QuitDialog::instance->Back();
    };
    if (player)
        player->SetBackAction(back);
    else
        app.SetBackHandler(back);

    Services::Set<IKeyValueStore>(store);
    InstallAudio(headless);
    InstallPhoneServices(o, headless, dataDir, app.Renderer());
    if (!headless && !o.replay) Services::Set<ILinkOpener>(std::make_shared<Platform::SdlLinkOpener>());
    // The ad network draws from its own stream salted from this session's seed and waits in game time
    // (the fixed frames of a recording or playback), so a replay sees the same fills, delays and rewards.
    InstallSimulatedServices(o, dataDir, seed);

    {
        Scene scene;
        if (o.replay)
            scene.camera.Resize(o.replay->header.width, o.replay->header.height);
        else
            scene.camera.Resize(app.Width(), app.Height());
        BuildGameScene(scene, o.settings);
        if (SceneObject* picker = scene.Find("TransManager"))
            picker->GetComponent<Plus::TransManager>()->RunLanguage = o.language;
        InstallAutoplay(o, hooks);
        InstallOpenDialog(o, hooks);
        if (recorder) recorder->Attach(scene, app);
        // The screen layout is painted over the world, in the same pass.
        Platform::SdlUiPainter uiPainter(app.Renderer());
        app.Renderer().SetOverlay([&](SDL_Renderer*, int w, int h) { uiPainter.Paint(scene, w, h); });

        // Headless frames are drawn only when one has to be saved; a window shows every frame.
        const bool wantShot = last && !o.screenshot.empty();
        bool renderThis = false;
        scene.SetRenderHook([&] {
            if (renderThis) app.Render(scene);
        });

        Platform::RgbaImage shot;
        bool lastRendered = false;
        std::uint64_t done = 0;
        FramePacer pacer(o.fixedStep);
        bool stop = false;
        while (!stop && !(o.frames && done >= *o.frames)) {
            if (!app.PumpEvents(scene)) break;
            const bool knownLast = o.frames && done + 1 == *o.frames;
            const double dt = pacer.NextDelta();
            // A sped-up volley (or a playback at 2x or 3x) runs two or three whole frames of the same length
            // per frame shown; only the last is drawn, and every hook sees each of them.
            const int n = std::max(FastForward::FramesPerShownFrame(), o.replaySpeed);
            int ran = 0;
            for (; ran < n; ++ran) {
                if (hooks.perFrameHook) hooks.perFrameHook(scene);
                if (player && !player->BeforeFrame(scene)) hooks.shouldQuit = true;
                if (hooks.shouldQuit) break;
                Services::Audio().Pump();
                renderThis = ran + 1 == n && (!headless || (wantShot && knownLast));
                // What the ad network and analytics owe the game arrives before the frame that sees it.
                TickSimulatedServices(dt);
                scene.RunFrame(dt);
                lastRendered = renderThis;
                if (recorder) recorder->AfterFrame();
                if (player) player->AfterFrame();
                if (hooks.afterFrameHook) hooks.afterFrameHook(scene);
            }
            if (ran < n) stop = true;
            if (ran == 0) break;
            ++done;
            result.frames = done;
            result.left = QuitDialog::instance && QuitDialog::instance->QuitChosen();
            if (result.left) stop = true;
            // A window's back buffer is gone after Present; without a known last frame keep each one.
            if (!headless && wantShot && (knownLast || !o.frames)) shot = app.ReadFrame();
            if (!headless) {
                app.Present();
                pacer.Wait(Time::targetFrameRate());
            }
        }
        Log::Info("ran {} frame(s), game time {:.3f} s", done, Time::time());
        if (recorder) recorder->Finish();
        if (player && player->Diverged()) {
            std::cerr << "tarvix: " << *player->Divergence() << "\n";
            result.code = 3;
        }
        result.gameDone = hooks.gamesDone > 0;

        if (wantShot) {
            if (headless || shot.Empty()) {
                if (!lastRendered || !headless) app.Render(scene);
                shot = app.ReadFrame();
            }
            if (shot.SavePng(o.screenshot))
                Log::Info("saved {} ({}x{})", o.screenshot, shot.width, shot.height);
            else if (result.code == 0)
                result.code = 1;
        }
        if (last && o.dumpScene) std::cout << SceneJson::Write(scene) << std::flush;
        scene.SetRenderHook(nullptr);
        app.Renderer().SetOverlay(nullptr);
        app.SetBackHandler(nullptr);
    }
    DropSimulatedServices();
    Services::Reset();
    return result;
}

// A playback's own data folder, so services that keep files never touch the player's.
std::string ReplayDataDir() {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / fmt::format("tarvix-replay-{}", ::getpid());
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace

int RunWithOptions(const AppOptions& o, AppHooks& hooks) {
    ConfigureLogging(o);
    std::uint64_t seed =
        o.seed ? *o.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    if (o.replay) seed = o.replay->header.seed;

    Platform::SdlAppConfig config;
    config.headless = o.headless;
    config.width = o.replay ? o.replay->header.width : o.width;
    config.height = o.replay ? o.replay->header.height : o.height;
    std::string error;
    std::unique_ptr<SdlApp> app = SdlApp::Open(config, &error);
    if (!app) {
        std::cerr << "tarvix: " << error << "\n";
        return 1;
    }
    const bool headless = app->Headless();
    if (!o.headless && headless)
        std::cerr << "tarvix: no display found; running headless (--headless): " << app->FallbackReason()
                  << (o.frames || o.autoplay || o.replay ? "" : "; Ctrl+C ends the run") << "\n";
    if (o.replay) app->SetLiveInput(false);
    if (!o.recordDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.recordDir, ec);
    }

    AppOptions effective = o;
    effective.headless = headless;
    const std::string dataDir = o.replay ? ReplayDataDir() : ResolveDataDir(o);
    std::shared_ptr<IKeyValueStore> store =
        o.replay ? std::make_shared<ReplayStore>(o.replay->reads) : OpenStore(dataDir);

    // Several bot games: one session each, game k seeded with seed + k - 1 (and its bot likewise).
    const int sessions = o.autoplay ? std::max(1, o.games) : 1;
    const std::function<void(Scene&)> driverHook = hooks.perFrameHook;
    const std::uint64_t botSeed = o.seed ? *o.seed : 1;
    int code = 0;
    std::uint64_t framesLeft = o.frames.value_or(0);
    for (int k = 0; k < sessions; ++k) {
        AppOptions session = effective;
        if (o.autoplay) {
            session.games = 1;
            session.firstGame = o.firstGame + k;
            session.seed = botSeed + std::uint64_t(k);
        }
        if (o.frames) session.frames = framesLeft;
        hooks.perFrameHook = driverHook;
        hooks.shouldQuit = false;
        hooks.gamesDone = 0;
        const bool last = k + 1 == sessions;
        const SessionResult r =
            RunSession(*app, session, hooks, store, dataDir, seed + std::uint64_t(k), last);
        if (r.code != 0 && code == 0) code = r.code;
        if (o.frames) framesLeft -= std::min(framesLeft, r.frames);
        if (r.code != 0 || r.left || !r.gameDone || (o.frames && framesLeft == 0) || app->QuitRequested())
            break;
    }
    hooks.perFrameHook = driverHook;
    if (hooks.exitCode != 0 && code == 0) code = hooks.exitCode;
    if (o.replay) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return code;
}

int RunApp(int argc, char** argv) {
    AppOptions options;
    const int parsed = CommandLine::Parse(argc, argv, options, std::cout, std::cerr);
    if (parsed >= 0) return parsed;
    if (!options.report.empty()) return BalanceReport::Run(options, std::cerr);
    if (options.reminders) {
        ConfigureLogging(options);
        return PrintReminders(ResolveDataDir(options), std::cout);
    }
    const int code = RunWithOptions(options);
    SdlApp::ShutdownSdl();
    return code;
}

}  // namespace Ostrelle::Tarvix
