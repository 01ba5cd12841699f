// The cross-promotion panel's layout tree: a small card hanging from the HUD's lower right corner, in the top
// third of the screen and clear of the HUD's buttons; each entry is a button with the game's icon over its
// name.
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
        entry->img = ui.Image("Icon", At({0.5f, 1}, {0, -18}, {176, 176}), UiTheme::Text);
        entry->img->raycastTarget = false;
        entry->text = ui.Label("Name", UiPlacement::BottomBand(60, 10, 8), "",
                               {.size = 34, .bold = true, .shrinkToFit = true});
    };
    return t;
}

}  // namespace

RandomAppsManager* RandomAppsManager::Build(Scene& scene, UiBuilder& ui) {
    auto* panel = scene.CreateObject("RandomAppsManager")->AddComponent<RandomAppsManager>();
    panel->entryTemplate = EntryTemplate();
    // Under the HUD's fitted content, so it follows the HUD on every screen shape.
    SceneObject* hud = scene.Find("HudContent");
    UiBuilder parent = hud ? ui.Into(*hud) : ui;
    UiPlacement place = hud ? At({1, 0}, {-40, -24}, {212, 268}) : At({1, 1}, {-24, -360}, {212, 268});
    place.pivot = {1, 1};
    UiImage* card = parent.Panel("RandomApps", place, kPanel, 36);
    panel->holder = &card->Object();
    panel->holder->SetActive(false);
    return panel;
}

}  // namespace Ostrelle::Plus
