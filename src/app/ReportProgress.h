// The balance report's progress on standard error: on a terminal one bar redrawn in place (games done,
// rate, time left), otherwise a plain line now and then, so a log file reads line by line.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

namespace Ostrelle::Tarvix::BalanceReport {

class Progress {
public:
    using Clock = std::chrono::steady_clock;

    Progress(std::ostream& out, std::size_t total, bool terminal, Clock::time_point start = Clock::now());
    void Update(std::size_t done, Clock::time_point now = Clock::now());
    // The last line, whatever the time since the one before.
    void Finish(Clock::time_point now = Clock::now());

private:
    void Write(double seconds);

    std::ostream& out_;
    std::size_t total_, done_ = 0;
    bool terminal_;
    Clock::time_point start_, shown_;
    bool anyShown_ = false;
    std::size_t shownDone_ = 0;  // done_ as last written
};

}  // namespace Ostrelle::Tarvix::BalanceReport
