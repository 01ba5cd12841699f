/*
 * Keeps one program-wide queue of tasks and works through it from the front, handing each task the
 * time that is left of the budget.
 */
#include "common/SlicedWork.h"

#include <deque>

namespace Ostrelle::Common::SlicedWork {

namespace {
std::deque<Task>& Tasks() {
    static std::deque<Task> tasks;
    return tasks;
}
}  // namespace

void Add(Task task) { Tasks().push_back(std::move(task)); }

void Run(std::chrono::steady_clock::duration budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + budget;
    auto& tasks = Tasks();
    while (!tasks.empty()) {
        const Clock::time_point now = Clock::now();
        if (now >= until) return;
        // Taken out while it runs, so a task may add others.
        Task task = std::move(tasks.front());
        tasks.pop_front();
        if (!task(until - now)) {
            // Unfinished work returns to the front, so it resumes before later tasks, even those
            // it added itself.
            tasks.push_front(std::move(task));
            return;
        }
    }
}

bool Pending() { return !Tasks().empty(); }

}  // namespace Ostrelle::Common::SlicedWork
