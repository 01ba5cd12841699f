/*
 * Builds a gem from two nested images, neither of which takes presses meant for a button beneath.
 */
#include "screens/ScreenLook.h"

#include "common/SceneObject.h"
#include "common/Sprite.h"
#include "common/UiImage.h"

namespace Ostrelle::Tarvix::ScreenLook {

using namespace Common;

namespace {
constexpr Rgba kGem = Rgba::Hex(0x38D6FF);
constexpr Rgba kGemLight = Rgba::Hex(0xBFF3FF);
}  // namespace

UiImage* Gem(UiBuilder& ui, const UiPlacement& placement) {
    UiImage* gem = ui.Image("Gem", placement, kGem, Shape::Diamond);
    gem->raycastTarget = false;
    UiImage* facet = ui.Into(gem).Image("Facet", UiPlacement::Stretch(0, 0, 0, 0), kGemLight, Shape::Diamond);
    // Scaling the stretched facet keeps its proportion at any placement: 42 wide in a gem 100
    // wide.
    facet->Object().SetLocalScale({0.42f, 0.42f, 1});
    facet->raycastTarget = false;
    return gem;
}

}  // namespace Ostrelle::Tarvix::ScreenLook
