/*
 * Turns a ball's touch on a diamond into a higher balance, effects and a refreshed counter; a
 * diamond that reaches the floor leaves the grid uncounted.
 */
#include "launcher/AddDiamond.h"

#include <cmath>

#include "common/Physics2D.h"
#include "flow/Constants.h"
#include "flow/Recover.h"
#include "flow/Utils.h"
#include "screens/GameUIManager.h"
#include "screens/PlayfieldFx.h"
#include "screens/ScreenFx.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void AddDiamond::OnTriggerEnter(Collider2D& other) {
    const std::string& tag = other.Object().tag;
    if (tag == Constants::BALL_TAG) {
        OnCollision.Raise(this);
        if (PlayfieldFx* fx = PlayfieldFx::instance)
            fx->FloatUp(Object().WorldPosition(), Common::Rgba::Hex(0x38D6FF),
                        std::fabs(Object().WorldScale().x));
        Recover::TakeOutOfGrid(&Object());
        // Held in memory until the next save, so a kill mid-volley brings the diamond back with
        // the old grid instead of paying for it twice.
        Utils::CollectCoin();
        if (ScreenFx* fx = ScreenFx::instance) fx->FlyDiamondsFromWorld(Object().WorldPosition(), 1);
        if (GameUIManager::instance) GameUIManager::instance->SetGameUIDiamonds(Utils::GetCoins());
    }
    if (tag == Constants::FLOOR_TAG) {
        Recover::TakeOutOfGrid(&Object());
    }
}

}  // namespace Ostrelle::Tarvix
