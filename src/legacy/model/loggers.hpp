#pragma once
// The legacy model logs through labelled loggers ("com.zembrel.model.xqmanagedobject" and the like),
// each created on first use and writing to standard error; a host may add sinks or set levels.
#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace ZembrelDataModel {

/// The logger registered under the label, created (writing to standard error) if there is none yet.
std::shared_ptr<spdlog::logger> labelledLogger(const std::string& label);

} // namespace ZembrelDataModel
