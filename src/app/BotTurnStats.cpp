#include "app/BotTurnStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/Constants.h"
#include "flow/GameState.h"
#include "flow/Utils.h"
#include "launcher/Block.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix {

void BotTurnStats::Bought(int cost) {
    spent_ += cost;
    coins_ -= cost;  // the price is a sink, not a negative source
}

void BotTurnStats::TrackCoins() {
    const int now = Utils::GetCoins();
    if (now > coins_) (inVideo_ ? fromVideos_ : fromPickups_) += now - coins_;
    coins_ = now;
}

void BotTurnStats::NewTurn(int game) {
    const GameState& gm = *GameState::instance;
    std::vector<int> numbers;
    bool oldestSeen = false;
    for (const Common::SceneObject* obj : gm.gameObjsList) {
        const Block* block = obj->tag == Constants::PICKABLE_TAG ? nullptr : obj->GetComponent<Block>();
        if (!block) continue;
        numbers.push_back(block->Count());
        if (!oldestSeen) {
            // The first brick in the list is the one the loss test looks under (the oldest).
            oldestSeen = true;
            oldest_.number = block->Count();
            oldest_.column = gm.stepX > 0 ? int(std::lround(obj->LocalPosition().x / gm.stepX)) : 0;
        }
    }
    // The balls of this turn's volley: those in the launcher and the pickups' balls it is still to get.
    oldest_.balls = int(gm.player->balls.size()) + std::max(0, gm.ballToAddCount);
    int median = 0, top = 0;
    if (!numbers.empty()) {
        std::sort(numbers.begin(), numbers.end());
        median = numbers[(numbers.size() - 1) / 2];
        top = numbers.back();
    }
    out_ << "turn game=" << game << " turn=" << gm.nTurn << " score=" << gm.nScore << " balls=" << oldest_.balls
         << " bricks=" << numbers.size() << " median=" << median << " top=" << top << "\n";
}

void BotTurnStats::Tick(int game, bool gameOver) {
    const GameState& gm = *GameState::instance;
    if (turn_ < 0 || gm.nTurn < turn_) {
        // A new game (or the first one seen): its diamonds count from here.
        turn_ = 0;
        coins_ = Utils::GetCoins();
        fromPickups_ = fromVideos_ = spent_ = 0;
        oldest_ = {};
    }
    TrackCoins();
    if (gm.nTurn > turn_ && gm.player) {
        turn_ = gm.nTurn;
        NewTurn(game);
    }
    if (gameOver) {
        out_ << "loss game=" << game << " number=" << oldest_.number << " column=" << oldest_.column
             << " balls=" << oldest_.balls << "\n";
        out_ << "diamonds game=" << game << " gained=" << (fromPickups_ + fromVideos_)
             << " pickups=" << fromPickups_ << " videos=" << fromVideos_ << " spent=" << spent_ << "\n";
        turn_ = -1;
    }
}

}  // namespace Ostrelle::Tarvix
