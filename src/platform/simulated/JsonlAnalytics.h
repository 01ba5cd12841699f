// The analytics stand-in: every event is one JSON line {"time", "name", "parameter", "value"} appended to
// analytics.jsonl in the data folder and flushed at once. Past maxBytes the file is moved aside to
// analytics.1.jsonl (replacing an older one) and a new file begins; when it cannot be moved, the file starts
// again empty, so the cap holds. A pipe, a device or a folder in its place is refused once and left alone.
// The dependency check reports available on the next tick of the main-loop queue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/Analytics.h"
#include "platform/simulated/MainLoopQueue.h"

namespace Ostrelle::Platform {

class JsonlAnalytics final : public Common::IAnalytics {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    JsonlAnalytics(std::shared_ptr<MainLoopQueue> queue, std::filesystem::path dataDir,
                   std::uintmax_t maxBytes = kMaxBytes);
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(Common::DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view id) override { userId_ = id; }
    // Throws AnalyticsError when the file cannot be written. Dropped while collection is off.
    void LogEvent(std::string_view name, std::string_view parameterName, double value) override;

    std::filesystem::path File() const { return dir_ / "analytics.jsonl"; }
    const std::string& UserId() const { return userId_; }

private:
    void Rotate();
    void Close();

    std::shared_ptr<MainLoopQueue> queue_;
    std::filesystem::path dir_;
    std::uintmax_t maxBytes_;
    int fd_ = -1;
    bool collecting_ = true;
    bool refused_ = false;
    std::string userId_;
    std::string signUpMethod_;
};

}  // namespace Ostrelle::Platform
