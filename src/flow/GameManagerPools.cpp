// Taking grid objects from their pools.
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/GameManagerInternals.h"
#include "flow/Recover.h"

#include <algorithm>

#include "common/Assert.h"
#include "common/Scene.h"
#include "flow/SimpleTween.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

// Reuses the holder's first child if it has one, then turns to the stock, and instantiates only
// when no stock is given. A reused object is still the holder's child on return, so the caller
// must reparent it before the next take, or that take returns the same object.
SceneObject* TakeFromPool(Scene& scene, SceneObject* holder, const Template& tmpl, Stock* stock) {
    SceneObject* obj = holder->ChildCount() > 0 ? holder->Child(0)
                       : stock                  ? stock->Take()
                                                : scene.Instantiate(tmpl);
    obj->SetActive(true);
    obj->name = tmpl.name;
    return obj;
}

}  // namespace

// Filled stocks turn a second call into a no-op. Without a grid holder the stocks stay empty, and
// the getters then instantiate on demand. With the default 8 rows and 7 columns, cells is (8 + 1)
// * 7 = 63 for each kind.
void GameManager::MakePoolsAhead() {
    if (!internals_) internals_.reset(new Internals);
    if (!internals_->stocks.empty() || !gridContainer) return;
    // Every cell the grid (and a saved game) can hold, of each kind: one kind may fill it all.
    const std::size_t cells = std::size_t(std::max(0, (numberOfRow + 1) * numberOfColumn));
    SceneObject* ahead = GetScene().CreateObject("MadeAhead");
    ahead->SetActive(false);
    // The component a grid move runs on comes with the copy rather than with its first move.
    const auto withMoves = [](Template t) {
        // t is a copy, so the scene's own template keeps its build. The old build moves into the
        // capture and runs before the runner is added.
        t.build = [build = std::move(t.build)](SceneObject& root) {
            if (build) build(root);
            root.AddComponent<TweenRunner>();
        };
        return t;
    };
    // This order fixes the stock indices the getters use: with 5 brick templates, bricks take 0 to
    // 4, the extra ball 5 and the coin 6.
    std::vector<const Template*> kinds;
    for (const Template& t : brickTemplates) kinds.push_back(&t);
    kinds.push_back(&addBallTemplate);
    kinds.push_back(&addCoinTemplate);
    std::vector<Stock>& stocks = internals_->stocks;
    stocks.resize(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        stocks[i].SetUp(GetScene(), withMoves(*kinds[i]), ahead);
        stocks[i].Fill(cells);
    }
    gameObjsList.reserve(cells);
    if (GameDataManager* data = GameDataManager::instance) data->MakeRoom(int(cells));
    gridContainer->ReserveChildren(cells);
    if (Recover* r = Recover::Instance) {
        for (SceneObject* holder : {r->AddBallsPool, r->AddDiamondsPool, r->SquarePool, r->TrianglePool,
                                    r->Triangle90Pool, r->Triangle180Pool, r->Triangle270Pool})
            if (holder) holder->ReserveChildren(cells);
    }
    // A frame for each grid move that can run at once, kept by the routine frame cache.
    std::vector<Routine> moves;
    moves.reserve(cells);
    // The vector keeps all these routines alive together, so each needs a frame of its own; made
    // and dropped in turn, they could share one.
    for (std::size_t i = 0; i < cells; ++i)
        moves.push_back(SimpleTween::DOMoveCoroutine(*gridContainer, {}, {}, 0, 0));
}

// i selects the pool holder, the template and the stock alike, so the three must keep one order. A
// resumed game passes its saved blockType here, so reordering the templates changes which brick an
// old save rebuilds.
SceneObject* GameManager::GetBlockFromPool(int i) {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    TARVIX_ASSERT(i >= 0 && std::size_t(i) < brickTemplates.size(), "brick template index out of range");
    TARVIX_ASSERT(std::size_t(i) < Recover::Instance->BrickPools->ChildCount(),
                  "no pool for this brick template");
    const std::size_t k = std::size_t(i);
    return TakeFromPool(GetScene(), Recover::Instance->BrickPools->Child(k), brickTemplates[k],
                        internals_ ? internals_->StockFor(k) : nullptr);
}

SceneObject* GameManager::GetAddBallFromPool() {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    const std::size_t k = brickTemplates.size();
    return TakeFromPool(GetScene(), Recover::Instance->AddBallsPool, addBallTemplate,
                        internals_ ? internals_->StockFor(k) : nullptr);
}

SceneObject* GameManager::GetAddDiamondFromPool() {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    const std::size_t k = brickTemplates.size() + 1;
    return TakeFromPool(GetScene(), Recover::Instance->AddDiamondsPool, addCoinTemplate,
                        internals_ ? internals_->StockFor(k) : nullptr);
}

}  // namespace Ostrelle::Tarvix
