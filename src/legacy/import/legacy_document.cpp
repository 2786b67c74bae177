#include "legacy/import/legacy_document.hpp"

#include "legacy/model/database.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_confinement.hpp"
#include "objectstore/sqlite_store.hpp"
#include "text/text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace ZembrelLegacyImport {

namespace fs = std::filesystem;

namespace {

std::string fileName(const fs::path& url) { return url.filename().string(); }

std::string fileNameWithoutExtension(const fs::path& url) { return url.stem().string(); }

std::string describe(const std::exception_ptr& error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const objectstore::ObjectStoreError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The companions that hold part of the document's state: without its pending log the copy would be
// an older state of the document, without the journal of a transaction cut short a half-written one.
constexpr std::array<const char*, 2> stateCompanions = {"-wal", "-journal"};

fs::path withSuffix(fs::path url, const char* suffix) {
    url += suffix;
    return url;
}

// The scratch copy's name in the document's private directory: "document." and the extension as
// spelled ("zembrel" when there is none), the extension cut by whole characters only where the
// name and its longest companion suffix would not fit the directory's name limit or SQLite's path
// limit.
fs::path scratchLocation(const fs::path& directory, const fs::path& url) {
    std::string extension = url.extension().string(); // with its dot, or empty
    extension = extension.size() > 1 ? extension.substr(1) : "zembrel";
    constexpr std::string_view base = "document";
    constexpr std::size_t longestSuffix = std::string_view("-journal").size();

    const long nameLimit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    std::size_t room = nameLimit > 0 ? static_cast<std::size_t>(nameLimit) : 255;
    const std::size_t pathLimit = objectstore::sqliteMaximumPathLength();
    // SQLite opens the copy by its resolved path, which may be longer than the one given.
    std::error_code ec;
    const fs::path resolved = fs::canonical(directory, ec);
    const std::size_t directoryLength = std::max(directory.string().size(), ec ? 0 : resolved.string().size()) + 1;
    room = std::min(room, pathLimit > directoryLength ? pathLimit - directoryLength : 0);
    room = room > longestSuffix ? room - longestSuffix : 0;
    if (room <= base.size() + 1) return directory / std::string(base.substr(0, std::max<std::size_t>(room, 1)));

    std::string kept;
    for (std::string_view character : zgraph::text::characters(extension)) {
        if (base.size() + 1 + kept.size() + character.size() > room) break;
        kept.append(character);
    }
    return directory / (kept.empty() ? std::string(base) : std::string(base) + "." + kept);
}

// Copies `from` to the new file `to`, readable and writable by us alone; nothing is left at `to`
// when the copy fails.
void copyPrivately(const fs::path& from, const fs::path& to, const std::string& what) {
    std::error_code ec;
    if (!fs::copy_file(from, to, ec)) {
        std::error_code ignored;
        if (ec != std::errc::file_exists) fs::remove(to, ignored);
        throw std::system_error(ec, "cannot copy " + what);
    }
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
}

} // namespace

// MARK: - LegacyDocumentError

LegacyDocumentError::LegacyDocumentError(Case c, fs::path url, std::exception_ptr underlying, std::string description)
    : case_value_(c), url_(std::move(url)), underlying_(std::move(underlying)), description_(std::move(description)) {}

LegacyDocumentError LegacyDocumentError::fileNotFound(fs::path url) {
    std::string text = "No file at " + url.string();
    return {Case::fileNotFound, std::move(url), nullptr, std::move(text)};
}

LegacyDocumentError LegacyDocumentError::notAZembrelDocument(fs::path url) {
    std::string text = fileName(url) + " is not a Zembrel Core Data document";
    return {Case::notAZembrelDocument, std::move(url), nullptr, std::move(text)};
}

LegacyDocumentError LegacyDocumentError::storeLoadFailed(fs::path url, std::exception_ptr underlying) {
    std::string text = "Could not open " + fileName(url) + ": " + describe(underlying);
    return {Case::storeLoadFailed, std::move(url), std::move(underlying), std::move(text)};
}

LegacyDocumentError LegacyDocumentError::storeLoadFailed(fs::path url, std::exception_ptr underlying,
                                                         const std::string& note) {
    std::string text = "Could not open " + fileName(url) + ": " + describe(underlying) + "; " + note;
    return {Case::storeLoadFailed, std::move(url), std::move(underlying), std::move(text)};
}

LegacyDocumentError LegacyDocumentError::noDatabase(fs::path url) {
    std::string text = fileName(url) + " opened but holds no Database record";
    return {Case::noDatabase, std::move(url), nullptr, std::move(text)};
}

LegacyDocumentError LegacyDocumentError::migrationFailed(fs::path url, std::exception_ptr underlying) {
    std::string text = "Could not migrate " + fileName(url) + " to the current model: " + describe(underlying);
    return {Case::migrationFailed, std::move(url), std::move(underlying), std::move(text)};
}

// MARK: - LegacyDocument

std::optional<std::string> LegacyDocument::storeType(const fs::path& url) {
    const auto cannotRead = [&](int error) {
        return std::system_error(error, std::generic_category(), "cannot read " + fileName(url));
    };
    // Non-blocking, so that a named pipe without a writer reads as empty instead of hanging.
    const int fd = ::open(url.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int openError = errno;
        // A regular file or a folder that is there but cannot be opened: say why. Anything else
        // (a socket, a device) is no document.
        struct stat st {};
        if (::stat(url.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) throw cannotRead(openError);
        return std::nullopt;
    }
    std::array<char, 16> bytes{};
    std::size_t count = 0;
    int readError = 0;
    while (count < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + count, bytes.size() - count);
        if (n > 0) {
            count += static_cast<std::size_t>(n);
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else if (errno != EINTR) {
            readError = errno;
            break;
        }
    }
    ::close(fd);
    if (readError != 0) throw cannotRead(readError);

    const auto startsWith = [&](std::string_view magic) {
        return count >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
    };
    if (startsWith("CoreData")) return std::string(objectstore::BinaryStoreType);
    if (startsWith("SQLite format 3")) return std::string(objectstore::SQLiteStoreType);
    return std::nullopt;
}

LegacyDocument::LegacyDocument(fs::path url) : url_(std::move(url)) {
    std::error_code ec;
    const fs::file_status status = fs::status(url_, ec);
    if (status.type() == fs::file_type::not_found) throw LegacyDocumentError::fileNotFound(url_);
    // There, or perhaps there, but out of reach (a folder on the way without search permission).
    if (ec) throw std::system_error(ec, "cannot read " + fileName(url_));

    const std::optional<std::string> type = storeType(url_);
    if (!type) throw LegacyDocumentError::notAZembrelDocument(url_);

    fs::path scratch;
    try {
        scratchDirectory_ = std::make_unique<objectstore::TemporaryDirectory>("ZembrelLegacyImport");
        fs::permissions(scratchDirectory_->path(), fs::perms::owner_all, fs::perm_options::replace);
        scratch = scratchLocation(scratchDirectory_->path(), url_);
        copyPrivately(url_, scratch, "the document");
    } catch (const std::exception&) {
        scratchDirectory_.reset();
        throw LegacyDocumentError::storeLoadFailed(url_, std::current_exception());
    }
    scratchStore_ = scratch;

    // The note on a failed load when a write-ahead log was copied with the document.
    std::optional<std::string> logNote;
    const auto loadFailed = [&](std::exception_ptr error) {
        return logNote ? LegacyDocumentError::storeLoadFailed(url_, std::move(error), *logNote)
                       : LegacyDocumentError::storeLoadFailed(url_, std::move(error));
    };
    try {
        // SQLite looks for the companions beside the file a link points to.
        if (*type == objectstore::SQLiteStoreType) {
            fs::path base = fs::canonical(url_, ec);
            if (ec) base = url_;
            for (const char* suffix : stateCompanions) {
                const fs::path companion = withSuffix(base, suffix);
                if (!fs::is_regular_file(companion, ec)) continue;
                const fs::path copy = withSuffix(scratch, suffix);
                copyPrivately(companion, copy, "its log or journal");
                if (std::string_view(suffix) == "-journal") objectstore::sqlite::clearSuperJournalRecord(copy);
                if (std::string_view(suffix) == "-wal" && fs::file_size(copy, ec) > 0 && !ec)
                    logNote = "its write-ahead log " + fileName(withSuffix(url_, suffix)) + " may be damaged";
            }
        }

        container_ = std::make_unique<ZembrelDataModel::ZPersistentContainer>(fileNameWithoutExtension(url_));
        container_->load(scratch, *type);
        std::exception_ptr loadError;
        container_->loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* error) {
            if (error) loadError = std::make_exception_ptr(*error);
        });
        if (loadError) throw loadFailed(loadError);

        auto& context = container_->viewContext();
        context.setRetainsRegisteredObjects(true);
        const auto found = context.fetch({.entityName = std::string(ZembrelDataModel::Database::entityName),
                                          .fetchLimit = 1});
        if (found.empty()) throw LegacyDocumentError::noDatabase(url_);
        database_ = ZembrelDataModel::entityCast<ZembrelDataModel::Database>(found.front());
    } catch (const LegacyDocumentError&) {
        removeScratchCopy();
        throw;
    } catch (...) {
        // A damaged document may fail anywhere while its objects are read; it fails alone.
        removeScratchCopy();
        throw loadFailed(std::current_exception());
    }
}

LegacyDocument::~LegacyDocument() { removeScratchCopy(); }

void LegacyDocument::removeScratchCopy() noexcept {
    // The directory goes with everything in it: the copy and whatever SQLite left beside it.
    scratchDirectory_.reset();
    scratchStore_.reset();
}

std::string LegacyDocument::documentName() const {
    const std::string stored = database_->docName();
    std::string name(zgraph::text::trimmingWhitespace(stored));
    return name.empty() ? fileNameWithoutExtension(url_) : name;
}

} // namespace ZembrelLegacyImport
