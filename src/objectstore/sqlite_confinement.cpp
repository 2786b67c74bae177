/*
 * Keeps SQLite inside one directory by registering a VFS that forwards each call to the default
 * VFS once the path involved has been checked, and removes the super-journal record from a copied
 * rollback journal. The constructor builds and registers the method table and stores this object
 * in pAppData, so each static callback finds its instance through of(). The callbacks that name,
 * open, delete or probe files refuse any path that allows() rejects, and record the first one
 * under the mutex for refusedPath(). clearSuperJournalRecord works on its own, through a small
 * descriptor wrapper that reads the journal's tail and overwrites the record with zeros.
 */
#include "objectstore/sqlite_confinement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace objectstore::sqlite {

namespace fs = std::filesystem;

// The default VFS at construction time becomes root_; every call that passes the checks is
// forwarded to it.
ConfinedVfs::ConfinedVfs(const fs::path& directory) : root_(sqlite3_vfs_find(nullptr)) {
    if (!root_) throw std::runtime_error("SQLite has no default VFS");
    directory_ = fs::canonical(directory);
    directoryPrefix_ = directory_.string();
    // The trailing slash keeps siblings out: with directory /data/store, the path /data/store2/db
    // does not start with "/data/store/".
    if (directoryPrefix_.empty() || directoryPrefix_.back() != '/') directoryPrefix_ += '/';
    // A process-wide counter gives each instance its own registered name, since SQLite finds a VFS
    // by name; it is atomic so instances built on different threads never share a number.
    static std::atomic<unsigned long long> counter{0};
    name_ = "zg-confined-" + std::to_string(++counter);

    // The table below fills methods up to version 3 only, so a newer default VFS is announced as
    // version 3 and SQLite never reads past the filled fields.
    vfs_.iVersion = std::min(root_->iVersion, 3);
    // Files are opened by the root's xOpen into buffers SQLite sizes from szOsFile, so the size
    // must be the root's.
    vfs_.szOsFile = root_->szOsFile;
    vfs_.mxPathname = root_->mxPathname;
    vfs_.zName = name_.c_str();
    // of() casts this back to the instance inside each static callback.
    vfs_.pAppData = this;
    vfs_.xOpen = &ConfinedVfs::xOpen;
    vfs_.xDelete = &ConfinedVfs::xDelete;
    vfs_.xAccess = &ConfinedVfs::xAccess;
    vfs_.xFullPathname = &ConfinedVfs::xFullPathname;
    vfs_.xDlOpen = &ConfinedVfs::xDlOpen;
    vfs_.xDlError = &ConfinedVfs::xDlError;
    vfs_.xDlSym = &ConfinedVfs::xDlSym;
    vfs_.xDlClose = &ConfinedVfs::xDlClose;
    vfs_.xRandomness = &ConfinedVfs::xRandomness;
    vfs_.xSleep = &ConfinedVfs::xSleep;
    vfs_.xCurrentTime = &ConfinedVfs::xCurrentTime;
    vfs_.xGetLastError = &ConfinedVfs::xGetLastError;
    // These fields are set only for the version they belong to; since iVersion is at most the
    // root's, the root has every method they forward to.
    if (vfs_.iVersion >= 2) vfs_.xCurrentTimeInt64 = &ConfinedVfs::xCurrentTimeInt64;
    if (vfs_.iVersion >= 3) {
        vfs_.xSetSystemCall = &ConfinedVfs::xSetSystemCall;
        vfs_.xGetSystemCall = &ConfinedVfs::xGetSystemCall;
        vfs_.xNextSystemCall = &ConfinedVfs::xNextSystemCall;
    }
    // Registering with 0 does not make it the default, so only connections that name it use it.
    if (const int rc = sqlite3_vfs_register(&vfs_, 0); rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot register a SQLite VFS: ") + sqlite3_errstr(rc));
}

ConfinedVfs::~ConfinedVfs() { sqlite3_vfs_unregister(&vfs_); }

std::optional<std::string> ConfinedVfs::refusedPath() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

// With prefix "/s/": "/s/db" and "/s/db-journal" pass; "/s/", "/s/..", "/s/sub/db", "/t/db" and a
// null path are refused. The comparison is on text only and resolves no links.
bool ConfinedVfs::allows(const char* path) const noexcept {
    if (!path) return false;
    const std::string_view p(path);
    if (!p.starts_with(directoryPrefix_)) return false;
    const std::string_view rest = p.substr(directoryPrefix_.size());
    return !rest.empty() && rest != "." && rest != ".." && rest.find('/') == std::string_view::npos;
}

// Only the first refusal is kept, so the message names the path that made the read fail rather
// than a later one; a null path is kept as an empty string.
void ConfinedVfs::refuse(const char* path) noexcept {
    try {
        std::lock_guard lock(mutex_);
        if (!refused_) refused_ = path ? path : "";
    } catch (...) {
        // Out of memory while noting the path: the refusal itself stands.
    }
}

int ConfinedVfs::xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    ConfinedVfs& self = of(vfs);
    // A file without a name is one of SQLite's own temporary files, made and removed by it.
    if (name && !self.allows(name)) {
        self.refuse(name);
        // Clearing pMethods marks the file as never opened, so SQLite does not call its methods to
        // close it.
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return self.root_->xOpen(self.root_, name, file, flags, outFlags);
}

int ConfinedVfs::xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    ConfinedVfs& self = of(vfs);
    if (!self.allows(name)) {
        self.refuse(name);
        return SQLITE_IOERR_DELETE;
    }
    return self.root_->xDelete(self.root_, name, syncDir);
}

