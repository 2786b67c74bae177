/*
 * Builds each ArchiveError case with a fixed English prefix ahead of the caller's detail, so the
 * description alone tells which case stopped the read or write.
 */
#include "objectstore/archive/archive_error.hpp"

namespace objectstore {

ArchiveError ArchiveError::malformed(const std::string& detail) {
    return ArchiveError(Case::malformed, "Archive is malformed: " + detail);
}

// Both names are placed into the message as given, without quoting or escaping.
ArchiveError ArchiveError::classRefused(const std::string& className, const std::string& expected) {
    return ArchiveError(Case::classRefused,
                        "Archived class " + className + " is not allowed here (expected " + expected + ")");
}

ArchiveError ArchiveError::noObject() { return ArchiveError(Case::noObject, "Archive holds no object"); }

ArchiveError ArchiveError::notEncodable(const std::string& detail) {
    return ArchiveError(Case::notEncodable, "Cannot archive value: " + detail);
}

} // namespace objectstore
