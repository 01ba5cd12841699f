// The rate dialog's layout tree: five stars that start the store's in-app review, the plea, "rate now" for
// the store page, "later", and the never button beneath them.
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"
#include "screens/ScreenLook.h"
#include "screens/TextKeys.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::ScreenLook::At;

namespace {

// A four-pointed star: a tall and a wide diamond crossed.
void Star(UiBuilder& ui, Vec2 at, float size, Rgba color) {
    // Both diamonds share the group's centre: a size of 120 gives one of 50.4 by 120 and one of
    // 120 by 50.4.
    SceneObject* star = ui.Group("Star", UiPlacement::Center(at, {size, size}));
    UiBuilder s = ui.Into(*star);
    // Neither diamond takes taps, so a tap on a star reaches the button beneath it.
    s.Image("Tall", UiPlacement::Center({0, 0}, {size * 0.42f, size}), color, Shape::Diamond)->raycastTarget =
        false;
    s.Image("Wide", UiPlacement::Center({0, 0}, {size, size * 0.42f}), color, Shape::Diamond)->raycastTarget =
        false;
}

}  // namespace

RateUsMangaer* RateUsMangaer::Build(Scene& scene, UiBuilder& ui, const std::string& link) {
    // The controller sits on its own object, outside RateUI, so hiding the dialog does not switch
    // it off.
    auto* rate = scene.CreateObject("RateUsMangaer")->AddComponent<RateUsMangaer>();
    rate->Link = link;

    UiBuilder::DialogParts d = ui.Dialog("RateUI", {900, kCardHeight}, TextKeys::BtnRateUs);
    rate->RateUI = d.root;
    UiBuilder card = ui.Into(d.card);

    // Tapping the stars hands over to the store's own review sheet.
    UiButton* stars = card.Button("Stars", At({0.5f, 1}, {0, -210}, {760, 150}), UiTheme::Card, [rate] {
        // Closes the dialog first, so it does not stay open behind the review.
        rate->RateUIHide();
        rate->OpenReview();
    });
    UiBuilder s = card.Into(stars->Object());
    // Centres at -300, -150, 0, 150 and 300 leave gaps of 30 between the stars; the outer edges at
    // 360 stay within the button's half width of 380.
    for (int i = 0; i < 5; ++i) Star(s, {-300.0f + 150.0f * float(i), 0}, 120, UiTheme::Accent);

    card.KeyLabel("Text", At({0.5f, 1}, {0, -390}, {760, 250}), TextKeys::TxtRateus,
                  {.size = 54, .color = Tarvix::ScreenLook::Muted, .wrap = true, .shrinkToFit = false});
    // Measured from the card's bottom, the never button covers 50 to 176, "later" 202 to 332 and
    // this one 356 to 506.
    UiButton* rateNow =
        card.TextButton("RateNow", At({0.5f, 0}, {0, kRateNowY}, {740, 150}), TextKeys::BtnNow,
                        [rate] { rate->OpenUrl(); }, UiTheme::Positive, {.size = 66, .bold = true});
    UiButton* later =
        card.TextButton("Later", At({0.5f, 0}, {0, kLaterY}, {740, 130}), TextKeys::BtnLater,
                        [rate] { rate->RateUIHide(); }, UiTheme::Neutral, {.size = 54, .bold = true});
    UiButton* never = card.TextButton("NeverBtn", At({0.5f, 0}, {0, 50}, {640, 126}), TextKeys::BtnNever,
                                      [rate] { rate->NeverShow(); }, UiTheme::Card,
                                      {.size = 48, .color = Tarvix::ScreenLook::Muted, .bold = true});
    rate->NeverBtn = &never->Object();
    // These three rects are kept for ShowNever, which fits the card to the never button, so they
    // are set before it is called below.
    rate->card_ = d.card->Object().GetComponent<UiRect>();
    rate->rateNow_ = rateNow->Object().GetComponent<UiRect>();
    rate->later_ = later->Object().GetComponent<UiRect>();
    rate->ShowNever(false);
    d.root->SetActive(false);
    return rate;
}

}  // namespace Ostrelle::Plus
