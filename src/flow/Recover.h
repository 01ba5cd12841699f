// Parks finished grid objects under the pool holder of their kind, routed by the object's name.
#pragma once

#include "common/Component.h"
#include "common/Math.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class Recover : public Common::Component {
public:
    static inline Recover* Instance = nullptr;

    Common::SceneObject* AddBallsPool = nullptr;
    Common::SceneObject* AddDiamondsPool = nullptr;
    Common::SceneObject* BrickPools = nullptr;
    Common::SceneObject* SquarePool = nullptr;
    Common::SceneObject* TrianglePool = nullptr;
    Common::SceneObject* Triangle90Pool = nullptr;
    Common::SceneObject* Triangle180Pool = nullptr;
    Common::SceneObject* Triangle270Pool = nullptr;

    ~Recover() override;
    void Awake() override;
    // Inactive at the world origin under its holder; the caller removes it from the grid objects list.
    void SetInPool(Common::SceneObject* obj);
    // What a broken brick and a collected or fallen pickup do: leave the grid objects list, then park.
    static void TakeOutOfGrid(Common::SceneObject* obj);
};

}  // namespace Ostrelle::Tarvix
