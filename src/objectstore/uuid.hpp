#pragma once
#include <string>

namespace objectstore {

/// A new random UUID in its canonical upper-case text form.
std::string makeUUIDString();

} // namespace objectstore
