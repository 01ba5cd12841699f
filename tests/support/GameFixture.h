// A real game scene at 450 x 800, in memory, with a fixed seed; frames of exactly 1/60 s.
#pragma once

#include <functional>
#include <memory>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/GameState.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix {
class GameManager;
}

namespace Ostrelle::Tarvix::Testing {

class GameFixture {
public:
    explicit GameFixture(int width = 450, int height = 800,
                         std::shared_ptr<Common::MemoryKeyValueStore> store = nullptr,
                         const GameSettings& settings = {}, bool start = true,
                         const std::function<void()>& installServices = nullptr)
        : store_(store ? std::move(store) : std::make_shared<Common::MemoryKeyValueStore>()) {
        Common::Services::Reset();
        Common::Services::Set<Ostrelle::Common::IKeyValueStore>(store_);
        Common::Random::Seed(7);
        // Services the scene's components register with go in before it is built.
        if (installServices) installServices();
        scene.camera.Resize(width, height);
        BuildGameScene(scene, settings);
        if (start) Frame();
    }
    ~GameFixture() { Common::Services::Reset(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0 / 60.0);
    }
    // Runs frames until pred holds, at most limit frames; returns whether it held.
    template <class Pred>
    bool RunUntil(Pred pred, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    // The controller (include flow/GameManager.h to use it), or just the state other folders read.
    GameManager& gm();
    GameState& state() { return *GameState::instance; }
    Player& player() { return *GameState::instance->player; }
    Common::MemoryKeyValueStore& store() { return *store_; }

    Common::Scene scene;

private:
    std::shared_ptr<Common::MemoryKeyValueStore> store_;
};

}  // namespace Ostrelle::Tarvix::Testing
