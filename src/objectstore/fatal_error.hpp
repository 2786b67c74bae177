#pragma once
// Programming errors stop the process at once: continuing would act on a call the code never meant.
#include <string_view>

namespace objectstore {

/// Writes "Fatal error: " and the message to standard error and aborts.
[[noreturn]] void fatalError(std::string_view message);

} // namespace objectstore
