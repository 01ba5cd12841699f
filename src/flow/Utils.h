// The two records that outlive a game: the diamond balance and the best score. Every write is flushed.
//
// Diamonds picked up in play are collected first: they count in the balance at once, and are stored with the
// next save of the game (CommitCoins inside the store's unit), so the balance and the saved grid always agree
// about a diamond, whenever the process dies.
#pragma once

#include <string>

namespace Ostrelle::Tarvix {

class Utils {
public:
    // The stored balance plus the diamonds collected since the last commit.
    static int GetCoins();
    static void AddCoins(int add);
    static void CostCoins(int cost);      // does not check the balance; the buyer does
    static int GetBestScore();            // 1 before any game has raised it
    static void SetBestScore(int score);  // only a strictly greater score is written

    // A diamond picked up in play: counted at once, stored by the next CommitCoins.
    static void CollectCoin();
    // Stores the collected diamonds; called in the same store unit as the save that removes them from the
    // grid.
    static void CommitCoins();
    // A new scene: diamonds collected and never saved are still in the saved grid, to be collected again.
    static void DropCollectedCoins();

private:
    static int StoredCoins();
    static inline const std::string coinsKey = "COINS";
    static inline const std::string bestScoreKey = "BEST_SCORE";
    static inline int collected = 0;
};

}  // namespace Ostrelle::Tarvix
