/*
 * Wraps the SQLite C API in owning classes: Database opens and closes a connection, and Statement
 * prepares, binds, steps and finalizes one statement on it. Both turn any result other than
 * success into sqlite::Error. Statement keeps the connection pointer only to fetch the message for
 * its errors. quoted and fileURI build SQL identifiers and URI file names from arbitrary text.
 */
#include "objectstore/sqlite_database.hpp"

#include <limits>

namespace objectstore::sqlite {
namespace {

// The connection's message describes its latest failure; without a connection, only the generic
// text for the code is available.
[[noreturn]] void fail(sqlite3* db, int code) {
    throw Error(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // sqlite3_prepare_v2 takes the length as an int, so longer text is refused before the cast
    // could wrap. Passing the length also lets a string_view without a terminating NUL be
    // compiled.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw Error(SQLITE_TOOBIG, "statement too long");
    // The tail pointer is null, so only the first statement in sql is compiled and any text after
    // it is ignored.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    // The moved-from object keeps a null statement, and finalizing null does nothing, so only one
    // destructor releases the statement.
    other.statement_ = nullptr;
}

void Statement::bindNull(int index) {
    if (int rc = sqlite3_bind_null(statement_, index); rc != SQLITE_OK) fail(db_, rc);
}

void Statement::bindInt64(int index, std::int64_t value) {
    if (int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK) fail(db_, rc);
}

void Statement::bindDouble(int index, double value) {
    if (int rc = sqlite3_bind_double(statement_, index, value); rc != SQLITE_OK) fail(db_, rc);
}

void Statement::bindText(int index, std::string_view value) {
    if (int rc = sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::bindBlob(int index, std::span<const std::uint8_t> value) {
    // An empty blob is still a blob, not NULL.
    const int rc = value.empty() ? sqlite3_bind_zeroblob(statement_, index, 0)
                                 : sqlite3_bind_blob64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_, rc);
}

// Each alternative maps to a storage class; whatever the earlier branches do not match falls to
// the last one and binds as a blob.
void Statement::bindValue(int index, const AttributeValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) bindNull(index);
            else if constexpr (std::is_same_v<T, std::int64_t>) bindInt64(index, v);
            else if constexpr (std::is_same_v<T, double>) bindDouble(index, v);
            else if constexpr (std::is_same_v<T, bool>) bindInt64(index, v ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::string>) bindText(index, v);
            else if constexpr (std::is_same_v<T, Date>) bindDouble(index, v.timeIntervalSinceReferenceDate);
            else bindBlob(index, v);
        },
        value);
}

bool Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail never returns, so every other result code ends here as an Error.
    fail(db_, rc);
}

void Statement::reset() {
    // reset rewinds the statement, and clearing the bindings after it makes parameters left
    // unbound on the next use read as NULL instead of keeping the previous row's values.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const { return sqlite3_column_count(statement_); }
std::string_view Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    // SQLite gives a null name for a column out of range or when memory runs out; that becomes an
    // empty view.
    return name ? std::string_view(name) : std::string_view();
}

int Statement::columnType(int column) const { return sqlite3_column_type(statement_, column); }
std::int64_t Statement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

// Both go through column(), so the pointer and the byte count come from the same value.
std::string_view Statement::columnText(int column) const { return this->column(column).text(); }
std::span<const std::uint8_t> Statement::columnBlob(int column) const { return this->column(column).blob(); }

Database::Database(const std::string& name, int flags, const char* vfs) {
    // sqlite3_open_v2 can hand back a connection even when it fails, so the message is taken from
    // it before it is closed.
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfs);
    if (rc != SQLITE_OK) {
        Error error(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    // Extended codes are on; Error::code masks them back to the primary code.
    sqlite3_extended_result_codes(db_, 1);
}

// close_v2 defers the close until every statement on the connection is finalized.
Database::~Database() { sqlite3_close_v2(db_); }

void Database::execute(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is allocated by SQLite; it is copied into the Error before being freed.
        Error error(rc, message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw error;
    }
}

// Doubling each quote keeps the name a single identifier: a"b becomes "a""b".
std::string quoted(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Example: "/tmp/a b?.db" becomes "file:/tmp/a%20b%3F.db". Encoding '?', '#' and '%' keeps path
// bytes from being read as a query, a fragment or escapes, while '/' stays so the path keeps its
// structure.
std::string fileURI(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace objectstore::sqlite
