// The device's local notifications: shown by the system when their delay has passed, also when the app is
// not running.
#pragma once

#include <string>

#include "common/Log.h"
#include "common/Math.h"

namespace Ostrelle::Common {

struct LocalNotification {
    double delaySeconds = 0;
    std::string title;
    std::string message;
    Rgba smallIconColor;
    std::string smallIcon;  // empty: the scheduler's first (default) icon
};

class LoggedNotificationScheduler;

class INotificationScheduler {
public:
    using Silent = LoggedNotificationScheduler;
    virtual ~INotificationScheduler() = default;
    virtual void SendNotification(const LocalNotification& notification) = 0;
    // Removes every notification of the app that has not been shown yet.
    virtual void CancelAllNotifications() = 0;
};

// Until the platform sets its scheduler, nothing is kept and the calls are only logged.
class LoggedNotificationScheduler final : public INotificationScheduler {
public:
    void SendNotification(const LocalNotification& n) override {
        Log::Debug("reminder in {} s: {} (no scheduler)", n.delaySeconds, n.message);
    }
    void CancelAllNotifications() override { Log::Debug("reminders cancelled (no scheduler)"); }
};

}  // namespace Ostrelle::Common
