// The game's controller: playfield geometry, rows, the turn cycle, the pools and the saved game.
// [SECTION] index: start-up (GameManager.cpp), rows (GameManagerRows.cpp), turn cycle (GameManagerTurns.cpp),
// pools (GameManagerPools.cpp), saved game (GameManagerSave.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Template.h"
#include "flow/GameState.h"

namespace Ostrelle::Tarvix {

using Common::FloatRect;
using Common::Rgba;
using Common::SceneObject;
using Common::Template;
using Common::Vec3;

// The scene settings (speed, grid size, weights, palette, difficulty schedule) and the state other folders
// read (score, turn, the grid's step and walls, ...) are the fields of GameState.
class GameManager : public Common::Component, public GameState {
public:
    static inline GameManager* instance = nullptr;

    int AllBlockProbability = 0;
    int eventTimes = 0;
    int objCount = 0;
    int currentMinCellCount = 0;
    int currentMaxCellCount = 0;
    float maxSpawnProbability = 0;
    std::vector<Template> brickTemplates;
    Template addBallTemplate;
    Template addCoinTemplate;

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
    // The controller's private state (the pools' stocks, ...), declared in GameManagerInternals.h, which
    // only the controller's own files include: a change to it rebuilds them, not every reader of this header.
    struct Internals;
    struct DropInternals {
        void operator()(Internals* internals) const;
    };
    std::unique_ptr<Internals, DropInternals> internals_;
};

}  // namespace Ostrelle::Tarvix
