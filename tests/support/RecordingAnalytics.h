// An analytics service for tests: it records what it is told, and the dependency check reports only when the
// test resolves it. LogEvent can be made to fail.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Analytics.h"

namespace Ostrelle::Testing {

class RecordingAnalytics : public Common::IAnalytics {
public:
    struct Event {
        std::string name;
        std::string parameter;
        double value;
    };

    void CheckAndFixDependenciesAsync(std::function<void(Common::DependencyStatus)> done) override {
        ++checks;
        pending = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties.push_back(std::string(name) + "=" + std::string(value));
    }
    void SetUserId(std::string_view id) override { userId = id; }
    void LogEvent(std::string_view name, std::string_view parameter, double value) override {
        if (failing) throw Common::AnalyticsError("the service is down");
        events.push_back({std::string(name), std::string(parameter), value});
    }

    // The check finishes (on the main loop, as the service would deliver it).
    void Resolve(Common::DependencyStatus status) {
        if (auto done = std::move(pending)) done(status);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }

    int checks = 0;
    std::function<void(Common::DependencyStatus)> pending;
    bool collection = false;
    std::vector<std::string> properties;
    std::string userId;
    std::vector<Event> events;
    bool failing = false;
};

}  // namespace Ostrelle::Testing
