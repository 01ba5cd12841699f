#include "flow/BrickPalette.h"

#include "common/SceneObject.h"
#include "common/Services.h"
#include "flow/GameManager.h"
#include "launcher/Block.h"

namespace Ostrelle::Tarvix {

using Common::Rgba;

const std::vector<Rgba>& BrickPalette::ColourBlind() {
    // Greens and blues against oranges and purples in turn, each step also a step in lightness, so that
    // the counts next to each other differ on the blue-yellow axis (kept by red-green deficiencies) and in
    // lightness (kept by all). tests/flow/BrickPaletteTest.cpp measures it.
    static const std::vector<Rgba> colours = {
        Rgba::Hex(0x075B41),  // low numbers: deep green fading towards blue
        Rgba::Hex(0x0078CB), Rgba::Hex(0xB34E00), Rgba::Hex(0x1F4E9A),
        Rgba::Hex(0x726600), Rgba::Hex(0xBB4179),
    };
    return colours;
}

std::string_view BrickPalette::Name(Kind k) { return k == Kind::ColourBlind ? "colour_blind" : "standard"; }

std::optional<BrickPalette::Kind> BrickPalette::FromName(std::string_view name) {
    if (name == "standard") return Kind::Standard;
    if (name == "colour_blind") return Kind::ColourBlind;
    return std::nullopt;
}

BrickPalette::Kind BrickPalette::Stored() {
    const std::string name = Common::Services::Store().GetString(kStoreKey, "standard");
    return FromName(name).value_or(Kind::Standard);
}

void BrickPalette::Store(Kind k) { Common::Services::Store().SetString(kStoreKey, std::string(Name(k))); }

const std::vector<Rgba>& BrickPalette::Colours(Kind k, const std::vector<Rgba>& standard) {
    return k == Kind::ColourBlind ? ColourBlind() : standard;
}

BrickPalette* BrickPalette::Attach(GameManager& gm, const std::vector<Rgba>& standard, Kind kind) {
    auto* palette = gm.Object().AddComponent<BrickPalette>();
    palette->gm_ = &gm;
    palette->standard_ = standard;
    palette->kind_ = kind;
    gm.cellColors = Colours(kind, standard);
    return palette;
}

BrickPalette::~BrickPalette() {
    if (instance == this) instance = nullptr;
}

void BrickPalette::Awake() { instance = this; }

void BrickPalette::Choose(Kind k) {
    kind_ = k;
    Store(k);
    if (!gm_) return;
    // The bricks point at the controller's palette, so they only need their colour worked out again.
    gm_->cellColors = Colours(k, standard_);
    for (Common::SceneObject* obj : gm_->gameObjsList)
        if (Block* b = obj->GetComponent<Block>()) b->SetColors(gm_->cellColors, b->colorStep);
}

}  // namespace Ostrelle::Tarvix
