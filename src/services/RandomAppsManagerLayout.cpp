// The cross-promotion panel's layout tree: a small card in the spot the HUD keeps beside its settings button,
// so it sits in the HUD's band (the top third, never over the grid) and clear of the HUD's buttons; each
// entry is a button with the game's icon over its name.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "screens/ScreenLook.h"
#include "services/AppButton.h"
#include "services/RandomAppsManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

namespace {

const Rgba kPanel = Rgba{0.10f, 0.12f, 0.19f, 0.92f};
constexpr float kNameSize = 33, kSmallestName = 28;

Template EntryTemplate() {
    Template t;
    t.name = "AppEntry";
    t.build = [](SceneObject& root) {
        root.AddComponent<UiRect>(UiPlacement::Stretch());
        auto* face = root.AddComponent<UiImage>();
        face->shape = Shape::RoundedRect;
        face->color = Rgba{1, 1, 1, 0.0f};
        auto* entry = root.AddComponent<AppButton>();
        entry->btn = root.AddComponent<UiButton>([entry] { entry->OpenLinkNotice(); });
        UiBuilder ui(root);
        entry->img = ui.Image("Icon", At({0.5f, 1}, {0, -5}, {54, 54}), UiTheme::Text);
        entry->img->raycastTarget = false;
        // The name at a size a phone shows legibly (12 px or more on a 450 px wide one) in up to two lines
        // under the icon; a name too long for that ends in an ellipsis rather than shrinking further.
        entry->text = ui.Label("Name", UiPlacement::Stretch(4, 4, 4, 60), "",
                               {.size = kNameSize,
                                .bold = true,
                                .align = TextAlign::UpperCenter,
                                .wrap = true,
                                .shrinkToFit = true});
        entry->text->minFontSize = kSmallestName;
        entry->text->maxLines = 2;
        entry->text->lineSpacing = 0.9f;
    };
    return t;
}

}  // namespace

RandomAppsManager* RandomAppsManager::Build(Scene& scene, UiBuilder& ui) {
    auto* panel = scene.CreateObject("RandomAppsManager")->AddComponent<RandomAppsManager>();
    panel->entryTemplate = EntryTemplate();
    // In the spot the HUD keeps for it, so it follows the HUD's fit on every screen shape.
    SceneObject* spot = scene.Find("PromoSpot");
    UiBuilder parent = spot ? ui.Into(*spot) : ui;
    const UiPlacement place = spot ? UiPlacement::Stretch() : At({0, 1}, {24, -24}, {140, 130});
    UiImage* card = parent.Panel("RandomApps", place, kPanel, 24);
    panel->holder = &card->Object();
    panel->holder->SetActive(false);
    return panel;
}

}  // namespace Ostrelle::Plus
