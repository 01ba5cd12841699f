#include "flow/Utils.h"

#include "common/Services.h"

namespace Ostrelle::Tarvix {

using Common::Services;

int Utils::GetCoins() { return Services::Store().GetInt(coinsKey, 0); }

void Utils::AddCoins(int add) {
    Services::Store().SetInt(coinsKey, GetCoins() + add);
    Services::Store().Flush();
}

void Utils::CostCoins(int cost) {
    Services::Store().SetInt(coinsKey, GetCoins() - cost);
    Services::Store().Flush();
}

int Utils::GetBestScore() { return Services::Store().GetInt(bestScoreKey, 1); }

void Utils::SetBestScore(int score) {
    if (score <= GetBestScore()) return;
    Services::Store().SetInt(bestScoreKey, score);
    Services::Store().Flush();
}

}  // namespace Ostrelle::Tarvix
