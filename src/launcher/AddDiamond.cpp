#include "launcher/AddDiamond.h"

#include "common/Physics2D.h"
#include "flow/Constants.h"
#include "flow/Recover.h"
#include "flow/Utils.h"
#include "screens/GameUIManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void AddDiamond::OnTriggerEnter(Collider2D& other) {
    const std::string& tag = other.Object().tag;
    if (tag == Constants::BALL_TAG) {
        OnCollision.Raise(this);
        Recover::TakeOutOfGrid(&Object());
        Utils::AddCoins(1);
        if (GameUIManager::instance) GameUIManager::instance->SetGameUIDiamonds(Utils::GetCoins());
    }
    if (tag == Constants::FLOOR_TAG) {
        Recover::TakeOutOfGrid(&Object());
    }
}

}  // namespace Ostrelle::Tarvix
