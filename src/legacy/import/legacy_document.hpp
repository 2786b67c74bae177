#pragma once
// LegacyDocument: one legacy document opened for reading. The user's file is only ever read: it is
// recognised by its first bytes, copied to a scratch file, and the store is opened from that copy,
// so a migration to the current model can only ever rewrite the copy. The copy, its container and
// the document's one Database live exactly as long as the object.
//
// Documents are treated as hostile. The scratch copy and its companions live in a private
// directory made for the document ("ZembrelLegacyImport-XXXXXX" in the temporary directory, mode
// 0700), named "document." + the document's extension as spelled ("zembrel" when it has none),
// the extension shortened by whole characters only when the name with its longest companion
// ("-journal") would not fit the platform's name limit or SQLite's path limit. A copied rollback
// journal loses its super-journal record, and SQLite reaches the files only through a VFS confined
// to the directory it opens them in (objectstore/sqlite_confinement.hpp), so a journal can make
// SQLite delete, open or probe no other file. The directory goes with the document, on every
// failure, and on SIGINT, SIGTERM, SIGHUP, SIGABRT and exit() (objectstore/temporary_directory.hpp).
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/temporary_directory.hpp"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace ZembrelDataModel {
class Database;
}

namespace ZembrelLegacyImport {

/// Why a legacy document could not be opened. Every case names the user's file, never the scratch
/// copy; the description is what the user reads after "Failed on <file name>: ".
class LegacyDocumentError : public std::exception {
public:
    enum class Case { fileNotFound, notAZembrelDocument, storeLoadFailed, noDatabase, migrationFailed };

    static LegacyDocumentError fileNotFound(std::filesystem::path url);
    static LegacyDocumentError notAZembrelDocument(std::filesystem::path url);
    static LegacyDocumentError storeLoadFailed(std::filesystem::path url, std::exception_ptr underlying);
    /// storeLoadFailed with a note after the underlying error's description ("…: <description>;
    /// <note>").
    static LegacyDocumentError storeLoadFailed(std::filesystem::path url, std::exception_ptr underlying,
                                               const std::string& note);
    static LegacyDocumentError noDatabase(std::filesystem::path url);
    /// Not raised by the reader: a failed automatic migration shows while the store loads, as
    /// storeLoadFailed.
    static LegacyDocumentError migrationFailed(std::filesystem::path url, std::exception_ptr underlying);

    Case case_() const noexcept { return case_value_; }
    const std::filesystem::path& url() const noexcept { return url_; }
    /// The error that stopped loading or migrating; null for the other cases.
    const std::exception_ptr& underlying() const noexcept { return underlying_; }

    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }
    friend std::ostream& operator<<(std::ostream& out, const LegacyDocumentError& e) { return out << e.description(); }

private:
    LegacyDocumentError(Case c, std::filesystem::path url, std::exception_ptr underlying, std::string description);

    Case case_value_;
    std::filesystem::path url_;
    std::exception_ptr underlying_;
    std::string description_;
};

class LegacyDocument {
public:
    /// Opens the document at `url`. Throws LegacyDocumentError. A file that is there but cannot be
    /// read (no read permission, a folder on the way without search permission, a directory, an
    /// I/O error) throws std::system_error "cannot read <file name>: <the system's reason>". A store
    /// that fails to load while a write-ahead log lay beside the document says that the log may be
    /// damaged. Nothing made on the way survives a failure.
    explicit LegacyDocument(std::filesystem::path url);
    /// Removes the scratch directory with the copy and its companions, then closes the store.
    ~LegacyDocument();
    LegacyDocument(const LegacyDocument&) = delete;
    LegacyDocument& operator=(const LegacyDocument&) = delete;

    /// The scratch copy (for tests): "document.<extension>" in the document's private directory.
    const std::filesystem::path& scratchStore() const noexcept { return *scratchStore_; }

    /// The user's file, as given.
    const std::filesystem::path& url() const noexcept { return url_; }
    /// The document's root object; it and everything reached from it stay valid while the
    /// document is open.
    ZembrelDataModel::Database& database() const noexcept { return *database_; }

    /// The stored document name without surrounding white space; when that is empty, the file
    /// name without its last extension.
    std::string documentName() const;

private:
    /// The store type recognised from the first bytes, or none (also for a named pipe, a socket or
    /// a device). Throws std::system_error when a regular file or a directory cannot be read.
    static std::optional<std::string> storeType(const std::filesystem::path& url);

    void removeScratchCopy() noexcept;

    std::filesystem::path url_;
    ZembrelDataModel::Database* database_ = nullptr;
    std::unique_ptr<ZembrelDataModel::ZPersistentContainer> container_;
    std::unique_ptr<objectstore::TemporaryDirectory> scratchDirectory_;
    std::optional<std::filesystem::path> scratchStore_;
};

} // namespace ZembrelLegacyImport
