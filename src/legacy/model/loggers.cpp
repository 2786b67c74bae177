/*
 * Shares one spdlog logger per label.
 */
#include "legacy/model/loggers.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace ZembrelDataModel {

std::shared_ptr<spdlog::logger> labelledLogger(const std::string& label) {
    static std::mutex mutex;
    // Lookup and creation run under one lock, so concurrent first calls create a single logger.
    std::lock_guard lock(mutex);
    if (auto existing = spdlog::get(label)) return existing;
    return spdlog::stderr_logger_mt(label);
}

} // namespace ZembrelDataModel
