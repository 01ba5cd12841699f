// The ad card's layout tree, on its own canvas above every other screen: an opaque backdrop, the "AD" mark
// and the countdown or close button along the top, the house ad in the middle, and for a rewarded video the
// note about the reward with the video's progress along the bottom.
#include "common/PackagedResources.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "screens/CanvasFit.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "services/AdCard.h"
#include "services/AppParseManager.h"
#include "services/RandomAppsManager.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

namespace {
const Rgba kBackdrop = Rgba::Hex(0x0B0D14);
const Rgba kStage = Rgba::Hex(0x1A1F30);
const Rgba kTrack = Rgba::Hex(0x2C3350);
constexpr int kAdCanvasOrder = 100;  // over the game's screens and their dialogs
}  // namespace

AdCard* AdCard::Build(Scene& scene) {
    SceneObject* canvas = UiBuilder::CreateCanvas(scene, "AdCanvas", kAdCanvasOrder);
    canvas->AddComponent<Tamberly::Plus::CanvasFit>();
    auto* card = canvas->AddComponent<AdCard>();
    UiBuilder ui(*canvas);

    UiImage* backdrop = ui.Image("AdUI", UiPlacement::Stretch(), kBackdrop);
    card->UI = &backdrop->Object();
    UiBuilder b = ui.Into(backdrop);

    // Wide enough for the word most languages use for an ad.
    UiImage* mark = b.Panel("AdMark", At({0, 1}, {48, -56}, {400, 84}), UiTheme::Accent, 20);
    b.Into(mark).KeyLabel("Text", UiPlacement::Stretch(22, 0, 22, 0), TextKeys::TxtAd,
                          {.size = 50, .color = UiTheme::Dark, .bold = true});
    card->countdown =
        b.Label("Countdown", At({1, 1}, {-48, -56}, {600, 84}), "",
                {.size = 48, .color = Tarvix::ScreenLook::Muted, .align = TextAlign::MiddleRight});
    UiButton* close = b.TextButton("AdClose", At({1, 1}, {-48, -48}, {380, 124}), TextKeys::Txtclose,
                                   [card] { card->Close(); }, UiTheme::Neutral, {.size = 50, .bold = true});
    card->closeBtn = &close->Object();

    UiImage* stage = b.Panel("Stage", At({0.5f, 0.5f}, {0, 80}, {900, 1160}), kStage);
    UiBuilder s = b.Into(stage);
    UiImage* frame = s.Panel("IconFrame", At({0.5f, 1}, {0, -90}, {560, 560}), UiTheme::Dark, 96);
    card->icon = s.Into(frame).Image("Icon", UiPlacement::Stretch(24, 24, 24, 24), UiTheme::Text);
    card->icon->raycastTarget = false;
    card->title = s.Label("Title", At({0.5f, 1}, {0, -720}, {820, 130}), "", {.size = 92, .bold = true});
    s.TextButton("Download", At({0.5f, 0}, {0, 70}, {640, 160}), TextKeys::BtnDownload,
                 [card] { card->Download(); }, UiTheme::Positive, {.size = 68, .bold = true});

    UiText* note = b.KeyLabel("RewardNote", At({0.5f, 0}, {0, 170}, {900, 110}), TextKeys::TxtAdReward,
                              {.size = 48, .color = UiTheme::Text, .wrap = true});
    card->rewardNote = &note->Object();
    UiImage* track = b.Panel("Progress", At({0.5f, 0}, {0, 110}, {900, 24}), kTrack, 12);
    card->progressBar = &track->Object();
    UiImage* fill = b.Into(track).Panel("Fill", UiPlacement::Stretch(), UiTheme::Accent, 12);
    card->progressFill = fill->Object().GetComponent<UiRect>();

    IPackagedResources& resources = Services::Get<IPackagedResources>();
    const AppParseManager list(resources.LoadText(RandomAppsManager::kAppList));
    card->houseAds = list.GetAppList();
    card->houseIcons.Assign(card->houseAds);
    if (!card->houseAds.empty()) card->title->SetText(card->houseAds[0].name);
    card->countdown->SetFormat(TextKeys::TxtAdCloseIn, 0);
    backdrop->Object().SetActive(false);
    return card;
}

}  // namespace Ostrelle::Plus
