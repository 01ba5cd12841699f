// The application runner: parses the command line, opens the window (or runs headless), builds the game
// scene and runs its frames until the window closes, --frames are done or a hook asks to quit.
//
// A run is driven one frame at a time, so a native loop and the browser's emscripten_set_main_loop call
// the same function (no Asyncify):
//     auto run = std::make_unique<AppRun>(options);   // set-up: logging, window, store, first seed
//     while (run->Frame()) {}                         // browser: Frame() from the main-loop callback
//     int code = run->End();                          // once Frame() said false: the process exit code
// Frame() shows one frame and returns whether to go on. With --autoplay --games N each bot game is a
// session of its own (AppSession): Frame() ends a finished game's session and the next call starts the
// next game's, so the games run in the same loop. In a native window Frame() sleeps to the frame rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "common/KeyValueStore.h"

namespace Ostrelle::Platform {
class SdlApp;
class DataFolderLock;
}  // namespace Ostrelle::Platform

namespace Ostrelle::Tarvix {

class AppSession;
struct SessionResult;

class AppRun {
public:
    // Never fails: a run that cannot open its window or surface says why on stderr, returns false from its
    // first Frame() and 1 from End(). The options are copied; hooks (a driver's, e.g. a test's or the
    // bot's) must outlive the run, and without them the run keeps its own.
    explicit AppRun(const AppOptions& options);
    AppRun(const AppOptions& options, AppHooks& hooks);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // One frame shown; false once the run is over (then call End).
    bool Frame();
    // Ends a session still running, and gives the exit code: the first session's failure, else the
    // driver's code. Once.
    int End();

private:
    AppRun(const AppOptions& options, AppHooks* hooks);
    bool StartSession();
    void Finished(const SessionResult& result);

    const AppOptions o_;
    AppHooks ownHooks_;
    AppHooks& hooks_;
    std::unique_ptr<Platform::SdlApp> app_;
    AppOptions effective_;       // o_ as the app opened it (headless after a fallback)
    AppOptions sessionOptions_;  // the current session's: its game number, seed and frames left
    std::string dataDir_;
    std::unique_ptr<Platform::DataFolderLock> lock_;  // let go after the store has closed
    std::shared_ptr<Common::IKeyValueStore> store_;
    std::uint64_t seed_ = 0;
    int sessions_ = 1;
    int next_ = 0;  // the session to start next
    std::function<void(Common::Scene&)> driverHook_;
    std::uint64_t framesLeft_ = 0;
    std::unique_ptr<AppSession> session_;
    bool over_ = false;
    bool ended_ = false;
    int code_ = 0;
};

// main(): the whole program. Returns the process exit code (2 for a bad command line).
int RunApp(int argc, char** argv);
// One run with parsed options, start to end; the overload takes hooks a driver (tests, the bot) has set up.
int RunWithOptions(const AppOptions& options);
int RunWithOptions(const AppOptions& options, AppHooks& hooks);
#ifdef __EMSCRIPTEN__
// The browser's run: starts it and hands its frames to the browser's main loop, one per animation frame,
// and returns at once (the page lives on). The end of the run is printed; the page stays as it was.
int RunInBrowser(const AppOptions& options);
#endif

}  // namespace Ostrelle::Tarvix
