// The game's controller: playfield geometry, rows, the turn cycle, the pools and the saved game.
// [SECTION] index: start-up (GameManager.cpp), rows (GameManagerRows.cpp), turn cycle (GameManagerTurns.cpp),
// pools (GameManagerPools.cpp), saved game (GameManagerSave.cpp).
#pragma once

#include <string>
#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Physics2D.h"
#include "common/Routine.h"
#include "common/SceneObject.h"
#include "common/Stock.h"
#include "common/Template.h"
#include "flow/GameManagerSettings.h"

namespace Ostrelle::Tarvix {

using Common::FloatRect;
using Common::Rgba;
using Common::SceneObject;
using Common::Template;
using Common::Vec3;

class Player;

// The scene settings (speed, grid size, weights, palette, difficulty schedule) are the fields of
// GameManagerSettings.
class GameManager : public Common::Component, public GameManagerSettings {
public:
    static inline GameManager* instance = nullptr;

    FloatRect screenRect;
    float stepX = 0;
    int AllBlockProbability = 0;
    std::vector<SceneObject*> gameObjsList;
    Vec3 bottomLimit;
    int eventTimes = 0;
    int nTurn = 0;
    int nScore = 0;
    int ballCost = 3;
    int playerBallCount = 1;
    int objCount = 0;
    int currentMinCellCount = 0;
    int currentMaxCellCount = 0;
    bool canBuyBall = false;
    int ballToAddCount = 0;
    float maxSpawnProbability = 0;
    std::vector<Template> brickTemplates;
    Template addBallTemplate;
    Template addCoinTemplate;
    Player* player = nullptr;
    Common::BoxCollider2D* leftWall = nullptr;
    Common::BoxCollider2D* rightWall = nullptr;
    Common::BoxCollider2D* bottomWall = nullptr;
    Common::BoxCollider2D* topWall = nullptr;
    SceneObject* background = nullptr;
    SceneObject* gridContainer = nullptr;

    // Set when the start-up stopped on its length check; the game cannot be played.
    std::string startUpError;

    ~GameManager() override;
    void Awake() override;
    void Start() override;

    // Start-up and geometry.
    void SetUpGrid();
    void SetUpLevelBounds();
    void SetUpPlayer();
    // What the view keeps whole through every resize: the measured rectangle's height between the side
    // walls' outer faces.
    FloatRect ShownRect() const;
    Vec3 GetPositionFromModel(int x, int y) const;
    void ReCall();

    // Rows and difficulty.
    void CreateLine();
    void CreateBrick(int x, int y);
    void CreatePowerUp(int x, int y);
    void UpgradeDifficulty();

    // Pools. The grid's whole worth of each kind is made ahead at start-up, so play never makes one.
    void MakePoolsAhead();
    SceneObject* GetBlockFromPool(int i);
    SceneObject* GetAddBallFromPool();
    SceneObject* GetAddDiamondFromPool();

    // Turn cycle.
    void ReStartGame();
    void OnTurnEnded();
    Common::Routine NextTurnCoroutine();
    Common::Routine TurnWithOutNewCoroutine();
    void MoveGrid();
    bool CheckLoose();
    void GameOver();
    void AddScore();
    void AddBall();
    void StartPlayer();
    void DisplayPlayer(bool isShown);
    void NewEvent();

    // Saved game.
    void SaveData();
    void ResetGameFromData();

    // Removes obj from gameObjsList if it is there.
    void RemoveFromGrid(SceneObject* obj);

private:
    SceneObject* TakeFromPool(SceneObject* holder, const Template& tmpl, Common::Stock* stock);
    // Where an empty pool's "new copy" comes from: one per brick template, then the two pickups.
    std::vector<Common::Stock> stocks_;
    Common::Routine LossTestThenHandOver(bool save);
    // The loss probe from `rise` above the oldest brick (0: where it stands).
    bool LossBelowOldest(float rise);
    void LossFound();
    void HandOver();
};

}  // namespace Ostrelle::Tarvix
