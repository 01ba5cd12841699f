/*
 * Builds a repeatable headless game and takes it down again. Services and the random seed are set
 * before the scene is built, and drawing is attached separately through callbacks that hold a
 * pointer to the game object.
 */
#include "BenchGame.h"

#include <SDL.h>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/Random.h"
#include "common/Services.h"
#include "platform/sdl/SdlRenderer.h"

namespace Ostrelle::Bench {

using namespace Common;

std::unique_ptr<BenchGame> BenchGame::Open(int width, int height, bool sound) {
    Services::Reset();
    Services::Set<IKeyValueStore>(std::make_shared<MemoryKeyValueStore>());
    Random::Seed(7);
    Platform::SdlAppConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    std::unique_ptr<BenchGame> game(new BenchGame);
    if (sound) {
        // Set before the audio object exists; override priority also beats a driver chosen in the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        game->audio_ = std::make_shared<Platform::SdlAudio>();
        Services::Set<IAudioDevice>(game->audio_);
    }
    game->app_ = Platform::SdlApp::Open(config);
    // The early return runs the destructor with no scene or painter, hence its null checks.
    if (!game->app_) return nullptr;
    game->scene_ = std::make_unique<Scene>();
    game->scene_->camera.Resize(game->app_->Width(), game->app_->Height());
    Tarvix::BuildGameScene(*game->scene_, {});
    game->painter_ = std::make_unique<Platform::SdlUiPainter>(game->app_->Renderer());
    return game;
}

void BenchGame::DrawEveryFrame() {
    app_->Renderer().SetOverlay([this](SDL_Renderer*, int w, int h) { painter_->Paint(*scene_, w, h); });
    scene_->SetRenderHook([this] { app_->Render(*scene_); });
}

// The callbacks capture this, so they are cleared before the painter and scene they use. The
// painter was built on the app's renderer and goes before the app.
BenchGame::~BenchGame() {
    if (scene_) scene_->SetRenderHook(nullptr);
    if (app_) app_->Renderer().SetOverlay(nullptr);
    painter_.reset();
    scene_.reset();
    app_.reset();
    Services::Reset();
    audio_.reset();
}

}  // namespace Ostrelle::Bench
