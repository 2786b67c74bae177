#pragma once
// A thin RAII layer over the SQLite C API for the SQLite store (and for tests that write stores
// by hand). Every failure throws sqlite::Error with SQLite's result code and message.
#include "objectstore/values.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace objectstore::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    /// The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB ...).
    int code() const noexcept { return code_ & 0xFF; }

private:
    int code_;
};

/// A column of the statement's current row, found once: its type and value are then read
/// without another lookup of the column. Valid until the statement steps or is reset; for a
/// connection that serves one thread.
class Column {
public:
    explicit Column(sqlite3_value* value) : value_(value) {}
    int type() const { return sqlite3_value_type(value_); }
    std::int64_t int64() const { return sqlite3_value_int64(value_); }
    double real() const { return sqlite3_value_double(value_); }
    std::string_view text() const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
        const int length = sqlite3_value_bytes(value_);
        return text ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view();
    }
    std::span<const std::uint8_t> blob() const {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(value_));
        const int length = sqlite3_value_bytes(value_);
        return data ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(length))
                    : std::span<const std::uint8_t>();
    }

private:
    sqlite3_value* value_;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    // Parameters count from 1. Text and blobs are copied by SQLite.
    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view value);
    void bindBlob(int index, std::span<const std::uint8_t> value);
    /// No value as NULL, Booleans as 0 and 1, dates as seconds since the reference date.
    void bindValue(int index, const AttributeValue& value);

    /// Runs to the next row; false when done.
    bool step();
    void reset();

    // Columns count from 0.
    int columnCount() const;
    std::string_view columnName(int column) const;
    int columnType(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string_view columnText(int column) const;
    std::span<const std::uint8_t> columnBlob(int column) const;
    /// The column, for several reads of it.
    Column column(int column) const { return Column(sqlite3_column_value(statement_, column)); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class Database {
public:
    /// Opens with sqlite3_open_v2; `name` is a path, or a "file:" URI when flags hold SQLITE_OPEN_URI;
    /// `vfs` names the VFS to use (null: the default one).
    Database(const std::string& name, int flags, const char* vfs = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const std::string& sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

/// An identifier as an SQL quoted name.
std::string quoted(std::string_view identifier);

/// A "file:" URI for a path, every byte outside the unreserved set percent-encoded.
std::string fileURI(const std::string& path);

} // namespace objectstore::sqlite
