/*
 * Checks how Utils reads and writes the coin and best-score records through the key-value store
 * registered in Services. A table lists the stored values before an action, the action, the exact
 * store calls it may cause and the values read afterwards. Each row gets a fresh store, so no row
 * depends on the one before it.
 */
#include "flow/Utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Services.h"
#include "flow/Constants.h"

using Ostrelle::Common::MemoryKeyValueStore;
using Ostrelle::Common::Services;
using Ostrelle::Tarvix::Constants;
using Ostrelle::Tarvix::Utils;

namespace {

// Keeps the order of writes and flushes, so a flush before its write would show.
class OrderedStore : public MemoryKeyValueStore {
public:
    // The base class still does the storing, so later reads see real values, and the call is
    // logged beside it.
    void SetInt(const std::string& key, int v) override {
        MemoryKeyValueStore::SetInt(key, v);
        calls.push_back("set " + key + "=" + std::to_string(v));
    }
    void Flush() override {
        MemoryKeyValueStore::Flush();
        calls.push_back("flush");
    }
    std::vector<std::string> calls;
};

struct Case {
    const char* name;
    // An empty optional leaves the key out altogether, which differs from storing 0 or the
    // default.
    std::optional<int> coins;  // stored before the action; nullopt = fresh install
    std::optional<int> best;
    std::function<void()> action;
    std::vector<std::string> calls;  // what reaches the store, in order
    int coinsAfter;
    int bestAfter;
};

TEST(Utils, RecordsReadDefaultsAndWriteThenFlush) {
    // Missing records read as 0 coins and a best score of 1. A best score is written when it beats
    // the current one, so 1 on a fresh install and 40 against 40 store nothing. Coin changes are
    // written even when they add 0, and the balance is not clamped: 3 - 5 gives -2.
    const Case cases[] = {
        {"fresh install", {}, {}, [] {}, {}, 0, 1},
        {"best 0 on fresh install", {}, {}, [] { Utils::SetBestScore(0); }, {}, 0, 1},
        {"best 1 on fresh install", {}, {}, [] { Utils::SetBestScore(1); }, {}, 0, 1},
        {"best 2 on fresh install",
         {},
         {},
         [] { Utils::SetBestScore(2); },
         {"set BEST_SCORE=2", "flush"},
         0,
         2},
        {"equal best", {}, 40, [] { Utils::SetBestScore(40); }, {}, 0, 40},
        {"lower best", {}, 40, [] { Utils::SetBestScore(39); }, {}, 0, 40},
        {"greater best", {}, 40, [] { Utils::SetBestScore(41); }, {"set BEST_SCORE=41", "flush"}, 0, 41},
        {"add 0 on fresh install", {}, {}, [] { Utils::AddCoins(0); }, {"set COINS=0", "flush"}, 0, 1},
        {"add", 12, {}, [] { Utils::AddCoins(10); }, {"set COINS=22", "flush"}, 22, 1},
        {"cost", 12, {}, [] { Utils::CostCoins(5); }, {"set COINS=7", "flush"}, 7, 1},
        {"cost beyond balance", 3, {}, [] { Utils::CostCoins(5); }, {"set COINS=-2", "flush"}, -2, 1},
        {"negative add", 3, {}, [] { Utils::AddCoins(-4); }, {"set COINS=-1", "flush"}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Services::Reset();
        auto store = std::make_shared<OrderedStore>();
        // The qualified call bypasses the logging override, so seeding the store leaves no entry
        // in calls.
        if (c.coins) store->MemoryKeyValueStore::SetInt("COINS", *c.coins);
        if (c.best) store->MemoryKeyValueStore::SetInt("BEST_SCORE", *c.best);
        Services::Set<Ostrelle::Common::IKeyValueStore>(store);

        c.action();

        // Compares the whole sequence, so a missing flush, an extra one or one placed before its
        // write fails.
        EXPECT_EQ(store->calls, c.calls);
        EXPECT_EQ(Utils::GetCoins(), c.coinsAfter);
        EXPECT_EQ(Utils::GetBestScore(), c.bestAfter);
        // Nothing but the two operations that write may create a key.
        const bool wroteBest = !c.calls.empty() && c.calls[0].rfind("set BEST_SCORE", 0) == 0;
        const bool wroteCoins = !c.calls.empty() && c.calls[0].rfind("set COINS", 0) == 0;
        // Asked after the getters above have run, so a getter that stored its default would be
        // caught here as well.
        EXPECT_EQ(store->HasKey("BEST_SCORE"), c.best.has_value() || wroteBest);
        EXPECT_EQ(store->HasKey("COINS"), c.coins.has_value() || wroteCoins);
    }
    // Drops the last row's store so that it does not stay registered for tests that run later.
    Services::Reset();
}

TEST(Constants, TagsMatchOnlyWithTheExactCase) { EXPECT_NE(Constants::FLOOR_TAG, "floor"); }

}  // namespace