int ConfinedVfs::xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    ConfinedVfs& self = of(vfs);
    if (!self.allows(name)) {
        // Not "absent": SQLite reads an absent super-journal as a committed transaction.
        self.refuse(name);
        *result = 0;
        return SQLITE_IOERR_ACCESS;
    }
    return self.root_->xAccess(self.root_, name, flags, result);
}

int ConfinedVfs::xFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    ConfinedVfs& self = of(vfs);
    // The name is resolved first and the result is checked, so the check runs on the full path the
    // root produced, not on the name SQLite passed in.
    const int rc = self.root_->xFullPathname(self.root_, name, size, out);
    // Masking makes an extended code whose primary part is SQLITE_OK, which the root can return on
    // success, count as success.
    if ((rc & 0xFF) != SQLITE_OK) return rc;
    if (!self.allows(out)) {
        self.refuse(out);
        return SQLITE_CANTOPEN;
    }
    return rc;
}

// Null for every library makes any extension load fail; xDlError then supplies the message.
void* ConfinedVfs::xDlOpen(sqlite3_vfs*, const char*) { return nullptr; }

void ConfinedVfs::xDlError(sqlite3_vfs*, int size, char* out) {
    if (size > 0) sqlite3_snprintf(size, out, "%s", "loading extensions is refused");
}

void (*ConfinedVfs::xDlSym(sqlite3_vfs*, void*, const char*))(void) { return nullptr; }

void ConfinedVfs::xDlClose(sqlite3_vfs*, void*) {}

int ConfinedVfs::xRandomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xRandomness(root, size, out);
}

int ConfinedVfs::xSleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xSleep(root, microseconds);
}

int ConfinedVfs::xCurrentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xCurrentTime(root, now);
}

int ConfinedVfs::xGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* root = of(vfs).root_;
    // A root without xGetLastError reports 0.
    return root->xGetLastError ? root->xGetLastError(root, size, out) : 0;
}

int ConfinedVfs::xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xCurrentTimeInt64(root, now);
}

int ConfinedVfs::xSetSystemCall(sqlite3_vfs*, const char*, sqlite3_syscall_ptr) {
    // The default VFS's system calls are shared by every connection; nobody changes them here.
    return SQLITE_NOTFOUND;
}

sqlite3_syscall_ptr ConfinedVfs::xGetSystemCall(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xGetSystemCall(root, name);
}

const char* ConfinedVfs::xNextSystemCall(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* root = of(vfs).root_;
    return root->xNextSystemCall(root, name);
}

// MARK: - The super-journal record

namespace {

// The rollback journal's magic, which also ends a super-journal record.
constexpr std::array<unsigned char, 8> journalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// Wraps one descriptor of the journal for clearSuperJournalRecord; each failure throws
// filesystem_error carrying the path and errno.
class File {
public:
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, and O_CLOEXEC
    // keeps the descriptor out of child processes.
    File(const fs::path& path, int flags) : path_(path), fd_(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW)) {
        if (fd_ < 0) fail("cannot open the journal");
    }
    ~File() { ::close(fd_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::uint64_t size() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) fail("cannot read the journal");
        // fstat on the open descriptor checks the file actually opened, so a pipe or device is
        // refused before any read.
        if (!S_ISREG(st.st_mode)) throw fs::filesystem_error("the journal is not a regular file", path_,
                                                              std::make_error_code(std::errc::invalid_argument));
        return static_cast<std::uint64_t>(st.st_size);
    }
    void read(void* buffer, std::size_t count, std::uint64_t offset) const {
        // A short read counts as a failure, so a caller always gets the full count.
        if (::pread(fd_, buffer, count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count))
            fail("cannot read the journal");
    }
    void zero(std::uint64_t from, std::uint64_t to) const {
        const std::array<char, 4096> zeros{};
        // pwrite may write fewer bytes than asked, so the loop advances by what was written, at
        // most 4096 bytes per call.
        while (from < to) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, zeros.size()));
            const ssize_t written = ::pwrite(fd_, zeros.data(), n, static_cast<off_t>(from));
            if (written <= 0) fail("cannot write the journal");
            from += static_cast<std::uint64_t>(written);
        }
    }

private:
    [[noreturn]] void fail(const char* what) const {
        // When errno is zero, EIO is reported, so the error code is never success.
        throw fs::filesystem_error(what, path_, std::error_code(errno ? errno : EIO, std::generic_category()));
    }

    fs::path path_;
    int fd_;
};

} // namespace

bool clearSuperJournalRecord(const fs::path& journal) {
    const File file(journal, O_RDWR);
    const std::uint64_t size = file.size();
    // The record ends the file: ... name, u32 name length, u32 checksum (big-endian), magic.
    if (size < 16) return false;
    std::array<unsigned char, 16> tail{};
    // tail[0..3] is the name length, tail[4..7] the checksum and tail[8..15] the magic.
    file.read(tail.data(), tail.size(), size - 16);
    // Without the magic in the last eight bytes the journal ends in no record and is left
    // untouched.
    if (!std::equal(journalMagic.begin(), journalMagic.end(), tail.begin() + 8)) return false;
    const std::uint64_t length = (std::uint64_t{tail[0]} << 24) | (std::uint64_t{tail[1]} << 16) |
                                 (std::uint64_t{tail[2]} << 8) | std::uint64_t{tail[3]};
    // The name, its length, checksum and magic; the page number before them marks the end of the
    // page records and stays.
    const std::uint64_t from = length <= size - 16 ? size - 16 - length : size - 16;
    // Example: size 1000 and name length 20 give from = 1000 − 16 − 20 = 964, so bytes 964 to 999
    // become zero. A length larger than size − 16 clears only the last 16 bytes.
    file.zero(from, size);
    return true;
}

} // namespace objectstore::sqlite
