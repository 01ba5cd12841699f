/*
 * Turns the running scene and the game singleton into one JSON text, built in a single buffer. The
 * game's numbers go in first, then the bricks, then one walk over every canvas fills the button
 * and text lists side by side. Until a game and its player exist, their fields read zero or false
 * and the brick list is empty, so the state can be asked for at any moment.
 */
#include "app/PageState.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/GameStateCheck.h"
#include "app/SceneJson.h"
#include "common/Canvas.h"
#include "common/Language.h"
#include "common/Localization.h"
#include "common/SceneObject.h"
#include "common/UiButton.h"
#include "common/UiLayout.h"
#include "common/UiText.h"
#include "flow/GameState.h"
#include "flow/Utils.h"
#include "launcher/Block.h"
#include "launcher/Player.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Ostrelle::Tarvix {

using namespace Common;

std::string PageState::Json(const Scene& scene) {
    fmt::memory_buffer out;
    const auto put = std::back_inserter(out);
    const GameState* gm = GameState::instance;
    const Player* player = gm ? gm->player : nullptr;
    fmt::format_to(put,
                   "{{\"turn\":{},\"score\":{},\"diamonds\":{},\"balls\":{},\"aiming\":{},\"volley\":{},"
                   "\"over\":{},\"language\":{}",
                   gm ? gm->nTurn : 0, gm ? gm->nScore : 0, Utils::GetCoins(),
                   player ? player->balls.size() : 0, player && player->Listening(),
                   player && player->InFlight(), GameStateCheck::GameOverShown(),
                   SceneJson::Quote(LanguageName(Localization::Get().Current())));

    // Sorting the finished strings makes the result independent of the order in gameObjsList. The
    // order is that of text, not of numbers: "10.000,..." comes before "2.000,...".
    std::vector<std::string> bricks;
    if (gm)
        for (const SceneObject* o : gm->gameObjsList) {
            if (!o || !o->ActiveInHierarchy()) continue;
            const Vec3 p = o->WorldPosition();
            const Block* b = o->GetComponent<Block>();
            // Three decimals fix the form of a position: an object at x 1.5 and y -2 starts with
            // "1.500,-2.000:". One without a Block component gives its name after the colon.
            bricks.push_back(
                fmt::format("{:.3f},{:.3f}:{}", p.x, p.y, b ? std::to_string(b->_count) : o->name));
        }
    std::sort(bricks.begin(), bricks.end());
    fmt::format_to(put, ",\"bricks\":{}", SceneJson::Quote(fmt::format("{}", fmt::join(bricks, " "))));

    const Vec2 screen{float(scene.camera.pixelWidth), float(scene.camera.pixelHeight)};
    fmt::format_to(put, ",\"screen\":[{},{}]", scene.camera.pixelWidth, scene.camera.pixelHeight);
    std::string buttons, texts;
    for (const Canvas* canvas : UiLayout::Canvases(scene))
        for (const UiNode& n : UiLayout::Compute(*canvas, screen)) {
            // The layout measures y up from the bottom, so the top edge is flipped: on a screen
            // 800 high, a button from y 100 to 150 is reported at y 650 with height 50.
            if (const auto* b = n.object->GetComponent<UiButton>(); b && b->enabled) {
                fmt::format_to(std::back_inserter(buttons),
                               "{}{{\"name\":{},\"x\":{:.1f},\"y\":{:.1f},\"w\":{:.1f},\"h\":{:.1f}}}",
                               buttons.empty() ? "" : ",", SceneJson::Quote(n.object->name), n.rect.x,
                               screen.y - n.rect.yMax(), n.rect.width, n.rect.height);
            }
            if (const auto* t = n.object->GetComponent<UiText>(); t && t->enabled && !t->Text().empty())
                fmt::format_to(std::back_inserter(texts), "{}{}", texts.empty() ? "" : ",",
                               SceneJson::Quote(t->Text()));
        }
    fmt::format_to(put, ",\"buttons\":[{}],\"texts\":[{}]}}", buttons, texts);
    return fmt::to_string(out);
}

}  // namespace Ostrelle::Tarvix

#ifdef __EMSCRIPTEN__
// For the page's tests: the state of the running scene, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvix_page_state() {
    // Static, so that the returned pointer still has its text after the function ends.
    static std::string json;
    const Ostrelle::Common::Scene* scene = Ostrelle::Common::Scene::Current();
    json = scene ? Ostrelle::Tarvix::PageState::Json(*scene) : std::string("{}");
    return json.c_str();
}
#endif
