// The banner as the simulated ad network shows it: a strip filling the band that BADSize keeps at the
// bottom of the layout, with a house ad (icon, name, the "AD" mark). It follows the band's height, which
// changes with the screen, and shows nothing until the first banner has loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/AdNetwork.h"
#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/Texture2D.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "services/AppInfo.h"
#include "services/HouseIcons.h"

namespace Ostrelle::Common {
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class BannerStrip : public Common::Component, public Common::IBannerScreen {
public:
    // Set by Build.
    Common::UiRect* band = nullptr;  // the band's rectangle (BADSize sizes it)
    Common::SceneObject* strip = nullptr;
    Common::UiRect* iconRect = nullptr;
    Common::UiImage* icon = nullptr;
    Common::UiRect* markRect = nullptr;
    Common::UiText* mark = nullptr;
    Common::UiRect* nameRect = nullptr;
    Common::UiText* name = nullptr;
    std::vector<AppInfo> houseAds;
    HouseIcons houseIcons;

    // The strip inside the band that ui is building into (BannerStripLayout.cpp).
    static BannerStrip* Build(Common::UiBuilder& bandUi);

    ~BannerStrip() override;
    // Registers with the ad network, which must be installed before the scene is built.
    void Awake() override;
    // Keeps the icon square and the texts in proportion to the band's height.
    void Update() override;

    void ShowBanner(std::uint32_t creative) override;
    // A tap on the strip: the shown game's store page, as a phone's banner opens it.
    void Open();

    // The smallest the "AD" mark's text gets, in canvas units, however thin the band.
    static constexpr float kMarkMinFont = 30;
    // About how wide a bold label of this text and height is: the layout has no fonts to measure with.
    static float MarkWidth(std::string_view text, float fontSize);

private:
    void LanguageSwitched();
    void LayOut(float bandHeight);

    float laidOutFor_ = -1;
    int shown_ = -1;  // the house ad on the strip, or -1
};

}  // namespace Ostrelle::Plus
