#pragma once
// Replacing a file so that a reader, or a failure half way, sees either the old file or the whole
// new one, never a part.
#include <filesystem>
#include <string_view>

namespace zembrel2zgl {

/// Writes `bytes` to a new file beside `destination`, flushes it to disk and renames it into
/// place; the new file has the mode a newly created file gets (0666 less the umask). Throws
/// std::system_error "cannot write <file name>: <the system's reason>", and then removes the
/// temporary file and leaves `destination` as it was. The temporary file is also removed when
/// the process ends on a signal or exit() while it exists (objectstore/removal_list.hpp).
void writeAtomically(const std::filesystem::path& destination, std::string_view bytes);

/// Writes all of `bytes` to the open descriptor. Throws std::system_error "cannot write
/// <what>: <the system's reason>".
void writeAll(int fd, std::string_view bytes, const std::string& what);

} // namespace zembrel2zgl
