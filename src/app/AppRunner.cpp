/*
 * Carries a run from its options to a process exit code. The AppRun constructor sets up logging,
 * data folder, lock, window and store in that order, Frame() then advances one session at a time,
 * and End() settles the code. StartSession and Finished work as a pair around each session: the
 * first derives its number, seed and frame budget, the second books its result and decides whether
 * another follows. RunApp chooses between a balance report, the reminder listing and a played run.
 */
#include "app/AppRunner.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#include <fmt/format.h>

#include "app/AppServices.h"
#include "app/AppSession.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/ReplayFile.h"
#include "app/ReplayStore.h"
#include "common/Log.h"
#include "platform/sdl/SdlApp.h"
#include "platform/store/DataFolderLock.h"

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
    // An explicitly given level wins even in a headless bot run or playback; only the default is
    // lowered.
    if (!o.logLevelGiven && o.headless && (o.autoplay || o.replay)) level = "warn";
    logger->set_level(spdlog::level::from_str(level));
    spdlog::set_default_logger(logger);
}

std::string ResolveDataDir(const AppOptions& o) {
    if (o.dataDir.empty()) {
        std::string dir = SdlApp::PrefPath("Ostrelle", "Tarvix");
        // The empty path is returned as it is, and the AppRun constructor then takes no lock.
        if (dir.empty()) Log::Warn("no per-user data folder; nothing is kept between runs");
        return dir;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) Log::Error("data folder {} cannot be made: {}", o.dataDir, ec.message());
    return o.dataDir;
}

// A playback's own data folder, so services that keep files never touch the player's.
std::string ReplayDataDir() {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / fmt::format("tarvix-replay-{}", ::getpid());
    // Process ids get reused, so a folder left under the same number is emptied first; the
    // error_code overloads keep a failure here from throwing.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace

AppRun::AppRun(const AppOptions& options) : AppRun(options, nullptr) {}
AppRun::AppRun(const AppOptions& options, AppHooks& hooks) : AppRun(options, &hooks) {}

// Both public constructors end here. Without a driver's hooks, hooks_ refers to this object's own
// ownHooks_. A set-up failure sets code_ and over_ and returns early with app_ still null, which
// End() checks for.
AppRun::AppRun(const AppOptions& options, AppHooks* hooks) : o_(options), hooks_(hooks ? *hooks : ownHooks_) {
    const AppOptions& o = o_;
    ConfigureLogging(o);
    seed_ = o.seed ? *o.seed : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    // A recording's seed overrides even a given --seed.
    if (o.replay) seed_ = o.replay->header.seed;

    // Before any window: a second copy on the same data folder is refused.
    dataDir_ = o.replay ? ReplayDataDir() : ResolveDataDir(o);
    if (!o.replay && !dataDir_.empty()) {
        lock_ = Platform::DataFolderLock::Take(dataDir_, Platform::DataFolderLock::kWaitForEnding);
        if (!lock_) {
            std::cerr << "tarvix: " << Platform::DataFolderLock::kAlreadyRunning << " (" << dataDir_ << ")\n";
            code_ = 2;
            over_ = true;
            return;
        }
    }

    Platform::SdlAppConfig config;
    config.headless = o.headless;
    config.width = o.replay ? o.replay->header.width : o.width;
    config.height = o.replay ? o.replay->header.height : o.height;
    std::string error;
    app_ = SdlApp::Open(config, &error);
    if (!app_) {
        std::cerr << "tarvix: " << error << "\n";
        code_ = 1;
        over_ = true;
        return;
    }
    // Opening can fall back to headless, so from here on the app's answer counts, not the option;
    // effective_ hands it to the sessions.
    const bool headless = app_->Headless();
    if (!o.headless && headless)
        std::cerr << "tarvix: no display found; running headless (--headless): " << app_->FallbackReason()
                  << (o.frames || o.autoplay || o.replay ? "" : "; Ctrl+C ends the run") << "\n";
    if (o.replay) app_->SetLiveInput(false);
    if (!o.recordDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.recordDir, ec);
    }

    effective_ = o;
    effective_.headless = headless;
    store_ = o.replay ? std::make_shared<ReplayStore>(o.replay->reads) : OpenStore(dataDir_);

    // Several bot games: one session each, game k seeded with seed + k - 1 (and its bot likewise).
    sessions_ = o.autoplay ? std::max(1, o.games) : 1;
    driverHook_ = hooks_.perFrameHook;
    // The 0 used when no limit was given is never read as "none left", because each use of
    // framesLeft_ first tests o_.frames.
    framesLeft_ = o.frames.value_or(0);
}

