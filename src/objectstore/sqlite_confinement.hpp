#pragma once
// Keeping SQLite inside one directory while it reads a store that came from outside.
//
// A rollback journal decides what SQLite does when it rolls it back: a journal may end with a
// super-journal record (the lock-byte page number, a file name, its length, a checksum and the
// journal magic), and after the rollback SQLite opens the file it names, reads it as a list of
// journals and deletes it. A hostile document could thus have any file the user can write
// deleted, or hang the reader on a named pipe. Two layers stop that:
//   - ConfinedVfs: a SQLite VFS over the default one that lets SQLite name (xFullPathname), open
//     (xOpen), delete (xDelete) or probe (xAccess) only files directly inside one directory; any
//     other path is refused with an error (SQLITE_CANTOPEN, SQLITE_IOERR_DELETE,
//     SQLITE_IOERR_ACCESS), so the read fails instead of touching it, and the first refused path
//     is kept for the message. Files SQLite makes without a name (its temporary files) pass.
//     Loading extensions through it is refused.
//   - clearSuperJournalRecord: zeroes the record in a copied journal before SQLite sees it, so
//     the rollback goes ahead as for an ordinary journal and names no other file.
#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace objectstore::sqlite {

class ConfinedVfs {
public:
    /// Registers a VFS (not the default one) confined to `directory`, which must exist; the
    /// directory is taken in its canonical form, so open files by their canonical paths.
    /// Throws std::filesystem::filesystem_error when the directory cannot be resolved, and
    /// std::runtime_error when SQLite refuses the registration.
    explicit ConfinedVfs(const std::filesystem::path& directory);
    /// Unregisters the VFS: close every connection opened through it first.
    ~ConfinedVfs();
    ConfinedVfs(const ConfinedVfs&) = delete;
    ConfinedVfs& operator=(const ConfinedVfs&) = delete;

    /// The name to pass to sqlite3_open_v2.
    const char* name() const noexcept { return name_.c_str(); }
    /// The canonical directory.
    const std::filesystem::path& directory() const noexcept { return directory_; }
    /// The first path SQLite was refused, if any.
    std::optional<std::string> refusedPath() const;

    /// Whether SQLite may use the path: a full path naming an entry directly inside the directory.
    bool allows(const char* path) const noexcept;

private:
    static ConfinedVfs& of(sqlite3_vfs* vfs) noexcept { return *static_cast<ConfinedVfs*>(vfs->pAppData); }
    void refuse(const char* path) noexcept;

    static int xOpen(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*);
    static int xDelete(sqlite3_vfs*, const char*, int);
    static int xAccess(sqlite3_vfs*, const char*, int, int*);
    static int xFullPathname(sqlite3_vfs*, const char*, int, char*);
    static void* xDlOpen(sqlite3_vfs*, const char*);
    static void xDlError(sqlite3_vfs*, int, char*);
    static void (*xDlSym(sqlite3_vfs*, void*, const char*))(void);
    static void xDlClose(sqlite3_vfs*, void*);
    static int xRandomness(sqlite3_vfs*, int, char*);
    static int xSleep(sqlite3_vfs*, int);
    static int xCurrentTime(sqlite3_vfs*, double*);
    static int xGetLastError(sqlite3_vfs*, int, char*);
    static int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64*);
    static int xSetSystemCall(sqlite3_vfs*, const char*, sqlite3_syscall_ptr);
    static sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs*, const char*);
    static const char* xNextSystemCall(sqlite3_vfs*, const char*);

    sqlite3_vfs* root_;
    std::filesystem::path directory_;
    std::string directoryPrefix_; // the directory and "/"
    std::string name_;
    sqlite3_vfs vfs_{};
    mutable std::mutex mutex_;
    std::optional<std::string> refused_;
};

/// Zeroes the super-journal record at the end of the rollback journal at `journal` (a private
/// copy), leaving every other byte as it is. True when there was one. Throws
/// std::filesystem::filesystem_error when the file cannot be read or written.
bool clearSuperJournalRecord(const std::filesystem::path& journal);

} // namespace objectstore::sqlite
