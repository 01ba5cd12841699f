// One scene from start-up to its end: seeded, with its own services over the shared store. A bot game is
// one session, so each bot game starts as a fresh run would and its replay stands on its own. The session
// keeps its state between frames, so a loop (native) or the browser's frame callback can drive it:
// Start, then Frame until it returns false, then End.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "common/KeyValueStore.h"
#include "platform/sdl/RgbaImage.h"

namespace Ostrelle::Platform {
class SdlApp;
class SdlAudio;
class SdlUiPainter;
}  // namespace Ostrelle::Platform

namespace Ostrelle::Tarvix {

class ReplayPlayer;
class ReplayRecorder;

struct SessionResult {
    int code = 0;
    bool gameDone = false;  // the bot finished its game (the next one may follow)
    bool left = false;      // the player chose to leave in the quit dialog
    std::uint64_t frames = 0;
};

class AppSession {
public:
    // Seeds the run, installs the services and builds the scene. nullptr, with the code in failed, when it
    // cannot start (a recording that cannot be opened). last: the run's last session, which saves the
    // screenshot and dumps the scene. app, hooks and options must outlive the session.
    static std::unique_ptr<AppSession> Start(Platform::SdlApp& app, const AppOptions& options,
                                             AppHooks& hooks, std::shared_ptr<Common::IKeyValueStore> store,
                                             const std::string& dataDir, std::uint64_t seed, bool last,
                                             SessionResult& failed);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // One frame shown (two or three game frames in a sped-up volley or a fast playback), presented and, in
    // a window, paced to the frame rate. False once the session is over: --frames done, the window closed,
    // a hook asked to quit or the player left; then call End. Calling it again after false does nothing.
    bool Frame();
    // Saves the screenshot and the scene dump, closes the recording and drops the session's services.
    // Once, after the last Frame.
    SessionResult End();

private:
    AppSession(Platform::SdlApp& app, const AppOptions& options, AppHooks& hooks, bool last);
    bool GoesOn() const;

    Platform::SdlApp& app_;
    const AppOptions& o_;
    AppHooks& hooks_;
    const bool headless_;
    const bool last_;
    const bool wantShot_;  // headless frames are drawn only when one has to be saved
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<Common::Scene> scene_;
    std::unique_ptr<Platform::SdlUiPainter> uiPainter_;
    std::shared_ptr<Platform::SdlAudio> audio_;  // until its sound card is opened, after the first frame
    FramePacer pacer_;
    Platform::RgbaImage shot_;
    bool renderThis_ = false;
    bool lastRendered_ = false;
    bool stop_ = false;
    bool ended_ = false;
    SessionResult result_;
};

}  // namespace Ostrelle::Tarvix
