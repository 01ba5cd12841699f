/*
 * Turns a count of finished games into a rate and an estimate of the time left, and writes them to
 * the given stream. The caller reports counts through Update, which drops those that come too soon
 * after the last write, and ends with Finish. Both go through Write, which records the count it
 * showed so that Finish does not repeat it.
 */
#include "app/ReportProgress.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace Ostrelle::Tarvix::BalanceReport {

namespace {
// A bar redrawn ten times a second looks live; a log gets a line every few seconds.
constexpr double kBarSeconds = 0.1, kLineSeconds = 5;
constexpr int kBarWidth = 30;
}  // namespace

Progress::Progress(std::ostream& out, std::size_t total, bool terminal, Clock::time_point start)
    : out_(out), total_(total), terminal_(terminal), start_(start), shown_(start) {}

void Progress::Update(std::size_t done, Clock::time_point now) {
    done_ = done;
    const double since = std::chrono::duration<double>(now - shown_).count();
    // The first call and the one that reaches the total are written whatever the time.
    if (anyShown_ && since < (terminal_ ? kBarSeconds : kLineSeconds) && done_ < total_) return;
    shown_ = now;
    Write(std::chrono::duration<double>(now - start_).count());
}

void Progress::Finish(Clock::time_point now) {
    if (!anyShown_ || shownDone_ != done_) Write(std::chrono::duration<double>(now - start_).count());
    if (terminal_) out_ << "\n";
    out_.flush();
}

void Progress::Write(double seconds) {
    anyShown_ = true;
    shownDone_ = done_;
    const double rate = seconds > 0 ? double(done_) / seconds : 0;
    std::string left = "time left unknown";
    if (done_ >= total_)
        left = fmt::format("{:.1f} s in all", seconds);
    else if (rate > 0) {
        // done_ is below total_ in this branch, so the unsigned subtraction cannot wrap. 89.2
        // seconds shows as "90 s left", 120 as "2 min left".
        const double s = double(total_ - done_) / rate;
        left = s < 90 ? fmt::format("{:.0f} s left", std::ceil(s)) : fmt::format("{:.0f} min left", s / 60);
    }
    const std::string figures =
        fmt::format("{}/{} games, {:.1f} games/s, {}", done_, total_, rate, left);
    if (terminal_) {
        // 15 games of 60 fill 7 of the 30 places, as the fraction is cut off. An empty run shows a
        // full bar.
        const int filled = total_ ? int(double(kBarWidth) * double(done_) / double(total_)) : kBarWidth;
        // The carriage return goes back over the old bar, and the escape sequence clears what a
        // longer old line leaves behind.
        out_ << fmt::format("\rreport [{}{}] {}\x1b[K", std::string(std::size_t(filled), '#'),
                            std::string(std::size_t(kBarWidth - filled), '.'), figures);
    } else {
        out_ << "report: " << figures << "\n";
    }
    out_.flush();
}

}  // namespace Ostrelle::Tarvix::BalanceReport
