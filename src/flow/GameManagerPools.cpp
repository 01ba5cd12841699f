// Taking grid objects from their pools.
#include "flow/GameManager.h"
#include "flow/Recover.h"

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
    return TakeFromPool(Recover::Instance->BrickPools->Child(std::size_t(i)), brickTemplates[std::size_t(i)]);
}

SceneObject* GameManager::GetAddBallFromPool() {
    return TakeFromPool(Recover::Instance->AddBallsPool, addBallTemplate);
}

SceneObject* GameManager::GetAddDiamondFromPool() {
    return TakeFromPool(Recover::Instance->AddDiamondsPool, addCoinTemplate);
}

}  // namespace Ostrelle::Tarvix
