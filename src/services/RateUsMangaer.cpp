/*
 * Counts game overs in the key-value store and on every sixth starts either the store's review
 * routine or the game's own dialog. InAppRate chooses between them: a launched review sets it, a
 * failed request clears it and falls back to the dialog at once. AutoShowRate ends the automatic
 * prompts, while RateUIShow still works.
 */
#include "services/RateUsMangaer.h"

#include "common/InAppReview.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/UiRect.h"

namespace Ostrelle::Plus {

using namespace Common;

bool IsStoreLink(const std::string& url) {
    bool scheme = false;
    for (const char* s : {"https://", "market://", "itms-apps://"})
        if (url.rfind(s, 0) == 0 && url.size() > std::string(s).size()) scheme = true;
    const bool clean = url.find_first_of(" \t\r\n\"'`") == std::string::npos;
    return scheme && clean && url.size() < 2048;
}

RateUsMangaer::~RateUsMangaer() {
    if (instance == this) instance = nullptr;
}

void RateUsMangaer::Awake() { instance = this; }

void RateUsMangaer::Start() { RateUIHide(); }

void RateUsMangaer::RateUIAutoShow() {
    IKeyValueStore& store = Services::Store();
    if (store.GetInt("AutoShowRate", 0) != 0) return;
    int n = store.GetInt("ShowRate", 0);
    // Counts 0 to 4 become 1 to 5; the sixth call finds 5, prompts and stores 0.
    if (n <= 4) {
        n = n + 1;
    } else {
        if (store.GetInt("InAppRate", 0) != 0) {
            RateUIShow();
            ShowNever(true);
        } else {
            StartRoutine(IE_Review());
        }
        n = 0;
    }
    store.SetInt("ShowRate", n);
    store.Flush();
}

void RateUsMangaer::RateUIShow() {
    if (!RateUI) return;
    GetScene().dialogs.Push(*RateUI, true, [this] { RateUIHide(); });
    RateUI->SetActive(true);
}

void RateUsMangaer::RateUIHide() {
    // The never button is put away at each close, so a dialog opened later through RateUIShow
    // alone comes without it.
    ShowNever(false);
    if (!RateUI) return;
    RateUI->SetActive(false);
    GetScene().dialogs.Pop(*RateUI);
}

void RateUsMangaer::ShowNever(bool shown) {
    if (!NeverBtn) return;
    NeverBtn->SetActive(shown);
    // The never button's band: its height and the gap above it.
    constexpr float kBand = 150;
    const float grow = shown ? kBand : 0;
    // Card height, rate now and later: 1160, 350 and 200 with the button, 1010, 200 and 50
    // without.
    if (card_) card_->sizeDelta.y = kCardHeight - kBand + grow;
    if (rateNow_) rateNow_->anchoredPosition.y = kRateNowY - kBand + grow;
    if (later_) later_->anchoredPosition.y = kLaterY - kBand + grow;
}

void RateUsMangaer::NeverShow() {
    Services::Store().SetInt("AutoShowRate", 1);
    Services::Store().Flush();
    RateUIHide();
}

void RateUsMangaer::OpenUrl() {
    if (IsStoreLink(Link))
        Services::Links().OpenURL(Link);
    else
        Log::Warn("the store link \"{}\" is neither https nor a store scheme; not opened", Link);
    NeverShow();
}

void RateUsMangaer::OpenReview() { StartRoutine(IE_Review()); }

Routine RateUsMangaer::IE_Review() {
    IInAppReview& review = Services::Get<IInAppReview>();
    const std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
    while (!request->IsDone()) co_await NextFrame{};
    if (request->Error() != ReviewErrorCode::NoError) {
        Log::Info("requestFlowOperation:{}", ReviewErrorName(request->Error()));
        Services::Store().SetInt("InAppRate", 0);
        RateUIShow();
        ShowNever(true);
        co_return;
    }
    const std::shared_ptr<ReviewOperation> launch = review.LaunchReviewFlow(request->GetResult());
    while (!launch->IsDone()) co_await NextFrame{};
    // A failed launch leaves InAppRate as it was, so the choice at the next automatic prompt does
    // not change.
    if (launch->Error() == ReviewErrorCode::NoError) {
        Services::Store().SetInt("InAppRate", 1);
        Log::Info("open review over !");
    }
}

}  // namespace Ostrelle::Plus
