// The turn cycle: new game, end of volley, grid advance, loss test and game over, score and buying.
#include <algorithm>
#include <limits>
#include <string>

#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/Services.h"
#include "flow/Constants.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "flow/SimpleTween.h"
#include "flow/Utils.h"
#include "launcher/Player.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/LossFlash.h"
#include "screens/Sound.h"
#include "screens/DangerRow.h"
#include "screens/TakeShot.h"
#include "services/BAD.h"
#include "services/DataManager.h"
#include "services/IAD.h"
#include "services/RandomAppsManager.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

// The loss probe from `rise` above the oldest brick (0: where it stands).
bool LossBelowOldest(const GameManager& gm, float rise) {
    SceneObject* oldest = nullptr;
    for (SceneObject* obj : gm.gameObjsList) {
        if (obj->tag != Constants::PICKABLE_TAG) {
            oldest = obj;
            break;
        }
    }
    if (!oldest) return false;
    const Vec3 p = oldest->WorldPosition() + Vec3{0, rise, 0};
    // The balls are all back when a turn judges the grid; leaving their layer out lets the danger warning ask
    // the same mid-volley without walking the balls in flight.
    const std::uint32_t mask = ~(LayerBit(BRICK_LAYER) | LayerBit(PICKUP_LAYER) | LayerBit(BALL_LAYER));
    const RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, {0, -1}, 2.25f * gm.stepX, mask);
    return hit && hit.object->tag == Constants::FLOOR_TAG;
}

void LossFound(GameManager& gm) {
    gm.ballToAddCount = 0;
    if (DangerRow::instance) DangerRow::instance->Clear();
    if (Plus::TakeShot* shot = Plus::TakeShot::Instance())
        shot->StartRoutine(shot->CRCaptureScreenshot(0.01f));
    if (Sound::instance) Sound::instance->PlayOverSound();
    // After the picture's capture has begun: the flash waits for it, so the shared picture is as before.
    if (LossFlash::instance) LossFlash::instance->Lost();
}

void HandOver(GameManager& gm) {
    gm.player->MakeBallsAhead(std::size_t(std::max(0, gm.ballToAddCount)));
    for (int i = 0; i < gm.ballToAddCount; ++i) gm.player->AddBall();
    gm.canBuyBall = true;
    gm.ballToAddCount = 0;
}

Routine LossTestThenHandOver(GameManager& gm, bool save) {
    // A saved grid has already slid; its turn judged it one step higher. Judging it where it stands would
    // lose a game on Continue that the turn before the save let the player play on.
    const bool lost = save ? gm.CheckLoose() : LossBelowOldest(gm, gm.stepX);
    if (lost) LossFound(gm);
    co_await WaitForSeconds{0.5f};
    if (lost) {
        gm.Invoke<&GameManager::GameOver>(&gm, 0.5f);
        co_return;
    }
    HandOver(gm);
    if (save) gm.SaveData();
    gm.player->StartTurn();
}

}  // namespace

void GameManager::ReStartGame() {
    // Diamonds collected in a game given up mid-volley are kept: the saved grid that held them goes now.
    Services::Store().Atomically([] {
        Utils::CommitCoins();
        if (GameDataManager::instance) GameDataManager::instance->ResetGameData();
    });
    nTurn = 1;
    nScore = 0;
    currentMinCellCount = currentMaxCellCount = startMinCellCount;
    StartPlayer();
    StartRoutine(NextTurnCoroutine());
    ballCost = 3;
    if (GameUIManager::instance) GameUIManager::instance->ResetGameUI();
    NewEvent();
}

void GameManager::OnTurnEnded() {
    nTurn = nTurn + 1;
    StartRoutine(NextTurnCoroutine());
    if (Plus::RandomAppsManager::Instance) Plus::RandomAppsManager::Instance->RandomShowCtrl();
}

// The row, the move and the upgrade run at once; the rest is the routine both turn routines share.
Routine GameManager::NextTurnCoroutine() {
    CreateLine();
    MoveGrid();
    UpgradeDifficulty();
    return LossTestThenHandOver(*this, true);
}

Routine GameManager::TurnWithOutNewCoroutine() { return LossTestThenHandOver(*this, false); }

void GameManager::MoveGrid() {
    for (SceneObject* obj : gameObjsList) {
        const Vec3 p = obj->WorldPosition();
        SimpleTween::DOMove(*obj, p, p - Vec3{0, stepX, 0}, 0.5f, 0);
    }
}

bool GameManager::CheckLoose() { return LossBelowOldest(*this, 0); }

void GameManager::GameOver() {
    for (auto it = gameObjsList.rbegin(); it != gameObjsList.rend(); ++it) Recover::Instance->SetInPool(*it);
    gameObjsList.clear();
    const GameDataManager* data = GameDataManager::instance;
    const bool beaten = nScore > Utils::GetBestScore();
    Services::Store().Atomically([&] {
        Utils::CommitCoins();
        Services::Store().SetString(data ? data->dataName : GameDataManager::kDataName, "");
        Utils::SetBestScore(nScore);
    });
    DisplayPlayer(false);
    // The HUD stays under the game-over screen; its best line is current there.
    if (GameUIManager* hud = GameUIManager::instance) hud->SetGameUIBestScore(Utils::GetBestScore());
    if (GameOverUIManager* screen = GameOverUIManager::instance) {
        screen->SetBestScore(Utils::GetBestScore());
        screen->SetCurrentScore(nScore);
        screen->SetNewBest(beaten);
        screen->UIShow();
    }
    if (Plus::RateUsMangaer::instance) Plus::RateUsMangaer::instance->RateUIAutoShow();
    if (Plus::BAD::BADs && Plus::BAD::BADs->isStart && Plus::IAD::IADs) Plus::IAD::IADs->ShowInterstitialAd();
}

void GameManager::AddScore() {
    nScore = nScore + 1;
    if (GameUIManager::instance) GameUIManager::instance->SetGameUICurrentScore(nScore);
}

void GameManager::AddBall() {
    if (Utils::GetCoins() < ballCost) return;
    player->AddBall();
    player->ResetAddBall();
    const int price = ballCost;
    ballCost =
        ballCost > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : 2 * ballCost;
    // The price paid and the ball bought are stored together: a kill in between loses neither.
    Services::Store().Atomically([&] {
        Utils::CostCoins(price);
        SaveData();
    });
    GameUIManager* hud = GameUIManager::instance;
    if (hud) hud->SetGameUIDiamonds(Utils::GetCoins());
    if (hud) hud->ResetCost(ballCost);
}

void GameManager::StartPlayer() {
    player->Object().SetWorldPosition(bottomLimit);
    player->SetUpBalls();
    DisplayPlayer(true);
}

void GameManager::DisplayPlayer(bool isShown) { player->Object().SetActive(isShown); }

void GameManager::NewEvent() {
    // Read from the store, so it may be anything: it stops at the largest int rather than wrapping.
    if (eventTimes < std::numeric_limits<int>::max()) ++eventTimes;
    if (Plus::DataManager::instance)
        Plus::DataManager::instance->DataUpload("Start" + std::to_string(eventTimes));
}

}  // namespace Ostrelle::Tarvix
