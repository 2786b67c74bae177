/*
 * Replaces a file by writing the bytes to a hidden temporary in the destination's directory,
 * flushing it with fsync, closing it and renaming it over the destination. The temporary is opened
 * and put on the removal list inside one RemovalSignalsBlocked scope, so the file is listed as
 * soon as it is made. Each failure after the file exists unlinks the temporary before throwing
 * through fail. writeAll loops until every byte is written, retrying after EINTR.
 */
#include "cli/atomic_write.hpp"

#include "objectstore/removal_list.hpp"
#include "objectstore/uuid.hpp"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zembrel2zgl {

namespace {

// errno is passed in by the caller, so a later call cannot overwrite it before the error is built.
[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), "cannot write " + what);
}

} // namespace

// A write may take fewer bytes than asked. The written prefix is dropped and the rest is written
// again. For example, 10 bytes with 6 written leaves 4 for the next call.
void writeAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno, what);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void writeAtomically(const std::filesystem::path& destination, std::string_view bytes) {
    const std::string name = destination.filename().string();
    // Hidden, and unique so that two runs writing the same destination never share it.
    const std::filesystem::path temporary =
        destination.parent_path() / ("." + name + "." + objectstore::makeUUIDString() + ".tmp");
    // Listed for removal while it exists, so that an interrupted run leaves nothing beside the
    // destination.
    std::optional<objectstore::RemovalListing> listing;
    int fd = -1;
    {
        const objectstore::RemovalSignalsBlocked blocked;
        // With O_EXCL the open fails if the name already exists, so another file is never opened
        // and reused. The 0666 mode is reduced by the umask.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) fail(errno, name);
        listing.emplace(temporary, objectstore::RemovalListing::Kind::file);
    }
    try {
        writeAll(fd, bytes, name);
        // The data is flushed before the rename, so the name never points at a file whose contents
        // are not yet on disk.
        if (::fsync(fd) != 0) fail(errno, name);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // close can report a write error that surfaced late. errno is saved first because unlink may
    // change it.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, name);
    }
    // The temporary shares the destination's directory, so the rename replaces the destination in
    // one step on one filesystem.
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, name);
    }
}

} // namespace zembrel2zgl
