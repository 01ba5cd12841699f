// What only the controller's own files (GameManager*.cpp) see of it: its private state. A member added or
// changed here rebuilds those files alone, where one in GameManager.h would rebuild every reader of the
// controller.
#pragma once

#include <cstddef>
#include <vector>

#include "common/Stock.h"
#include "flow/GameManager.h"

namespace Ostrelle::Tarvix {

struct GameManager::Internals {
    // Where an empty pool's "new copy" comes from: one per brick template, then the two pickups.
    std::vector<Common::Stock> stocks;

    Common::Stock* StockFor(std::size_t kind) { return kind < stocks.size() ? &stocks[kind] : nullptr; }
};

}  // namespace Ostrelle::Tarvix
