#include "screens/GameOverUIManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/Log.h"
#include "common/Services.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "common/UiLayout.h"
#include "flow/GameManager.h"
#include "screens/ScreenFx.h"
#include "screens/TextKeys.h"
#include "services/AdCard.h"
#include "services/BAD.h"
#include "services/RAD.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
void SetShown(SceneObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
}  // namespace

GameOverUIManager::~GameOverUIManager() {
    // A newer screen may have taken over the pointer in its Awake; that one stays registered.
    if (instance == this) instance = nullptr;
}

void GameOverUIManager::Awake() { instance = this; }

void GameOverUIManager::SetBestScore(int score) {
    if (BestScoreTxt) BestScoreTxt->SetFormat(Plus::TextKeys::TxtBestNum, score);
}

void GameOverUIManager::SetCurrentScore(int score) {
    score_ = score;
    celebrateLeft_ = 0;
    ShowScore(score);
}

void GameOverUIManager::ShowScore(int score) {
    if (CurrentScoreTxt) CurrentScoreTxt->SetText(std::to_string(score));
}

void GameOverUIManager::SetNewBest(bool beaten) {
    newBest_ = beaten;
    SetShown(NewBestBadge, beaten);
    SetShown(ScoreTitle, !beaten);
}

void GameOverUIManager::Update() {
    if (celebrateLeft_ <= 0) return;
    // An ad over the screen (the interstitial of this game over) holds the record's moment back until it
    // closes: counted up behind it, the player would only find the final number.
    if (Plus::AdCard::instance && Plus::AdCard::instance->IsOpen()) {
        celebrateLeft_ = celebrationTime;
        ShowScore(0);
        badgeBurstOwed_ = true;
        return;
    }
    if (badgeBurstOwed_) BurstAtBadge();
    celebrateLeft_ = std::max(0.0f, celebrateLeft_ - Time::unscaledDeltaTime());
    const float t = 1 - celebrateLeft_ / std::max(0.01f, celebrationTime);
    // Fast at first, easing into the final number.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    ShowScore(celebrateLeft_ > 0 ? int(float(score_) * eased) : score_);
    // The number keeps its size: every text size drawn for the first time opens its fonts.
    if (!CurrentScoreTxt || celebrateLeft_ > 0) return;
    ScreenFx* fx = ScreenFx::instance;
    if (const std::optional<FloatRect> r = UiLayout::ScreenRect(CurrentScoreTxt->Object()); fx && r)
        fx->Burst({r->x + r->width / 2, r->y + r->height / 2}, UiTheme::Accent, UiTheme::Text, r->height * 1.5f);
}

void GameOverUIManager::UIShow() {
    SetShown(ShareBtnAndroid, true);
    SetShown(ShareBtniOS, false);
    const bool adsStarted = Plus::BAD::BADs && Plus::BAD::BADs->isStart;
    SetShown(RewardButton, adsStarted && Plus::RAD::RADs && Plus::RAD::RADs->readyToShow());
    GameTime = GameTime + 1;
    Services::Store().SetInt("GameTime", GameTime);
    SetShown(UI, true);
    if (!newBest_) return;
    // The record's moment: the score counts up, sparks fly from the badge.
    celebrateLeft_ = celebrationTime;
    ShowScore(0);
    BurstAtBadge();
}

void GameOverUIManager::BurstAtBadge() {
    badgeBurstOwed_ = false;
    ScreenFx* fx = ScreenFx::instance;
    if (const std::optional<FloatRect> r = NewBestBadge ? UiLayout::ScreenRect(*NewBestBadge) : std::nullopt;
        fx && r)
        fx->Burst({r->x + r->width / 2, r->y + r->height / 2}, UiTheme::Accent, UiTheme::Text, r->width * 0.75f);
}

void GameOverUIManager::UIHide() {
    SetShown(UI, false);
    celebrateLeft_ = 0;
    badgeBurstOwed_ = false;
    ShowScore(score_);
    SetNewBest(false);  // the next game over says again whether it beat the best
}

void GameOverUIManager::ShowRewardVideo() {
    // The rewarded-video controller credits 20 diamonds through the HUD once the video has been watched.
    if (ScreenFx* fx = ScreenFx::instance; fx && RewardButton) fx->NoteRewardSource(*RewardButton);
    if (Plus::RAD::RADs) Plus::RAD::RADs->PlayMode1Video();
    SetShown(RewardButton, false);
}

void GameOverUIManager::Repaly() {
    UIHide();
    if (GameManager::instance) GameManager::instance->ReStartGame();
}

void GameOverUIManager::More() {
    if (makerPage.empty()) {
        Log::Warn("no web link set for the maker's page");
        return;
    }
    Services::Links().OpenURL(makerPage);
}

}  // namespace Ostrelle::Tarvix

