// The reminders: eight local notifications, from 75 minutes to seven days ahead, sent whenever the app goes
// to the background; every pending one is cancelled when it returns and once at launch.
#pragma once

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Plus {

class Notification : public Common::Component {
public:
    static inline Notification* instance = nullptr;

    // The reminders' small-icon accent colour.
    static constexpr Common::Rgba kAccent{1, 0.3f, 0.15f, 1};

    ~Notification() override;
    // Cancels what an earlier run left pending.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void CleanNotification();
};

}  // namespace Ostrelle::Plus
