// The saved game: writing the grid into the document after a turn, and rebuilding a game from it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/SavedGrid.h"
#include "flow/Utils.h"
#include "launcher/AddBall.h"
#include "launcher/AddDiamond.h"
#include "launcher/Block.h"
#include "launcher/Player.h"
#include "screens/GameUIManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;
using Fixed = GameDataManager::Fixed;

void GameManager::SaveData() {
    GameDataManager* data = GameDataManager::instance;
    if (!data) {
        Log::Warn("no saved-game holder in the scene; the turn is not saved");
        return;
    }
    for (int i = 0; i < objCount; ++i) data->removeObjElement(i);
    objCount = int(gameObjsList.size());
    for (int i = 0; i < objCount; ++i) {
        SceneObject* o = gameObjsList[std::size_t(i)];
        const Vec3 p = o->WorldPosition();
        if (const Block* b = o->GetComponent<Block>())
            data->createObjElement(i, p.x, p.y, GameDataManager::kBlock, b->Type, b->_count);
        else if (o->GetComponent<Ostrelle::Tarvix::AddBall>())
            data->createObjElement(i, p.x, p.y, GameDataManager::kAddBall, 0, 0);
        else if (o->GetComponent<AddDiamond>())
            data->createObjElement(i, p.x, p.y, GameDataManager::kAddCoin, 0, 0);
    }
    // The balls beyond the first: the restore starts the launcher with one and adds this many.
    playerBallCount = std::max(0, int(player->balls.size()) - 1);

    data->SetFixed(Fixed::GameScore, nScore);
    data->SetFixed(Fixed::GameTurn, nTurn);
    data->SetFixed(Fixed::BallCost, ballCost);
    data->SetFixed(Fixed::ObjCount, objCount);
    data->SetFixed(Fixed::PlayerBallCount, playerBallCount);
    data->SetFixed(Fixed::MinCellCount, currentMinCellCount);
    data->SetFixed(Fixed::MaxCellCount, currentMaxCellCount);
    // The diamonds collected since the last save left the grid with this one: both are stored or neither.
    Services::Store().Atomically([this, data] {
        Utils::CommitCoins();
        data->Store();
        GameDataManager::StoreGridStep(stepX);
    });
}

void GameManager::ResetGameFromData() {
    GameDataManager* data = GameDataManager::instance;
    std::string reason = "no saved-game holder in the scene";
    // The resume check has judged the document already; this only keeps a bad one from reaching the pools.
    if (!data ||
        !data->IsValidSave(&reason, int(brickTemplates.size()), (numberOfRow + 1) * numberOfColumn)) {
        Log::Warn("saved game not resumed: {}; starting a new game", reason);
        ReStartGame();
        return;
    }

    nScore = data->ReadFixed(Fixed::GameScore);
    nTurn = data->ReadFixed(Fixed::GameTurn);
    ballCost = data->ReadFixed(Fixed::BallCost);
    objCount = data->ReadFixed(Fixed::ObjCount);
    playerBallCount = data->ReadFixed(Fixed::PlayerBallCount);
    currentMinCellCount = data->ReadFixed(Fixed::MinCellCount);
    currentMaxCellCount = data->ReadFixed(Fixed::MaxCellCount);

    StartPlayer();
    for (int i = 0; i < playerBallCount; ++i) {
        player->AddBall();
        player->ResetAddBall();
    }

    // A game saved at another window shape was laid out on another grid: its objects go to the same cells
    // of this one. The step recorded beside the save names that grid; a save from an earlier build is read
    // only when its positions name one grid, and otherwise stays where its text puts it.
    std::vector<Vec3> saved;
    for (int i = 0; i < objCount; ++i) {
        const GameDataManager::ObjElement e = data->FindObjElement(i);
        saved.push_back({GameDataManager::ParseFloat(e.Attribute("Tran_x")).value_or(0),
                         GameDataManager::ParseFloat(e.Attribute("Tran_y")).value_or(0), 0});
    }
    const SavedGrid grid(numberOfColumn, numberOfRow, screenRect.height, screenRect.yMax());
    const std::optional<float> recorded = GameDataManager::StoredGridStep();
    const std::optional<float> savedStep = grid.FindStep(saved, recorded);
    if (!savedStep && !saved.empty())
        Log::Warn(
            "the saved positions name no one grid of this layout; the objects stay where they were saved");
    else if (savedStep && *savedStep != stepX)
        Log::Info("saved on a grid of step {}, resumed on one of step {}", *savedStep, stepX);

    for (int i = 0; i < objCount; ++i) {
        const GameDataManager::ObjElement e = data->FindObjElement(i);
        const std::string type = e.Attribute("obj_type");
        Log::Debug("{}", type);
        SceneObject* obj = nullptr;
        if (type == GameDataManager::kBlock) {
            obj = GetBlockFromPool(GameDataManager::ParseInt(e.Attribute("blockType")).value_or(0));
            Block* b = obj->GetComponent<Block>();
            b->_count = GameDataManager::ParseInt(e.Attribute("blockNum")).value_or(1);
            b->SetColors(cellColors, colorStep);
            b->SetCount(b->_count);
        } else if (type == GameDataManager::kAddBall) {
            obj = GetAddBallFromPool();
        } else if (type == GameDataManager::kAddCoin) {
            obj = GetAddDiamondFromPool();
        }
        if (!obj) continue;
        obj->SetParent(gridContainer);
        const std::optional<GridCell> cell =
            savedStep && *savedStep != stepX ? grid.CellAt(saved[std::size_t(i)], *savedStep) : std::nullopt;
        if (cell)
            obj->SetLocalPosition(GetPositionFromModel(cell->column, cell->row));
        else
            obj->SetWorldPosition(saved[std::size_t(i)]);
        obj->SetLocalScale(Vec3::Scale(obj->LocalScale(), {stepX, stepX, stepX}));
        gameObjsList.push_back(obj);
    }

    StartRoutine(TurnWithOutNewCoroutine());
    if (GameUIManager::instance) GameUIManager::instance->ResetGameUI();
}

}  // namespace Ostrelle::Tarvix
