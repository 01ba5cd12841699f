/*
 * Gives the program its screen on SDL: it opens a window or an in-memory surface, feeds events
 * into a scene and draws that scene. Open tries OpenWindow unless headless was asked for, then
 * OpenSurface; either one leaves sdl_, renderer_ and input_ set, so later code tells the two modes
 * apart by window_ alone. PumpEvents hands each queued event to HandleEvent, which updates the
 * scene, paused_ or quit_, and quit_ decides whether the caller's loop goes on.
 */
#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Log.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace Ostrelle::Platform {

namespace {
// A null name counts as a real driver, so a caller may use the name as a string once this returns
// true.
bool IsOffscreenDriver(const char* name) {
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}
}  // namespace

std::unique_ptr<SdlApp> SdlApp::Open(const SdlAppConfig& config, std::string* error) {
    std::unique_ptr<SdlApp> app(new SdlApp());
    // A failed OpenWindow undoes what it started but keeps fallbackReason_, so the same object can
    // go on to OpenSurface. When headless was asked for, the reason stays empty.
    if (!config.headless && app->OpenWindow(config)) return app;
    if (!app->OpenSurface(config, error)) return nullptr;
    return app;
}

bool SdlApp::OpenWindow(const SdlAppConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fallbackReason_ = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsOffscreenDriver(driver)) {
        fallbackReason_ = std::string("the video driver is \"") + driver + "\"";
        // videoUp_ is still false, so the destructor would not release this. Video must also be
        // down before OpenSurface can start it again on another driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    videoUp_ = true;

    // Keep the portrait shape but fit a small screen.
    int w = config.width, h = config.height;
    SDL_Rect usable;
    // Only the height is checked. With 720 usable pixels, 450x800 becomes 450 * 720 / 800 = 405
    // wide and 720 high; max keeps a very narrow window from rounding down to 0.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h) {
        w = std::max(1, w * usable.h / h);
        h = usable.h;
    }
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas in CSS pixels; its pixels are that times devicePixelRatio, kept so on every
    // resize and rotation, so a phone's screen is drawn at its own resolution.
    windowFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               windowFlags);
    if (!window_) {
        fallbackReason_ = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Cleared so that the destructor does not quit the subsystem a second time if OpenSurface
        // cannot start it either.
        videoUp_ = false;
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    // The second try drops the vsync flag along with acceleration, so config.vsync has no say
    // here.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        fallbackReason_ = std::string("no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
        Common::Log::Debug("window {}x{} on video driver {}, renderer {}", Width(), Height(), driver,
                           info.name);
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    input_ = std::make_unique<SdlInput>();
    return true;
}

bool SdlApp::OpenSurface(const SdlAppConfig& config, std::string* error) {
    // No display, no window: SDL still gives events (and Ctrl+C) on its dummy driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Failure is only a warning because drawing to a surface needs no video driver; PumpEvents
    // then skips polling.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoUp_ = true;
    } else {
        Common::Log::Warn("SDL video (dummy) did not start: {}", SDL_GetError());
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    // sdl_ is null whether the surface or its renderer failed, so one test covers both. The
    // destructor frees a surface left behind.
    if (!sdl_) {
        if (error) *error = std::string("no off-screen renderer: ") + SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    input_ = std::make_unique<SdlInput>();
    return true;
}

SdlApp::~SdlApp() {
    renderer_.reset();  // its textures belong to the SDL renderer
    // The SDL renderer draws into the surface or window, so it goes before either of them, and
    // video goes after the window.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // window_ keeps its old value after the destroy, so this still tells the modes apart. Without
    // the reset, the dummy override from OpenSurface would also bind the next Open.
    if (!window_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

int SdlApp::Width() const {
    int w = 0, h = 0;
    // Asks the renderer, not the window, because on a high-DPI canvas a window 400 units wide can
    // hold 800 pixels.
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int SdlApp::Height() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

bool SdlApp::PumpEvents(Common::Scene& scene) {
    if (videoUp_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e, scene);
    }
    return !quit_;
}

void SdlApp::SetPaused(Common::Scene& scene, bool paused) {
    // Leaving the foreground and being minimized can both ask for a pause; only a real change gets
    // through, so the scene and observer see pause and resume alternate.
    if (!liveInput_ || paused_ == paused) return;
    paused_ = paused;
    Common::Log::Debug("application {}", paused ? "paused" : "resumed");
    scene.SetApplicationPaused(paused);
    if (observer_) observer_({paused ? AppEvent::Kind::Pause : AppEvent::Kind::Resume});
}

void SdlApp::HandleEvent(const SDL_Event& e, Common::Scene& scene) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        // Key presses end here and never reach Translate. A held key's repeats are ignored, so one
        // press counts once.
        case SDL_KEYDOWN:
            // Escape on a desktop, the back key on a phone: the game asks before it ends. Watching a replay,
            // it ends the playback.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
                if (!liveInput_) {
                    quit_ = true;
                    return;
                }
                // The observer hears of the key before the handler acts on it.
                if (observer_) observer_({AppEvent::Kind::Back});
                if (onBack_)
                    onBack_();
                else
                    quit_ = true;
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(scene, true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(scene, false);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(scene, true);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(scene, false);
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A size of zero is dropped so that the camera never gets an empty view.
                    if (!liveInput_ || Width() <= 0 || Height() <= 0) return;
                    scene.camera.Resize(Width(), Height());
                    if (observer_) observer_({AppEvent::Kind::Resize, Width(), Height()});
                    return;
                default:
                    return;
            }
        default:
            break;
    }
    // Only event types without a case above get this far.
    if (!liveInput_) return;
    SdlInput::Geometry g;
    g.pixelWidth = Width();
    g.pixelHeight = Height();
    if (window_) {
        // Window units can differ from pixels, so Translate gets both sizes.
        SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
    } else {
        g.windowWidth = g.pixelWidth;
        g.windowHeight = g.pixelHeight;
    }
    input_->Translate(e, g, scene.input);
}

void SdlApp::Render(const Common::Scene& scene) { renderer_->Render(scene); }

void SdlApp::Present() {
    if (window_) SDL_RenderPresent(sdl_);
}

RgbaImage SdlApp::ReadFrame() const {
    RgbaImage img;
    img.width = Width();
    img.height = Height();
    // Also covers a missing renderer, since the size is then 0.
    if (img.width <= 0 || img.height <= 0) return {};
    // Widened before multiplying so a large frame cannot overflow int; 450x800 takes 1,440,000
    // bytes, in rows of width * 4 without padding.
    img.pixels.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0) {
        Common::Log::Error("could not read the frame: {}", SDL_GetError());
        return {};
    }
    // The screen is opaque; blending leaves alpha a step short of 255 under text, which a PNG would keep.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

std::string SdlApp::PrefPath(const char* org, const char* app) {
#ifdef __EMSCRIPTEN__
    // The page mounts IndexedDB there (web/tarvix-pre.js); SDL's own folder would live in memory only.
    if (const char* dir = std::getenv("TARVIX_DATA_DIR"); dir && *dir) return std::string(dir) + "/";
#endif
    char* p = SDL_GetPrefPath(org, app);
    if (!p) return {};
    std::string path = p;
    // SDL allocated the string, so SDL must free it, after the copy is made.
    SDL_free(p);
    return path;
}

// SDL_Quit ignores the subsystem counts, so it ends video and audio even if an object still holds
// them.
void SdlApp::ShutdownSdl() { SDL_Quit(); }

}  // namespace Ostrelle::Platform
