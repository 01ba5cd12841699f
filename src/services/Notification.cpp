/*
 * Going to the background loads the texts and hands the whole kSchedule table to the scheduler;
 * coming back, or launching, cancels everything pending. Reminders thus reach the player only
 * while the app stays away, and each return clears the way for a fresh set.
 */
#include "services/Notification.h"

#include <string>

#include "common/Log.h"
#include "common/NotificationScheduler.h"
#include "common/Services.h"
#include "services/NotificationConfig.h"

namespace Ostrelle::Plus {

using namespace Common;

namespace {
struct Reminder {
    // Counted from the moment of the pause: 4500 is 75 minutes, 86400 one day and 604800 seven
    // days.
    double delaySeconds;
    // A pointer, not a copy, because the table is set up before Load is called; the text is read
    // only when the reminder is sent.
    const std::string* text;
};

// In the order they are handed to the scheduler: each text twice, once sooner and once later.
const Reminder kSchedule[] = {
    {259200, &NotificationConfig::day3_text}, {604800, &NotificationConfig::day7_text},
    {4500, &NotificationConfig::lift_full},   {86400, &NotificationConfig::next_day_text},
    {150000, &NotificationConfig::day3_text}, {300000, &NotificationConfig::day7_text},
    {40000, &NotificationConfig::lift_full},  {20000, &NotificationConfig::next_day_text},
};
}  // namespace

Notification::~Notification() {
    if (instance == this) instance = nullptr;
}

void Notification::Awake() {
    instance = this;
    CleanNotification();
}

void Notification::OnApplicationPause(bool paused) {
    Log::Info("application paused: {}", paused);
    INotificationScheduler& scheduler = Services::Get<INotificationScheduler>();
    if (!paused) {
        scheduler.CancelAllNotifications();
        return;
    }
    // Must come before the loop, which reads the title and texts from NotificationConfig.
    NotificationConfig::Load();
    for (const Reminder& r : kSchedule)
        scheduler.SendNotification({r.delaySeconds, NotificationConfig::NoticeTitle, *r.text, kAccent, ""});
}

void Notification::CleanNotification() { Services::Get<INotificationScheduler>().CancelAllNotifications(); }

}  // namespace Ostrelle::Plus
