// Taking grid objects from their pools.
#include "flow/GameManager.h"
#include "flow/Recover.h"

#include "common/Assert.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

using namespace Common;

SceneObject* GameManager::TakeFromPool(SceneObject* holder, const Template& tmpl) {
    SceneObject* obj = holder->ChildCount() > 0 ? holder->Child(0) : GetScene().Instantiate(tmpl);
    obj->SetActive(true);
    obj->name = tmpl.name;
    return obj;
}

SceneObject* GameManager::GetBlockFromPool(int i) {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    TARVIX_ASSERT(i >= 0 && std::size_t(i) < brickTemplates.size(), "brick template index out of range");
    TARVIX_ASSERT(std::size_t(i) < Recover::Instance->BrickPools->ChildCount(),
                  "no pool for this brick template");
    return TakeFromPool(Recover::Instance->BrickPools->Child(std::size_t(i)), brickTemplates[std::size_t(i)]);
}

SceneObject* GameManager::GetAddBallFromPool() {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    return TakeFromPool(Recover::Instance->AddBallsPool, addBallTemplate);
}

SceneObject* GameManager::GetAddDiamondFromPool() {
    TARVIX_ASSERT(Recover::Instance, "the pools are not in the scene");
    return TakeFromPool(Recover::Instance->AddDiamondsPool, addCoinTemplate);
}

}  // namespace Ostrelle::Tarvix
