// The rate-us prompt: every sixth game over it launches the store's in-app review or, once a review has
// been launched, opens its own dialog with a never button. The settings panel opens the dialog too. The
// dialog pauses the game while it is open.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/Routine.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
class UiRect;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class RateUsMangaer : public Common::Component {
public:
    static inline RateUsMangaer* instance = nullptr;

    // Set by Build.
    Common::SceneObject* RateUI = nullptr;
    Common::SceneObject* NeverBtn = nullptr;
    // The game's store page: an https link or a store app's own scheme (market://, itms-apps://); any
    // other value is not opened.
    std::string Link;

    // The controller on its own root object and its dialog under ui (RateUsMangaerLayout.cpp).
    static RateUsMangaer* Build(Common::Scene& scene, Common::UiBuilder& ui, const std::string& link);

    ~RateUsMangaer() override;
    void Awake() override;
    void Start() override;

    void RateUIAutoShow();
    void RateUIShow();
    void RateUIHide();
    void NeverShow();
    void OpenUrl();
    void OpenReview();
    Common::Routine IE_Review();
    // Shows or hides the never button; the card grows or shrinks with it, so no empty band stays below.
    void ShowNever(bool shown);

private:
    // The card with the never button, and where its two upper buttons then stand above its bottom.
    static constexpr float kCardHeight = 1166, kRateNowY = 356, kLaterY = 202;

    Common::UiRect* card_ = nullptr;
    Common::UiRect* rateNow_ = nullptr;
    Common::UiRect* later_ = nullptr;
};

// Links the rate dialog may open: https, or the Play and App Store apps' own schemes.
bool IsStoreLink(const std::string& url);

}  // namespace Ostrelle::Plus
