#include "app/AppRunner.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/AppServices.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/GameScene.h"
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
    if (!o.logLevelGiven && o.headless && o.autoplay) level = "warn";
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

int RunWithOptions(const AppOptions& o, AppHooks& hooks) {
    ConfigureLogging(o);
    const std::uint64_t seed =
        o.seed ? *o.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    Log::Info("seed {}", seed);

    Platform::SdlAppConfig config;
    config.headless = o.headless;
    config.width = o.width;
    config.height = o.height;
    std::string error;
    std::unique_ptr<SdlApp> app = SdlApp::Open(config, &error);
    if (!app) {
        std::cerr << "tarvix: " << error << "\n";
        return 1;
    }
    const bool headless = app->Headless();
    if (!o.headless && headless)
        std::cerr << "tarvix: no display found; running headless (--headless): " << app->FallbackReason()
                  << (o.frames || o.autoplay ? "" : "; Ctrl+C ends the run") << "\n";

    AppOptions effective = o;
    effective.headless = headless;
    const std::string dataDir = ResolveDataDir(o);
    InstallStore(dataDir);
    InstallAudio(headless);
    InstallPhoneServices(o, headless, dataDir, app->Renderer());
    if (!headless) Services::Set<Common::ILinkOpener>(std::make_shared<Platform::SdlLinkOpener>());
    InstallSimulatedServices(effective, dataDir, seed);

    int code = 0;
    {
        Scene scene;
        scene.camera.Resize(app->Width(), app->Height());
        BuildGameScene(scene, o.settings);
        if (SceneObject* picker = scene.Find("TransManager"))
            picker->GetComponent<Plus::TransManager>()->RunLanguage = o.language;
        InstallAutoplay(effective, hooks);
        InstallOpenDialog(effective, hooks);
        // The back key asks first; closing the window ends the run at once.
        app->SetBackHandler([] {
            if (QuitDialog::instance) QuitDialog::instance->Back();
        });
        // The screen layout is painted over the world, in the same pass.
        Platform::SdlUiPainter uiPainter(app->Renderer());
        app->Renderer().SetOverlay([&](SDL_Renderer*, int w, int h) { uiPainter.Paint(scene, w, h); });

        // Headless frames are drawn only when one has to be saved; a window shows every frame.
        const bool wantShot = !o.screenshot.empty();
        bool renderThis = false;
        scene.SetRenderHook([&] {
            if (renderThis) app->Render(scene);
        });

        Platform::RgbaImage shot;
        bool lastRendered = false;
        std::uint64_t done = 0;
        FramePacer pacer(o.fixedStep);
        while (!(o.frames && done >= *o.frames)) {
            if (!app->PumpEvents(scene)) break;
            const bool knownLast = o.frames && done + 1 == *o.frames;
            const double dt = pacer.NextDelta();
            // A sped-up volley runs two or three whole frames of the same length per frame shown; only the
            // last is drawn. A driver's hook sees every one of them.
            const int n = FastForward::FramesPerShownFrame();
            int ran = 0;
            for (; ran < n; ++ran) {
                if (hooks.perFrameHook) hooks.perFrameHook(scene);
                if (hooks.shouldQuit) break;
                Services::Audio().Pump();
                renderThis = ran + 1 == n && (!headless || (wantShot && knownLast));
                // What the ad network and analytics owe the game arrives before the frame that sees it.
                TickSimulatedServices(dt);
                scene.RunFrame(dt);
                lastRendered = renderThis;
            }
            if (ran == 0) break;  // the hook asked to quit before anything ran
            ++done;
            const bool leaving = QuitDialog::instance && QuitDialog::instance->QuitChosen();
            // A window's back buffer is gone after Present; without a known last frame keep each one.
            if (!headless && wantShot && (knownLast || !o.frames)) shot = app->ReadFrame();
            if (!headless) {
                app->Present();
                pacer.Wait(Time::targetFrameRate());
            }
            if (leaving) break;
        }
        Log::Info("ran {} frame(s), game time {:.3f} s", done, Time::time());

        if (wantShot) {
            if (headless || shot.Empty()) {
                if (!lastRendered || !headless) app->Render(scene);
                shot = app->ReadFrame();
            }
            if (shot.SavePng(o.screenshot))
                Log::Info("saved {} ({}x{})", o.screenshot, shot.width, shot.height);
            else
                code = 1;
        }
        if (o.dumpScene) std::cout << SceneJson::Write(scene) << std::flush;
        scene.SetRenderHook(nullptr);
        app->Renderer().SetOverlay(nullptr);
        if (hooks.exitCode != 0 && code == 0) code = hooks.exitCode;
    }
    DropSimulatedServices();
    Services::Reset();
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
