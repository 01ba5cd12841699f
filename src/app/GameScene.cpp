#include "app/GameScene.h"

#include "common/Sprite.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void BuildGameScene(Scene& scene) {
    // The playfield is assembled here as the controllers land; for now only the camera and background.
    SceneObject* bg = scene.CreateObject("Background");
    bg->localScale = {6.225f, 6.225f, 0};
    bg->AddComponent<SpriteRenderer>()->color = Rgba::Hex(0x1E2233);
}

}  // namespace Ostrelle::Tarvix
