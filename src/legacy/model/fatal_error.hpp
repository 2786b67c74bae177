#pragma once
// Installation faults and programming errors of the legacy model stop the process at once.
#include <string_view>

namespace ZembrelDataModel {

/// Writes "Fatal error: " and the message to standard error and aborts.
[[noreturn]] void fatalError(std::string_view message);

} // namespace ZembrelDataModel
