// Long work spread over frames where there are no threads (the browser build): each task runs for a slice
// of time after a frame until it says it is done, so no frame waits for all of it. The desktop build gives
// such work a thread of its own and never adds tasks here.
#pragma once

#include <chrono>
#include <functional>

namespace Ostrelle::Common::SlicedWork {

// Does up to budget's worth of its work; true once all of it is done (it is then dropped).
using Task = std::function<bool(std::chrono::steady_clock::duration budget)>;

void Add(Task task);
// After a frame: the tasks in the order they came, until the budget is spent.
void Run(std::chrono::steady_clock::duration budget);
bool Pending();

}  // namespace Ostrelle::Common::SlicedWork
