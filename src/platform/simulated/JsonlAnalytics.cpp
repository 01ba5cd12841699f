/*
 * Appends analytics events to a file as JSON lines. LogEvent does the work: it checks the size on
 * disk, lets Rotate move a full file away, opens the stream if it is closed, and writes and
 * flushes one line. The stream stays open between events; a closed stream tells the next event to
 * open the file again.
 */
#include "platform/simulated/JsonlAnalytics.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/Log.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       ms);
}
}  // namespace

JsonlAnalytics::JsonlAnalytics(std::shared_ptr<MainLoopQueue> queue, std::filesystem::path dataDir,
                               std::uintmax_t maxBytes)
    : queue_(std::move(queue)), dir_(std::move(dataDir)), maxBytes_(maxBytes) {}

void JsonlAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    queue_->Post([done = std::move(done)] { done(DependencyStatus::Available); });
}

void JsonlAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    // Other property names are dropped, and this one stays in memory: no event line carries it.
    if (name == UserPropertySignUpMethod) signUpMethod_ = value;
}

void JsonlAnalytics::Rotate() {
    // Closed first, since Windows may refuse to rename an open file. If the rename fails, LogEvent
    // reopens the same file, appends past the limit and tries again at the next event.
    out_.close();
    std::error_code ec;
    std::filesystem::rename(File(), dir_ / "analytics.1.jsonl", ec);
    if (ec) Log::Warn("analytics: {} could not be moved aside: {}", File().string(), ec.message());
}

void JsonlAnalytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    if (!collecting_) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(File(), ec);
    // A file that does not exist yet sets ec and needs no rotation. The check comes before the
    // write, so the last line may carry the file past maxBytes_.
    if (!ec && size >= maxBytes_) Rotate();
    if (!out_.is_open()) out_.open(File(), std::ios::app | std::ios::binary);
    if (!out_) {
        out_.close();
        throw AnalyticsError(fmt::format("{} cannot be written", File().string()));
    }
    const nlohmann::json line = {{"time", UtcNow()},
                                 {"name", std::string(name)},
                                 {"parameter", std::string(parameterName)},
                                 {"value", value}};
    // Invalid UTF-8 in a name is replaced rather than refused: the line stays valid JSON.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) {
        // Closed so that the next event opens the file afresh, which clears the stream's error
        // state.
        out_.close();
        throw AnalyticsError(fmt::format("{} cannot be written", File().string()));
    }
}

}  // namespace Ostrelle::Platform
