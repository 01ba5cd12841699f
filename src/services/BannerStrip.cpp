#include "services/BannerStrip.h"

#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

BannerStrip::~BannerStrip() { Services::Get<IAdNetwork>().SetBannerScreen(nullptr); }

void BannerStrip::Awake() { Services::Get<IAdNetwork>().SetBannerScreen(this); }

void BannerStrip::ShowBanner(std::uint32_t creative) {
    if (!strip) return;
    if (!houseAds.empty()) {
        const std::size_t i = creative % houseAds.size();
        if (name) name->SetText(houseAds[i].name);
        if (icon) icon->texture = houseIcons[i];
    }
    strip->SetActive(true);
}

void BannerStrip::Update() {
    if (!band || band->sizeDelta.y == laidOutFor_) return;
    const float h = band->sizeDelta.y;
    laidOutFor_ = h;
    const float pad = h * 0.12f;
    if (markRect) {
        markRect->sizeDelta = {h * 0.9f, h * 0.46f};
        markRect->anchoredPosition = {pad, 0};
    }
    if (mark) mark->fontSize = h * 0.3f;
    if (iconRect) {
        iconRect->sizeDelta = {h - 2 * pad, h - 2 * pad};
        iconRect->anchoredPosition = {pad * 2 + h * 0.9f, 0};
    }
    if (nameRect) nameRect->SetOffsets({pad * 4 + h * 1.9f - 2 * pad, pad}, {-pad, -pad});
    if (name) name->fontSize = h * 0.42f;
}

}  // namespace Ostrelle::Plus
