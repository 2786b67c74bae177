#pragma once
// The platform's named system colours as documents archive them.
#include "objectstore/archive/archive.hpp"

namespace ZembrelDataModel {

/// A colour of the "System" list, with its resolved light-appearance colour (components 0 to 255)
/// for readers that do not know the list.
[[nodiscard]] inline objectstore::ArchivedColor systemColor(const char* name, double red, double green, double blue) {
    return objectstore::ArchivedColor::catalog("System", name,
                                               objectstore::ArchivedColor::sRGB(red / 255, green / 255, blue / 255));
}

} // namespace ZembrelDataModel
