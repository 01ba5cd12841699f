// The two records that outlive a game: the diamond balance and the best score. Every write is flushed.
#pragma once

#include <string>

namespace Ostrelle::Tarvix {

class Utils {
public:
    static int GetCoins();
    static void AddCoins(int add);
    static void CostCoins(int cost);      // does not check the balance; the buyer does
    static int GetBestScore();            // 1 before any game has raised it
    static void SetBestScore(int score);  // only a strictly greater score is written

private:
    static inline const std::string coinsKey = "COINS";
    static inline const std::string bestScoreKey = "BEST_SCORE";
};

}  // namespace Ostrelle::Tarvix
