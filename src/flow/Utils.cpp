/*
 * Keeps the coin balance and best score in the store, with picked-up coins held in memory until
 * CommitCoins. GetCoins adds both parts, so a commit leaves the visible balance unchanged.
 */
#include "flow/Utils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/Services.h"

namespace Ostrelle::Tarvix {

using Common::Services;

namespace {
// The balance saturates instead of wrapping around.
int Clamped(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int Utils::StoredCoins() { return Services::Store().GetInt(coinsKey, 0); }

// Widened to 64 bits before adding, so the sum cannot overflow before Clamped limits it.
int Utils::GetCoins() { return Clamped(std::int64_t(StoredCoins()) + collected); }

void Utils::AddCoins(int add) {
    Services::Store().SetInt(coinsKey, Clamped(std::int64_t(StoredCoins()) + add));
    Services::Store().Flush();
}

void Utils::CostCoins(int cost) {
    Services::Store().SetInt(coinsKey, Clamped(std::int64_t(StoredCoins()) - cost));
    Services::Store().Flush();
}

void Utils::CollectCoin() {
    if (collected < std::numeric_limits<int>::max()) ++collected;
}

void Utils::CommitCoins() {
    if (collected == 0) return;
    const int add = collected;
    // Zeroed because AddCoins puts the amount into the stored balance; left as it was, GetCoins
    // would count it twice.
    collected = 0;
    AddCoins(add);
}

void Utils::DropCollectedCoins() { collected = 0; }

int Utils::GetBestScore() { return Services::Store().GetInt(bestScoreKey, 1); }

void Utils::SetBestScore(int score) {
    // With the default best of 1, a first score of 1 is not written.
    if (score <= GetBestScore()) return;
    Services::Store().SetInt(bestScoreKey, score);
    Services::Store().Flush();
}

}  // namespace Ostrelle::Tarvix
