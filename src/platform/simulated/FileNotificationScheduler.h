// Local notifications on a desktop: nothing is shown, but what is scheduled is kept in a file of the data
// folder with its due time (seconds since the epoch, UTC), so `tarvix --reminders` can list it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/NotificationScheduler.h"

namespace Ostrelle::Platform {

struct PendingReminder {
    std::int64_t due = 0;  // seconds since the epoch
    std::string title;
    std::string message;
    std::string color;  // "#RRGGBB"
};

class FileNotificationScheduler final : public Common::INotificationScheduler {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch
    static constexpr const char* kFileName = "reminders.tsv";
    // A few reminders of a line each; a larger file is not one the game wrote.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // dataDir empty: nothing is kept (a run without a data folder).
    explicit FileNotificationScheduler(std::string dataDir, Clock now = {});

    void SendNotification(const Common::LocalNotification& notification) override;
    void CancelAllNotifications() override;

    // What the file in dataDir holds, in the order sent; unreadable lines are skipped.
    static std::vector<PendingReminder> Read(const std::string& dataDir);
    // The listing of --reminders, soonest first: one line per reminder with its due time, how far off it
    // is (or that it has been shown), the title and the text.
    static std::string Describe(std::vector<PendingReminder> reminders, std::int64_t now);
    static std::int64_t SystemNow();

private:
    std::string path_;
    Clock now_;
};

}  // namespace Ostrelle::Platform
