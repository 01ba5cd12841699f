/*
 * Keeps scheduled reminders as tab-separated lines of due time, title, message and colour. Sending
 * appends one line, and cancelling removes the whole file. Read turns the file back into reminders
 * and Describe formats them for people; both are static, so a listing needs no scheduler object.
 * With an empty path, sending only logs and cancelling does nothing.
 */
#include "platform/simulated/FileNotificationScheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "common/BoundedFile.h"
#include "common/Log.h"
#include "common/TomlText.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
// One reminder per line, fields between tabs: texts lose their tabs and line breaks.
std::string Flat(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string Hex(const Rgba& c) {
    // Clamping first keeps each channel to two hex digits: 0.5 gives 127.5, rounds to 128 and
    // prints as 80.
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// Shows the largest units only, cutting off the rest: 93784 s is 1 d 2 h 3 min, its last 4 s
// dropped. Expects no negative span.
std::string Span(std::int64_t seconds) {
    const std::int64_t d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60,
                       s = seconds % 60;
    if (d > 0) return fmt::format("{} d {} h {} min", d, h, m);
    if (h > 0) return fmt::format("{} h {} min", h, m);
    if (m > 0) return fmt::format("{} min {} s", m, s);
    return fmt::format("{} s", s);
}

std::string Utc(std::int64_t t) {
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}
}  // namespace

std::int64_t FileNotificationScheduler::SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

FileNotificationScheduler::FileNotificationScheduler(std::string dataDir, Clock now)
    : path_(dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / kFileName).string()),
      now_(now ? std::move(now) : Clock(&SystemNow)) {}

void FileNotificationScheduler::SendNotification(const LocalNotification& n) {
    // Stored as an absolute time, so the file can be read at any later moment; a delay of 89.5 s
    // counts as 90.
    const std::int64_t due = now_() + std::int64_t(std::llround(n.delaySeconds));
    Log::Debug("reminder due {} UTC: {}", Utc(due), n.message);
    if (path_.empty()) return;
    const std::string line =
        fmt::format("{}\t{}\t{}\t{}\n", due, Flat(n.title), Flat(n.message), Hex(n.smallIconColor));
    std::string why;
    BoundedFile::Status status;
    const int fd = BoundedFile::OpenToAppend(path_, status, why);
    // The line goes out in a single write, and a short count is a failure, as is an error that
    // only close reports.
    bool kept = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    if (fd >= 0 && ::close(fd) != 0) kept = false;
    if (!kept)
        Log::Error("could not keep the reminder in {}",
                   TomlText::OneLine(path_ + (why.empty() ? "" : ": " + why)));
}

void FileNotificationScheduler::CancelAllNotifications() {
    if (path_.empty()) return;
    std::error_code ec;
    // A file that does not exist is no error here, so cancelling with nothing scheduled stays
    // quiet.
    std::filesystem::remove(path_, ec);
    if (ec) Log::Error("could not cancel the reminders in {}: {}", path_, ec.message());
}

std::vector<PendingReminder> FileNotificationScheduler::Read(const std::string& dataDir) {
    std::vector<PendingReminder> all;
    const std::filesystem::path path = std::filesystem::path(dataDir) / kFileName;
    const BoundedFile file = BoundedFile::Read(path, kMaxFileBytes);
    if (file.Refused() && BoundedFile::FirstReport(file.Line(path)))
        Log::Error("{}; no reminders are shown from it", file.Line(path));
    std::istringstream in(file.text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        PendingReminder r;
        std::string due;
        // The colour takes the rest of the line. An empty title or message still passes, since its
        // tab is there, but a line that ends before the colour is skipped.
        if (!std::getline(fields, due, '\t') || !std::getline(fields, r.title, '\t') ||
            !std::getline(fields, r.message, '\t') || !std::getline(fields, r.color))
            continue;
        try {
            std::size_t used = 0;
            // stoll stops at the first character that is no digit: "12x" yields 12 with used at 2,
            // and the size check drops the line. No number, or one out of range, throws and is
            // skipped too.
            r.due = std::stoll(due, &used);
            if (used != due.size()) continue;
        } catch (const std::exception&) {
            continue;
        }
        all.push_back(std::move(r));
    }
    return all;
}

// Takes its own copy, so sorting leaves the caller's order alone; equal due times keep the order
// they were sent in.
std::string FileNotificationScheduler::Describe(std::vector<PendingReminder> reminders, std::int64_t now) {
    // Soonest first, as they will appear.
    std::stable_sort(reminders.begin(), reminders.end(), [](auto& a, auto& b) { return a.due < b.due; });
    std::string text = reminders.empty() ? "no reminders scheduled\n"
                                         : fmt::format("{} reminder(s) scheduled\n", reminders.size());
    for (const PendingReminder& r : reminders) {
        // A reminder due exactly now counts as shown, "0 s ago", so Span gets no negative value
        // from either branch.
        const std::string when =
            r.due > now ? "in " + Span(r.due - now) : "shown " + Span(now - r.due) + " ago";
        text += fmt::format("{} UTC ({})  {}: {}\n", Utc(r.due), when, r.title, r.message);
    }
    return text;
}

}  // namespace Ostrelle::Platform
