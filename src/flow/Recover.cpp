/*
 * Retires objects from play in two steps, the grid list first and the pool second; a caller that
 * empties the list itself, as the game over does, uses the second alone.
 */
#include "flow/Recover.h"

#include "flow/GameManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

Recover::~Recover() {
    // Another instance may have taken the slot in its Awake, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void Recover::Awake() { Instance = this; }

void Recover::TakeOutOfGrid(SceneObject* obj) {
    if (GameManager::instance) GameManager::instance->RemoveFromGrid(obj);
    if (Instance) Instance->SetInPool(obj);
}

void Recover::SetInPool(SceneObject* obj) {
    const GameManager* gm = GameManager::instance;
    struct Route {
        const char* name;
        SceneObject* holder;
        Vec3 scale;
    };
    const Route routes[] = {
        {"AddBall", AddBallsPool, gm ? gm->addBallTemplate.localScale : Vec3::One()},
        {"AddDiamond", AddDiamondsPool, gm ? gm->addCoinTemplate.localScale : Vec3::One()},
        {"Square", SquarePool, Vec3::One()},
        {"Triangle", TrianglePool, Vec3::One()},
        {"Triangle90", Triangle90Pool, Vec3::One()},
        {"Triangle180", Triangle180Pool, Vec3::One()},
        {"Triangle270", Triangle270Pool, Vec3::One()},
    };
    for (const Route& r : routes) {
        if (obj->name != r.name) continue;
        obj->SetParent(r.holder, true);
        obj->SetLocalScale(r.scale);
        break;
    }
    // Reached with an unmatched name too: such an object keeps its parent and scale but is still
    // switched off and moved.
    obj->SetActive(false);
    obj->SetWorldPosition({0, 0, 0});
}

}  // namespace Ostrelle::Tarvix
