/*
 * Fills and toggles the game-over dialog through pointers that Build sets, skipping those left
 * null. The controller passes the scores and the new-best result before UIShow, which decides what
 * to offer and reveals the dialog last. Repaly goes through UIHide, so the badge is reset before
 * the next game starts.
 */
#include "screens/GameOverUIManager.h"

#include <string>

#include "common/Log.h"
#include "common/Services.h"
#include "flow/GameManager.h"
#include "screens/TextKeys.h"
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
    if (CurrentScoreTxt) CurrentScoreTxt->SetText(std::to_string(score));
}

void GameOverUIManager::SetNewBest(bool beaten) {
    SetShown(NewBestBadge, beaten);
    SetShown(ScoreTitle, !beaten);
}

void GameOverUIManager::UIShow() {
    SetShown(ShareBtnAndroid, true);
    SetShown(ShareBtniOS, false);
    const bool adsStarted = Plus::BAD::BADs && Plus::BAD::BADs->isStart;
    // Readiness is read at this moment, and the null checks come first because either service may
    // not exist.
    SetShown(RewardButton, adsStarted && Plus::RAD::RADs && Plus::RAD::RADs->readyToShow());
    // The count starts at 0 in each run, so the first showing stores 1 over an earlier run's
    // number.
    GameTime = GameTime + 1;
    Services::Store().SetInt("GameTime", GameTime);
    SetShown(UI, true);
}

void GameOverUIManager::UIHide() {
    SetShown(UI, false);
    SetNewBest(false);  // the next game over says again whether it beat the best
}

void GameOverUIManager::ShowRewardVideo() {
    // The rewarded-video controller credits 20 diamonds through the HUD once the video has been watched.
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
