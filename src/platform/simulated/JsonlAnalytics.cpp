/*
 * Appends analytics events as JSON lines through a file descriptor that is opened at the first
 * event and then kept. Before each write the file's size is compared with the cap, and Rotate
 * makes room when it is reached. Two kinds of failure are kept apart: refused_ ends logging for
 * this object's life, while an AnalyticsError leaves the next event free to try again.
 */
#include "platform/simulated/JsonlAnalytics.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "common/BoundedFile.h"
#include "common/Log.h"
#include "common/TomlText.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    // The remainder is the part below one second, which the time_t in the format call cannot
    // carry.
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
    if (name == UserPropertySignUpMethod) signUpMethod_ = value;
}

JsonlAnalytics::~JsonlAnalytics() { Close(); }

void JsonlAnalytics::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void JsonlAnalytics::Rotate() {
    std::error_code ec;
    // An open descriptor follows the renamed file, so it has to be closed; otherwise new events
    // would go on into the older file.
    std::filesystem::rename(File(), dir_ / "analytics.1.jsonl", ec);
    if (!ec) {
        Close();
        return;
    }
    // Whatever is in the way of the older file (a folder of that name, a read-only folder), the cap holds:
    // this file starts again instead.
    Log::Warn("analytics: {} could not be moved aside ({}); it starts again empty",
              TomlText::OneLine(File().string()), ec.message());
    // Here the descriptor stays open, and the event that led to the rotation is written to the
    // emptied file.
    if (::ftruncate(fd_, 0) != 0) {
        Log::Error("analytics: {} cannot be emptied either; no more events are kept this run",
                   TomlText::OneLine(File().string()));
        Close();
        refused_ = true;
    }
}

void JsonlAnalytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    if (!collecting_ || refused_) return;
    // Closing puts fd_ back to -1, so the next event opens the file afresh. The lambda only builds
    // the exception; the caller throws it.
    const auto cannotWrite = [&] {
        Close();
        return AnalyticsError(fmt::format("{} cannot be written", File().string()));
    };
    if (fd_ < 0) {
        std::string why;
        BoundedFile::Status status;
        fd_ = BoundedFile::OpenToAppend(File(), status, why);
        if (status == BoundedFile::Status::NotRegular) {
            // Someone else's pipe, device or folder: leave it alone and say so once.
            const std::string line = TomlText::OneLine(File().string() + ": " + why);
            if (BoundedFile::FirstReport(line))
                Log::Error("analytics: {}; no events are kept this run", line);
            refused_ = true;
            return;
        }
        if (fd_ < 0) throw cannotWrite();
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw cannotWrite();
    // Checked before the write, so the last line may carry the file past the cap: at one byte
    // below it, a whole line still goes in.
    if (std::uintmax_t(st.st_size) >= maxBytes_) {
        Rotate();
        if (refused_) return;
        // The file was moved aside and closed; the second pass opens the new one and writes this
        // same event there.
        if (fd_ < 0) return LogEvent(name, parameterName, value);
    }
    const nlohmann::json line = {{"time", UtcNow()},
                                 {"name", std::string(name)},
                                 {"parameter", std::string(parameterName)},
                                 {"value", value}};
    // Invalid UTF-8 in a name is replaced rather than refused: the line stays valid JSON.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // Written straight to the descriptor, with no buffer in this process to lose; a partial write
    // counts as a failure.
    if (::write(fd_, text.data(), text.size()) != ssize_t(text.size())) throw cannotWrite();
}

}  // namespace Ostrelle::Platform
