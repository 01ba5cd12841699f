// The analytics service: a dependency check whose continuation runs on the main loop, a collection switch,
// user facts and events with one parameter. Calls made before the check has reported available are the
// caller's business (DataManager drops them).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Ostrelle::Common {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

constexpr std::string_view DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// What a failed LogEvent throws.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NoAnalytics;

class IAnalytics {
public:
    using Silent = NoAnalytics;
    // The predefined user property for how the user signed up.
    static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

    virtual ~IAnalytics() = default;
    // Returns at once; done runs later on the main loop, never inside this call.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    // May throw AnalyticsError.
    virtual void LogEvent(std::string_view name, std::string_view parameterName, double value) = 0;
};

// No analytics on this platform: the dependency check never reports, so nothing is ever sent.
class NoAnalytics final : public IAnalytics {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetUserId(std::string_view) override {}
    void LogEvent(std::string_view, std::string_view, double) override {}
};

}  // namespace Ostrelle::Common
