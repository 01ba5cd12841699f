#include "launcher/AddDiamond.h"

#include "common/Physics2D.h"
#include "flow/Constants.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "flow/Utils.h"
#include "screens/GameUIManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void AddDiamond::OnTriggerEnter(Collider2D& other) {
    const std::string& tag = other.Object().tag;
    GameManager* gm = GameManager::instance;
    if (tag == Constants::BALL_TAG) {
        OnCollision.Raise(this);
        if (gm) gm->RemoveFromGrid(&Object());
        if (Recover::Instance) Recover::Instance->SetInPool(&Object());
        Utils::AddCoins(1);
        if (GameUIManager::instance) GameUIManager::instance->SetGameUIDiamonds(Utils::GetCoins());
    }
    if (tag == Constants::FLOOR_TAG) {
        if (gm) gm->RemoveFromGrid(&Object());
        if (Recover::Instance) Recover::Instance->SetInPool(&Object());
    }
}

}  // namespace Ostrelle::Tarvix
