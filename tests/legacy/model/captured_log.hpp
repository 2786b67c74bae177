/*
 * Attaches an extra ostream sink to an existing spdlog logger for the capture's lifetime and
 * removes exactly that sink again on destruction.
 */
#pragma once
// Captures what a labelled logger writes while the capture lives, each line "<level> <message>".
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace zgtest {

class CapturedLog {
public:
    explicit CapturedLog(spdlog::logger& logger)
        : logger_(logger), sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%l %v");
        logger_.sinks().push_back(sink_);
    }
    ~CapturedLog() {
        auto& sinks = logger_.sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    std::string text() const { return out_.str(); }

private:
    spdlog::logger& logger_;
    // Declared before sink_, so the stream exists when the sink is constructed with a reference to
    // it.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

} // namespace zgtest
