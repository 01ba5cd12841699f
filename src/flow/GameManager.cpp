// Start-up and playfield geometry.
#include "flow/GameManager.h"
#include "flow/GameManagerInternals.h"

#include <algorithm>

#include "common/Assert.h"
#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/Time.h"
#include "flow/CameraTools.h"
#include "flow/Constants.h"
#include "flow/GameDataManager.h"
#include "flow/Utils.h"
#include "launcher/Player.h"
#include "screens/RecallManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void GameManager::DropInternals::operator()(Internals* internals) const { delete internals; }

GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
    if (GameState::instance == this) GameState::instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
    GameState::instance = this;
    Utils::DropCollectedCoins();
}

void GameManager::Start() {
    Time::SetTargetFrameRate(60);
    if (brickProbabilities.size() != brickTemplates.size()) {
        startUpError = "Cell Prefabs and Probabilities don't have the same length !";
        Log::Error("{}", startUpError);
        return;
    }
    eventTimes = Services::Store().GetInt("Start", 0);
    // A screen wider than a phone gets a portrait playfield between bars, with room for the HUD above it;
    // the view then follows the window while the geometry stays as measured here (saved games rely on it).
    screenRect = CameraTools::PortraitPart(CameraTools::GetScreenRect());
    SetUpGrid();
    SetUpLevelBounds();
    CameraTools::Frame(ShownRect());
    SetUpPlayer();
    ReCall();
}

void GameManager::SetUpGrid() {
    stepX = std::min(screenRect.width, screenRect.height) / float(numberOfColumn + 2);
    gameObjsList.clear();
    for (int p : brickProbabilities) AllBlockProbability += p;
    maxSpawnProbability = brickProbability + powerUpProbability + emptyProbabilty;
    MakePoolsAhead();
}

void GameManager::SetUpLevelBounds() {
    const float w = screenRect.width, h = screenRect.height;
    const float s = stepX;
    const float c = s * 0.5f;
    const float H = s * float(numberOfRow + 1);
    const float m = (h - H) * 0.5f;  // h is twice the camera's half-height
    const float B = std::min(w, h) + 0.6f;
    TARVIX_ASSERT(topWall && bottomWall && leftWall && rightWall, "the playfield walls are not wired");
    TARVIX_ASSERT(background && gridContainer, "the background or the grid holder is not wired");

    bottomLimit = {0, screenRect.yMin() + m, 0};

    topWall->Object().SetWorldPosition({0, screenRect.yMax() - m, 0});
    topWall->SetSize({w + 1, 0.1f});

    // The floor's face lies an eighth of a step under the launch point, below a resting ball's collider (a
    // step-sized ball, about 0.09 of a step across its radius) however small the step: a flat shot never
    // touches it before it climbs. It is a band hanging under that face, deeper than a ball travels in
    // a physics step, so a falling ball cannot pass it between two steps.
    const float depth = std::max(s, 2 * speed * Time::fixedDeltaTime());
    bottomWall->Object().SetWorldPosition(bottomLimit - Vec3{0, s * 0.125f, 0});
    bottomWall->SetSize({w + 1, depth});
    bottomWall->offset = {0, -depth * 0.5f};

    background->SetLocalScale({B, H + 0.6f, 0});
    background->SetWorldPosition((topWall->Object().WorldPosition() + bottomWall->Object().WorldPosition()) *
                                 0.5f);

    const float bx = background->LocalScale().x;
    leftWall->SetSize({0.1f, h + 1});
    leftWall->Object().SetWorldPosition({c - bx / 2, 0, 0});
    rightWall->SetSize({0.1f, h + 1});
    rightWall->Object().SetWorldPosition({bx / 2 - c, 0, 0});

    gridContainer->SetWorldPosition({c - bx / 2, screenRect.yMax() - c - m, 0});

    // Cells on the bricks' own, a spare column each side and spare rows above and below: balls cast mostly
    // over the bricks, and a cast meets only the one or two of them in the cells it crosses. The side and
    // top walls (the default layer) go with them, tested only when a ball comes near.
    const Vec3 g = gridContainer->WorldPosition();
    const int rows = numberOfRow + 4;
    GetScene().Physics().SetGrid({g.x - c, g.y + 3 * c - s * float(rows)}, s, numberOfColumn + 2, rows,
                                 LayerBit(BRICK_LAYER) | LayerBit(0));
}

void GameManager::SetUpPlayer() {
    TARVIX_ASSERT(player, "the launcher is not wired");
    SceneObject& p = player->Object();
    p.SetLocalScale(Vec3::Scale(p.LocalScale(), {stepX, stepX, stepX}));
    player->Speed = speed;
    player->SpawnFrequency = spawnFrequency;
    player->BallScale = stepX;
    player->ScreenRect = screenRect;
    player->SetUpTrajectoryDots();
    player->MakeBallsAhead(0);
    player->TurnEnded.Add<&GameManager::OnTurnEnded>(this);
}

FloatRect GameManager::ShownRect() const {
    // Across, the playfield ends at the side walls' outer faces. The background is 0.6 wider than the grid's
    // span whatever the step, so on phones taller than 9:16 the walls stand past the measured rectangle and
    // balls would bounce out of sight; on squatter shapes they stand inside it, and the backdrop, the top
    // wall and the floor would show past them.
    const auto face = [](const Common::BoxCollider2D* wall, float side) {
        return wall->Object().WorldPosition().x + wall->offset.x + side * wall->size.x / 2;
    };
    const float left = face(leftWall, -1);
    const float right = face(rightWall, 1);
    return {left, screenRect.y, right - left, screenRect.height};
}

Vec3 GameManager::GetPositionFromModel(int x, int y) const {
    return {stepX + stepX * float(x), -stepX * float(y), 0};
}

void GameManager::ReCall() {
    GameDataManager* data = GameDataManager::instance;
    const std::string saved =
        Services::Store().GetString(data ? data->dataName : GameDataManager::kDataName, "");
    if (saved.empty()) {
        ReStartGame();
        return;
    }
    // A stored text that cannot be rebuilt counts as no saved game: offering it would lead nowhere.
    std::string reason = "no saved-game holder in the scene";
    if (!data ||
        !data->IsValidSave(&reason, int(brickTemplates.size()), (numberOfRow + 1) * numberOfColumn)) {
        Log::Warn("saved game not offered: {}; starting a new game", reason);
        ReStartGame();
        return;
    }
    if (!RecallManager::instance) {
        Log::Warn("no resume prompt in the scene; starting a new game");
        ReStartGame();
        return;
    }
    RecallManager::instance->UIShow();
}

void GameManager::RemoveFromGrid(SceneObject* obj) {
    auto it = std::find(gameObjsList.begin(), gameObjsList.end(), obj);
    if (it != gameObjsList.end()) gameObjsList.erase(it);
}

}  // namespace Ostrelle::Tarvix
