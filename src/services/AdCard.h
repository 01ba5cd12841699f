// The full-screen card on which the simulated ad network shows an interstitial or a rewarded video: a house
// ad for one of the publisher's games (icon, name, a download button), the "AD" mark, a countdown, and a
// close button once the network allows it. While open it is a pausing dialog: it takes every tap and the
// game stands still.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
class Scene;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class AdCard : public Common::Component, public Common::IAdCardScreen {
public:
    static inline AdCard* instance = nullptr;

    // Set by Build.
    Common::SceneObject* UI = nullptr;
    Common::UiImage* icon = nullptr;
    Common::UiText* title = nullptr;
    Common::UiText* countdown = nullptr;
    Common::SceneObject* closeBtn = nullptr;
    Common::SceneObject* rewardNote = nullptr;
    Common::SceneObject* progressBar = nullptr;
    Common::UiRect* progressFill = nullptr;
    // The house ads it may show, with their icons (decoded when first shown; nullptr where missing).
    std::vector<AppInfo> houseAds;
    HouseIcons houseIcons;

    // The card on its own canvas over every other screen (AdCardLayout.cpp), with the house ads of the
    // packaged cross-promotion list.
    static AdCard* Build(Common::Scene& scene);

    ~AdCard() override;
    // Registers with the ad network, which must be installed before the scene is built.
    void Awake() override;

    void OpenCard(Common::AdFormat format, std::uint32_t creative, std::function<void()> close) override;
    void UpdateCard(float secondsLeft, float progress, bool closable, bool rewardEarned) override;
    void CloseCard() override;

    bool IsOpen() const { return UI && UI->ActiveSelf(); }
    // A rewarded video whose reward has not been earned yet is on the card.
    bool RewardPending() const { return IsOpen() && format_ == Common::AdFormat::Rewarded && !earned_; }
    // Buttons.
    void Close();
    void Download();

private:
    std::function<void()> close_;
    Common::AdFormat format_ = Common::AdFormat::Interstitial;
    bool earned_ = false;
    int shownSeconds_ = -1;
    int shown_ = -1;  // the house ad on the card, or -1
};

}  // namespace Ostrelle::Plus
