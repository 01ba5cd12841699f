// The SDL side of a run: a resizable portrait window, or (headless) a software renderer on an off-screen
// surface that needs no display. Turns SDL events into the scene's pointer, size and pause state.
// Only this layer and the renderer know SDL; the app sees the types below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/Scene.h"
#include "platform/sdl/RgbaImage.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace Ostrelle::Platform {

class SdlRenderer;
class SdlInput;

struct SdlAppConfig {
    bool headless = false;
    int width = 450;  // the window (or surface) in pixels, portrait
    int height = 800;
    std::string title = "Tarvix";
    bool vsync = true;
};

// What the app passed on to the scene besides the pointer (a recorder keeps these too).
struct AppEvent {
    enum class Kind { Back, Pause, Resume, Resize };
    Kind kind;
    int width = 0, height = 0;  // Resize: the new pixel size
};

class SdlApp {
public:
    // Opens the window, or the surface when headless. A window that cannot be had (no display, or only
    // SDL's dummy driver) falls back to headless and FallbackReason() says why. nullptr (and error) only
    // when not even the surface works. One SdlApp at a time.
    static std::unique_ptr<SdlApp> Open(const SdlAppConfig& config, std::string* error = nullptr);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    bool Headless() const { return window_ == nullptr; }
    const std::string& FallbackReason() const { return fallbackReason_; }
    // Size of what is drawn, in pixels (the camera's pixel size).
    int Width() const;
    int Height() const;

    SdlRenderer& Renderer() { return *renderer_; }
    SDL_Renderer* Sdl() const { return sdl_; }
    SDL_Window* Window() const { return window_; }

    // Drains SDL's queue into the scene. Returns false once quitting was asked for (window closed, Ctrl+C).
    bool PumpEvents(Common::Scene& scene);
    // One event: pointer (y from the bottom), resize (the camera follows), pause and resume, the back key,
    // quit.
    void HandleEvent(const SDL_Event& event, Common::Scene& scene);
    bool QuitRequested() const { return quit_; }
    // What the back key (Escape) does; without a handler it ends the run like closing the window.
    void SetBackHandler(std::function<void()> onBack) { onBack_ = std::move(onBack); }
    // Told of every back key, pause, resume and resize as it reaches the scene.
    void SetEventObserver(std::function<void(const AppEvent&)> observer) { observer_ = std::move(observer); }
    // Off: pointer, pause and size events no longer reach the scene (a replay feeds the recorded ones);
    // closing the window and the back key end the run.
    void SetLiveInput(bool on) { liveInput_ = on; }
    bool Paused() const { return paused_; }

    // Draws the scene into the window or surface (not presented yet).
    void Render(const Common::Scene& scene);
    // Shows the frame (windowed); nothing to do headless, the surface already holds it.
    void Present();
    // The pixels of the current target: the last frame rendered (read before Present when windowed).
    RgbaImage ReadFrame() const;

    // SDL's per-user data folder for the app (created); empty if SDL has none.
    static std::string PrefPath(const char* org, const char* app);
    // At process end, after every SdlApp and SDL-backed service is gone.
    static void ShutdownSdl();

private:
    SdlApp() = default;
    bool OpenWindow(const SdlAppConfig& config);
    bool OpenSurface(const SdlAppConfig& config, std::string* error);
    void SetPaused(Common::Scene& scene, bool paused);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::string fallbackReason_;
    bool videoUp_ = false;
    bool quit_ = false;
    bool paused_ = false;
    std::function<void()> onBack_;
    bool liveInput_ = true;
    std::function<void(const AppEvent&)> observer_;
};

}  // namespace Ostrelle::Platform
