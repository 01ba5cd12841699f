#include "screens/GameUIManager.h"

#include <algorithm>
#include <string>

#include "common/Log.h"
#include "common/Time.h"
#include "common/UiButton.h"
#include "flow/GameManager.h"
#include "flow/Utils.h"
#include "screens/ScreenFx.h"
#include "screens/SettingManager.h"
#include "screens/TextKeys.h"
#include "services/RAD.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
void Show(UiText* label, int value) {
    if (label) label->SetText(std::to_string(value));
}
void SetShown(SceneObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
}  // namespace

GameUIManager::~GameUIManager() {
    if (instance == this) instance = nullptr;
}

void GameUIManager::Awake() { instance = this; }

void GameUIManager::SetGameUICurrentScore(int score) {
    if (score <= shownScore_) {
        ShowScoreNow(score);
        return;
    }
    // Each new point restarts the count from what is shown, so a fast volley keeps the label just behind.
    targetScore_ = score;
    tickFrom_ = float(shownScore_);
    tickElapsed_ = 0;
}

void GameUIManager::ShowScoreNow(int score) {
    shownScore_ = targetScore_ = score;
    Show(CurrentScoreTxt, score);
}

void GameUIManager::Update() {
    if (landPop_ > 0 && DiamondsGem) {
        landPop_ = std::max(0.0f, landPop_ - Time::unscaledDeltaTime());
        const float swell = 1 + 0.3f * landPop_ / landPopTime;
        DiamondsGem->SetLocalScale({swell, swell, 1});
    }
    // The launcher and the turn flip the purchase switch; the buy button's look follows it.
    if (const GameManager* gm = GameManager::instance; gm && gm->canBuyBall != shownCanBuy_) {
        shownCanBuy_ = gm->canBuyBall;
        RefreshBuyLook();
    }
    if (shownScore_ >= targetScore_) return;
    tickElapsed_ += Time::deltaTime();
    const float t = scoreTickTime > 0 ? std::min(1.0f, tickElapsed_ / scoreTickTime) : 1.0f;
    const int now = std::max(shownScore_ + 1, int(tickFrom_ + (float(targetScore_) - tickFrom_) * t));
    shownScore_ = std::min(now, targetScore_);
    Show(CurrentScoreTxt, shownScore_);
}

void GameUIManager::SetGameUIBestScore(int score) {
    if (BestScoreTxt) BestScoreTxt->SetFormat(Plus::TextKeys::TxtBestNum, score);
}

void GameUIManager::SetGameUIDiamonds(int diamonds) {
    shownDiamonds_ = diamonds;
    ShowDiamondCount();
    RefreshBuyLook();
}

void GameUIManager::ShowDiamondCount() { Show(DiamondsNum, std::max(0, shownDiamonds_ - diamondsInFlight_)); }

void GameUIManager::DiamondsOnTheWay(int n) {
    diamondsInFlight_ += std::max(0, n);
    ShowDiamondCount();
}

void GameUIManager::DiamondsLanded(int n) {
    diamondsInFlight_ = std::max(0, diamondsInFlight_ - std::max(0, n));
    ShowDiamondCount();
    landPop_ = landPopTime;
}

void GameUIManager::ResetCost(int num) {
    Show(itemDiamondsTxt, num);
    shownCost_ = num;
    RefreshBuyLook();
}

void GameUIManager::RefreshBuyLook() {
    // A purchase the diamonds cannot cover would be refused anyway; the button says so before the tap. While
    // buying is shut (a swipe or a volley) it looks the same, though a tap still reaches AddBall, which
    // refuses it as before.
    auto* button = AddBallBtn ? AddBallBtn->GetComponent<UiButton>() : nullptr;
    if (!button) return;
    button->interactable = shownDiamonds_ >= shownCost_;
    button->looksShut = !shownCanBuy_;
}

void GameUIManager::ResetGameUI() {
    SetGameUIDiamonds(Utils::GetCoins());
    SetGameUIBestScore(Utils::GetBestScore());
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    ShowScoreNow(gm->nScore);
    ResetCost(gm->ballCost);
}

void GameUIManager::FreeDiamonds(int num) {
    Utils::AddCoins(num);
    if (ScreenFx* fx = ScreenFx::instance) fx->FlyRewardDiamonds(num);
    // The stored count, not the old label plus num.
    SetGameUIDiamonds(Utils::GetCoins());
}

void GameUIManager::ShowAddBallBtn() { SetShown(AddBallBtn, true); }
void GameUIManager::HideAddBallBtn() { SetShown(AddBallBtn, false); }
void GameUIManager::ShowFreeDiamondsBtn() { SetShown(FreeDiamondsBtn, true); }
void GameUIManager::HideFreeDiamondsBtn() { SetShown(FreeDiamondsBtn, false); }

void GameUIManager::AddBall() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->canBuyBall) gm->AddBall();
}

void GameUIManager::PlayFreeDiamondsVideo() {
    // The rewarded-video controller credits FreeDiamonds(10) once the video has been watched. The button
    // hides either way and comes back with the next loaded video.
    if (ScreenFx* fx = ScreenFx::instance; fx && FreeDiamondsBtn) fx->NoteRewardSource(*FreeDiamondsBtn);
    if (Plus::RAD::RADs) Plus::RAD::RADs->PlayMode0Video();
    HideFreeDiamondsBtn();
}

void GameUIManager::ShowSettingUI() {
    if (Plus::SettingManager::instance) Plus::SettingManager::instance->SettingUIShow();
}

}  // namespace Ostrelle::Tarvix
