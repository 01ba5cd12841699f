/*
 * Works as a one-way chain: Start asks for an asynchronous dependency check, its answer reaches
 * OnDependencies, and only the Available status goes on to InitializeAnalytics. Any other status
 * is logged and the chain ends there, so DataManager's isReady is not raised and its events keep
 * being dropped.
 */
#include "services/AnalyticsBootstrap.h"

#include <memory>

#include "common/DeviceUniqueId.h"
#include "common/Log.h"
#include "common/Services.h"
#include "services/DataManager.h"

namespace Ostrelle::Plus {

using namespace Common;

AnalyticsBootstrap::~AnalyticsBootstrap() {
    // alive_ is still null when the component is destroyed before Start has run.
    if (alive_) alive_->self = nullptr;
}

void AnalyticsBootstrap::Start() {
    alive_ = std::make_shared<Alive>(Alive{this});
    // The callback holds only a weak pointer, so a pending check does not keep Alive in existence
    // after the component has gone.
    std::weak_ptr<Alive> alive = alive_;
    Services::Get<IAnalytics>().CheckAndFixDependenciesAsync([alive](DependencyStatus status) {
        if (auto a = alive.lock(); a && a->self) a->self->OnDependencies(status);
    });
}

void AnalyticsBootstrap::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    if (status == DependencyStatus::Available) {
        InitializeAnalytics();
        return;
    }
    Log::Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
}

void AnalyticsBootstrap::InitializeAnalytics() {
    IAnalytics& analytics = Services::Get<IAnalytics>();
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty(IAnalytics::UserPropertySignUpMethod, "Google");
    analytics.SetUserId(GetDeviceID());
    // Raised last, after collection, user property and user id are set, because DataUpload starts
    // sending as soon as it sees the flag.
    if (DataManager::instance) DataManager::instance->isReady = true;
}

std::string AnalyticsBootstrap::GetDeviceID() {
    IDeviceUniqueId& device = Services::Get<IDeviceUniqueId>();
    std::optional<std::string> id = device.DeviceUniqueIdentifier();
    if (!id) id = device.DeviceUniqueIdentifier();
    return id.value_or("");
}

}  // namespace Ostrelle::Plus
