// The banner strip's layout tree: a dark strip over the whole band, the "AD" mark, the game's icon and its
// name along it. Sizes follow the band's height and the mark's word (BannerStrip::Update).
#include "common/PackagedResources.h"
#include "common/SceneObject.h"
#include "common/Services.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "screens/TextKeys.h"
#include "services/AppParseManager.h"
#include "services/BannerStrip.h"
#include "services/RandomAppsManager.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
const Rgba kStrip = Rgba::Hex(0x0F1220);
}  // namespace

BannerStrip* BannerStrip::Build(UiBuilder& bandUi) {
    SceneObject& bandObj = bandUi.Parent();
    // The component sits on the band, not on the strip it shows and hides, so its updates do not
    // depend on the strip being active.
    auto* banner = bandObj.AddComponent<BannerStrip>();
    banner->band = bandObj.GetComponent<UiRect>();

    UiImage* strip = bandUi.Image("BannerAd", UiPlacement::Stretch(), kStrip);
    banner->strip = &strip->Object();
    strip->Object().AddComponent<UiButton>([banner] { banner->Open(); });
    UiBuilder s = bandUi.Into(strip);
    // The zero position and size are only a start: laidOutFor_ begins at -1, so the first Update
    // finds a different band height and LayOut sets the real values.
    const UiPlacement left = UiPlacement::Anchored({0, 0.5f}, {0, 0}, {0, 0});
    UiPlacement leftPivot = left;
    // With the pivot on the left edge, LayOut can place the mark and icon by where they begin: the
    // mark at the padding, the icon two paddings plus the mark's width along.
    leftPivot.pivot = {0, 0.5f};
    UiImage* mark = s.Panel("AdMark", leftPivot, UiTheme::Accent, 8);
    // The mark and the icon let taps through to the button on the strip behind them.
    mark->raycastTarget = false;
    banner->markRect = mark->Object().GetComponent<UiRect>();
    banner->mark = s.Into(mark).KeyLabel("Text", UiPlacement::Stretch(), TextKeys::TxtAd,
                                         {.size = 20, .color = UiTheme::Dark, .bold = true});
    banner->icon = s.Image("Icon", leftPivot, UiTheme::Text);
    banner->icon->raycastTarget = false;
    banner->iconRect = banner->icon->Object().GetComponent<UiRect>();
    // LayOut replaces this size and insets the label past the icon: a band 100 high gives a font
    // of 42 beside an icon 76 square.
    banner->name = s.Label("Name", UiPlacement::Stretch(), "",
                           {.size = 24, .bold = true, .align = TextAlign::MiddleLeft});
    banner->nameRect = banner->name->Object().GetComponent<UiRect>();

    IPackagedResources& resources = Services::Get<IPackagedResources>();
    const AppParseManager list(resources.LoadText(RandomAppsManager::kAppList));
    banner->houseAds = list.GetAppList();
    // Assigned from the same list, so one index picks both the name and its icon in ShowBanner.
    banner->houseIcons.Assign(banner->houseAds);
    if (!banner->houseAds.empty()) banner->name->SetText(banner->houseAds[0].name);
    strip->Object().SetActive(false);
    return banner;
}

}  // namespace Ostrelle::Plus
