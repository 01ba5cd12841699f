// The stored saved-game text through the resume check and, when it passes, a whole restore and a few frames
// of the resumed game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"

using namespace Ostrelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    Tarvix::GameDataManager probe;
    probe.LoadText(text);
    std::string reason;
    if (!probe.IsValidSave(&reason, 5, 9 * 7)) return 0;

    Common::Services::Reset();
    auto store = std::make_shared<Common::MemoryKeyValueStore>();
    store->SetString("Tarvix_GameData", text);
    Common::Services::Set<Common::IKeyValueStore>(store);
    Common::Random::Seed(7);
    {
        Common::Scene scene;
        scene.camera.Resize(450, 800);
        Tarvix::BuildGameScene(scene);
        scene.RunFrame(1.0 / 60.0);  // the resume check
        if (Tarvix::GameManager::instance) Tarvix::GameManager::instance->ResetGameFromData();
        for (int i = 0; i < 45; ++i) scene.RunFrame(1.0 / 60.0);  // through the loss test to the hand-over
    }
    Common::Services::Reset();
    return 0;
}
