// Starts the analytics service when the game starts: checks its dependencies and, when they are available,
// switches collection on, tells it who the user is and lets DataManager send.
#pragma once

#include <memory>
#include <string>

#include "common/Analytics.h"
#include "common/Component.h"

namespace Ostrelle::Plus {

class AnalyticsBootstrap : public Common::Component {
public:
    Common::DependencyStatus dependencyStatus = Common::DependencyStatus::UnavailableOther;

    ~AnalyticsBootstrap() override;
    void Start() override;

    // The device's unique identifier; a failed read is tried once more and that result stands (empty when
    // it fails again).
    static std::string GetDeviceID();

private:
    void OnDependencies(Common::DependencyStatus status);
    void InitializeAnalytics();
    // Cleared when the component goes, so a late continuation finds nobody to call.
    struct Alive {
        AnalyticsBootstrap* self;
    };
    std::shared_ptr<Alive> alive_;
};

}  // namespace Ostrelle::Plus