AppRun::~AppRun() {
    if (!ended_) End();
}

bool AppRun::StartSession() {
    // k counts from 0, and next_ is already one ahead below: with three games, k = 2 makes next_
    // 3, equal to sessions_, which marks the last session.
    const int k = next_++;
    sessionOptions_ = effective_;
    if (o_.autoplay) {
        // The bot's seed falls back to 1 while seed_ comes from the clock. With --seed 9 and
        // firstGame 5, the third session (k = 2) gets seed 11 and game number 7.
        const std::uint64_t botSeed = o_.seed ? *o_.seed : 1;
        sessionOptions_.games = 1;
        sessionOptions_.firstGame = o_.firstGame + k;
        sessionOptions_.seed = botSeed + std::uint64_t(k);
    }
    if (o_.frames) sessionOptions_.frames = framesLeft_;
    // InstallAutoplay and InstallOpenDialog wrap the hook they find, so each session starts from
    // the driver's own; otherwise wrappers of earlier sessions would pile up.
    hooks_.perFrameHook = driverHook_;
    hooks_.shouldQuit = false;
    hooks_.gamesDone = 0;
    SessionResult failed;
    session_ = AppSession::Start(*app_, sessionOptions_, hooks_, store_, dataDir_, seed_ + std::uint64_t(k),
                                 next_ == sessions_, failed);
    if (!session_) Finished(failed);
    return session_ != nullptr;
}

void AppRun::Finished(const SessionResult& r) {
    if (r.code != 0 && code_ == 0) code_ = r.code;
    // The count is unsigned, so std::min stops it at 0 instead of wrapping. A limit of 100 with 60
    // frames used leaves 40 for the next session.
    if (o_.frames) framesLeft_ -= std::min(framesLeft_, r.frames);
#ifdef __EMSCRIPTEN__
    // A tab has no quitting: leaving in the quit dialog starts the game afresh, which offers the saved game
    // to resume, on a seed of its own.
    if (r.code == 0 && r.left && !o_.autoplay && !o_.replay && !(o_.frames && framesLeft_ == 0)) {
        // Returning with over_ still false makes the next Frame() start a session again, from k =
        // 0 on a moved seed.
        next_ = 0;
        seed_ += sessions_;
        return;
    }
#endif
    if (r.code != 0 || r.left || !r.gameDone || (o_.frames && framesLeft_ == 0) || app_->QuitRequested() ||
        next_ == sessions_)
        over_ = true;
}

bool AppRun::Frame() {
    if (over_) return false;
    if (!session_ && !StartSession()) return false;
    if (session_->Frame()) return true;
    const SessionResult r = session_->End();
    session_.reset();
    Finished(r);
    // True here means another session is due; the next call starts it.
    return !over_;
}

int AppRun::End() {
    // The destructor also calls End(), so a second call must only repeat the code.
    if (ended_) return code_;
    ended_ = true;
    if (lock_) lock_->Ending();
    if (session_) {
        const SessionResult r = session_->End();
        session_.reset();
        Finished(r);
    }
    over_ = true;
    if (!app_) return code_;
    hooks_.perFrameHook = driverHook_;
    // A failed set-up or session keeps its code; the driver's counts only when code_ is still 0.
    if (hooks_.exitCode != 0 && code_ == 0) code_ = hooks_.exitCode;
    if (o_.replay) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    return code_;
}

int RunWithOptions(const AppOptions& options) {
    AppHooks hooks;
    return RunWithOptions(options, hooks);
}

int RunWithOptions(const AppOptions& options, AppHooks& hooks) {
    AppRun run(options, hooks);
    while (run.Frame()) {}
    return run.End();
}

int RunApp(int argc, char** argv) {
    AppOptions options;
    const int parsed = CommandLine::Parse(argc, argv, options, std::cout, std::cerr);
    // A negative result means carry on; anything else is already the exit code.
    if (parsed >= 0) return parsed;
    if (!options.report.empty()) return BalanceReport::Run(options, std::cerr, isatty(STDERR_FILENO) == 1);
    if (options.reminders) {
        // No AppRun is built on this path, so logging is set up here before ResolveDataDir may
        // log.
        ConfigureLogging(options);
        return PrintReminders(ResolveDataDir(options), std::cout);
    }
#ifdef __EMSCRIPTEN__
    return RunInBrowser(options);
#else
    const int code = RunWithOptions(options);
    // The AppRun was local to RunWithOptions, so its window and store handles are released before
    // SDL shuts down.
    SdlApp::ShutdownSdl();
    return code;
#endif
}

}  // namespace Ostrelle::Tarvix
