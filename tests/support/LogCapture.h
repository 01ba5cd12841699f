// Collects what the code logs while it is alive, so tests can check the lines a failure writes.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace TestSupport {

// Replaces spdlog's process-wide default logger for its lifetime, so nested captures must end in
// reverse order for the first logger to come back.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // Each line is the level, then the message: a warning "low" reads "warning low".
        sink->set_pattern("%l %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        // A new spdlog logger starts at info; trace lets debug and trace lines through too.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return stream_.str(); }
    bool Contains(const std::string& s) const { return Text().find(s) != std::string::npos; }
    // Matches do not overlap: "aa" counts twice in "aaaa".
    int Count(const std::string& s) const {
        int n = 0;
        const std::string t = Text();
        for (auto p = t.find(s); p != std::string::npos; p = t.find(s, p + s.size())) ++n;
        return n;
    }
    void Clear() { stream_.str(""); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace TestSupport
