/*
 * Reads and writes an object store kept in SQLite tables laid out per entity, and copies, replaces
 * and destroys such store files. Both directions derive table and column names from the model
 * through layoutOf and joinLayoutOf. The writer numbers entities with entityNumbers, while the
 * reader takes each entity's number from the file's Z_PRIMARYKEY. Reading goes through reading(),
 * which opens a confined ReadConnection and turns every failure into an ObjectStoreError; Reader
 * then fills StoreContents table by table and turns foreign keys into positions in its object
 * list. Writing replaces the model's tables inside one immediate transaction on a WAL-mode
 * connection.
 */
#include "objectstore/sqlite_store.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_confinement.hpp"
#include "objectstore/sqlite_database.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/uuid.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace objectstore {
namespace {

// Only ASCII letters change, so names compare the same whatever the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Table and column names of one entity. Names are made in declaration order, attributes first;
// a name already taken (case does not count in SQL) gets the smallest number that frees it.
struct EntityLayout {
    std::string table;
    std::vector<std::string> attributeColumns;
    /// For to-one relationships; empty for to-many ones.
    std::vector<std::string> relationshipColumns;
};

EntityLayout layoutOf(const EntityDescription& entity) {
    EntityLayout layout;
    layout.table = "Z" + upper(entity.name());
    // Starting from the bookkeeping names means an attribute named "_pk", whose column would be
    // Z_PK, gets Z_PK1 instead.
    std::set<std::string> taken = {"Z_PK", "Z_ENT", "Z_OPT"};
    auto claim = [&](const std::string& name) {
        const std::string base = "Z" + upper(name);
        std::string candidate = base;
        // For attributes "name" and "Name", the first claims ZNAME; the second finds it taken and
        // gets ZNAME1.
        for (int n = 1; taken.count(candidate); ++n) candidate = base + std::to_string(n);
        taken.insert(candidate);
        return candidate;
    };
    for (const auto& a : entity.attributes()) layout.attributeColumns.push_back(claim(a.name));
    // To-many relationships keep an empty string, so the vector stays indexed by relationship
    // index.
    for (const auto& r : entity.relationships()) layout.relationshipColumns.push_back(r.isToMany() ? "" : claim(r.name));
    return layout;
}

// The entity numbers this layer writes: entities sorted by name ignoring case, from 1, which is
// the framework's numbering for models without sub-entities. Readers never assume it.
std::vector<std::int64_t> entityNumbers(const ManagedObjectModel& model) {
    std::vector<const EntityDescription*> sorted;
    for (const auto& e : model.entities()) sorted.push_back(&e);
    // Sorting by the upper-cased name, then by the name itself, orders names that differ only in
    // case the same way every time: "Alpha", "alpha" and "beta" get 1, 2 and 3.
    std::sort(sorted.begin(), sorted.end(), [](const EntityDescription* a, const EntityDescription* b) {
        return std::pair(upper(a->name()), a->name()) < std::pair(upper(b->name()), b->name());
    });
    std::vector<std::int64_t> numbers(model.entities().size());
    // The result is indexed by each entity's model index, not by its sorted position.
    for (std::size_t i = 0; i < sorted.size(); ++i) numbers[sorted[i]->index()] = static_cast<std::int64_t>(i + 1);
    return numbers;
}

// The join table of a persisted to-many relationship R of entity E (number nE) towards D (nD):
// "Z_<n><REL>" named after the side of the lower entity number, a column of E's keys
// "Z_<nE><INVERSE>" and a column of D's keys "Z_<nD><R>". A relationship without inverse has
// no inverse name; this layer writes "Z_<nE><R>INVERSE" for its E column, and reads whichever
// single other column the table has.
struct JoinLayout {
    std::vector<std::string> tableCandidates;
    std::string sourceColumn;
    std::string destinationColumn;
};

// Example: entity 2 with "tags" towards entity 5, whose inverse is "people", gives destination
// column Z_5TAGS, source column Z_2PEOPLE, and candidates Z_2TAGS then Z_5PEOPLE because 2 < 5.
// Without an inverse, the table is Z_2TAGS and the source column Z_2TAGSINVERSE.
JoinLayout joinLayoutOf(const RelationshipDescription& r, std::int64_t nE, std::int64_t nD) {
    JoinLayout j;
    const std::string own = "Z_" + std::to_string(nE) + upper(r.name);
    j.destinationColumn = "Z_" + std::to_string(nD) + upper(r.name);
    if (!r.inverseRelationship) {
        j.tableCandidates = {own};
        j.sourceColumn = own + "INVERSE";
        return j;
    }
    const std::string other = "Z_" + std::to_string(nD) + upper(r.inverseRelationship->name);
    j.sourceColumn = "Z_" + std::to_string(nE) + upper(r.inverseRelationship->name);
    // When both ends are the same entity, the relationship whose upper-cased name sorts first
    // names the table.
    const bool ownFirst = nE < nD || (nE == nD && upper(r.name) <= upper(r.inverseRelationship->name));
    j.tableCandidates = ownFirst ? std::vector{own, other} : std::vector{other, own};
    return j;
}

const char* sqlType(AttributeType type) {
    switch (type) {
    case AttributeType::integer16AttributeType:
    case AttributeType::integer32AttributeType:
    case AttributeType::integer64AttributeType:
    case AttributeType::booleanAttributeType: return "INTEGER";
    case AttributeType::doubleAttributeType:
    case AttributeType::floatAttributeType: return "FLOAT";
    case AttributeType::stringAttributeType: return "VARCHAR";
    case AttributeType::dateAttributeType: return "TIMESTAMP";
    case AttributeType::binaryDataAttributeType:
    case AttributeType::transformableAttributeType: return "BLOB";
    }
    // A value outside the listed enumerators leaves the switch and maps to BLOB.
    return "BLOB";
}

// Used only to word type mismatches in damage reports.
const char* storageName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a BLOB";
    default: return "NULL";
    }
}

// A real that is a whole number within the 64-bit range, as that integer.
std::optional<std::int64_t> wholeNumber(double d) {
    // 2^63 itself is excluded because it does not fit in int64, and converting a double outside
    // the range is undefined. 3.0 gives 3; 2.5, NaN and infinities give nothing.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// The value of one column for an attribute, or what is wrong with it. Texts and data are kept in
// `arena`.
std::optional<std::string> readAttribute(const sqlite::Column& column, const AttributeDescription& a,
                                         StoredValue& out, ValueArena& arena) {
    const int storage = column.type();
    // out is reset first, so a NULL column leaves it in its default state with no problem, and an
    // early mismatch leaves nothing from a previous row.
    out = StoredValue();
    if (storage == SQLITE_NULL) return std::nullopt;
    auto mismatch = [&](const char* expected) {
        return std::string(storageName(storage)) + " where " + expected + " is expected";
    };
    switch (a.attributeType) {
    case AttributeType::integer16AttributeType:
    case AttributeType::integer32AttributeType:
    case AttributeType::integer64AttributeType:
    case AttributeType::booleanAttributeType: {
        std::optional<std::int64_t> i;
        if (storage == SQLITE_INTEGER) i = column.int64();
        else if (storage == SQLITE_FLOAT) i = wholeNumber(column.real());
        const bool boolean = a.attributeType == AttributeType::booleanAttributeType;
        if (!i) return mismatch(boolean ? "a Boolean" : "an integer");
        // Any nonzero integer reads as true.
        if (boolean) out = StoredValue::boolean(*i != 0);
        else out = StoredValue::integer(*i);
        break;
    }
    case AttributeType::doubleAttributeType:
    case AttributeType::floatAttributeType:
    case AttributeType::dateAttributeType: {
        double d = 0;
        // Integers widen to double for real and date attributes; dates are seconds since the
        // reference date, the form bindValue writes.
        if (storage == SQLITE_INTEGER) d = static_cast<double>(column.int64());
        else if (storage == SQLITE_FLOAT) d = column.real();
        else return mismatch(a.attributeType == AttributeType::dateAttributeType ? "a date" : "a number");
        if (a.attributeType == AttributeType::dateAttributeType) out = StoredValue::date(Date{d});
        else out = StoredValue::real(d);
        break;
    }
    case AttributeType::stringAttributeType:
        if (storage != SQLITE_TEXT) return mismatch("text");
        out = StoredValue::borrowedText(column.text());
        break;
    case AttributeType::binaryDataAttributeType:
    case AttributeType::transformableAttributeType: {
        if (storage != SQLITE_BLOB) return mismatch("data");
        out = StoredValue::borrowedData(column.blob());
        break;
    }
    }
    // Conformance is checked while the value still borrows SQLite's bytes; only a value that
    // passes is copied into the arena.
    auto problem = conformValue(a, out);
    // Until now the bytes were SQLite's, valid until the next step.
    if (!problem && out.kind() == StoredValue::Kind::text) out = StoredValue::borrowedText(arena.keep(out.text()));
    if (!problem && out.kind() == StoredValue::Kind::data) {
        // Data is kept through the arena's text interface, then viewed again as bytes.
        const auto kept = arena.keep({reinterpret_cast<const char*>(out.data().data()), out.data().size()});
        out = StoredValue::borrowedData({reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()});
    }
    return problem;
}

// SQLITE_NOTADB means the file is not a store, and codes that point at inconsistent content mean a
// damaged one; anything else, such as an I/O error, is a failed read.
ObjectStoreError readError(const sqlite::Error& e, const std::filesystem::path& url) {
    switch (e.code()) {
    case SQLITE_NOTADB: return ObjectStoreError::notAStore(url, e.what());
    case SQLITE_CORRUPT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_FORMAT: return ObjectStoreError::damagedStore(url, e.what());
    default: return ObjectStoreError::storeReadFailed(url, e.what());
    }
}

// Opens a store file for reading without ever writing to it or beside it. SQLite reaches the
// file only through a VFS confined to the file's directory (to a private copy's directory when a
// journal or log has to be folded in), and a copied rollback journal loses its super-journal
// record first, so no journal decides what else SQLite opens or deletes. The connection serves one
// reader on one thread, so it goes without SQLite's mutex, which every column read would take.
class ReadConnection {
public:
    void open(const std::filesystem::path& url) {
        std::error_code ec;
        // A journal or log counts only when it is a regular file with content. ec swallows errors,
        // so a file that cannot be examined is treated as absent.
        auto pending = [&](const char* suffix) -> std::optional<std::filesystem::path> {
            std::filesystem::path p = url;
            p += suffix;
            if (std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) > 0 && !ec) return p;
            return std::nullopt;
        };
        const auto wal = pending("-wal");
        const auto journal = pending("-journal");
        // With nothing pending, the store is opened in place through its canonical path, read-only
        // and marked immutable, so SQLite takes no locks and does not look for a hot journal.
        if (!wal && !journal) {
            const auto file = std::filesystem::canonical(url);
            // The VFS is confined to the canonical file's directory, the same form of path the URI
            // carries, so allows() compares matching text.
            vfs_.emplace(file.parent_path());
            db_ = std::make_unique<sqlite::Database>(sqlite::fileURI(file.string()) + "?mode=ro&immutable=1",
                                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                                     vfs_->name());
        } else {
            // SQLite folds journal content in only with write access, so it works on a copy.
            scratch_.emplace("objectstore-read");
            // The copy keeps one base name, so SQLite finds store.sqlite-wal and
            // store.sqlite-journal beside it.
            const auto copy = scratch_->path() / "store.sqlite";
            auto copyTo = [&](const std::filesystem::path& from, const char* suffix) {
                std::filesystem::path to = copy;
                to += suffix;
                std::filesystem::copy_file(from, to, ec);
                if (ec) throw ObjectStoreError::storeReadFailed(url, "cannot copy the store: " + ec.message());
                return to;
            };
            copyTo(url, "");
            if (wal) copyTo(*wal, "-wal");
            // The record is cleared before SQLite opens the copy, so the rollback it performs
            // names no other file.
            if (journal) sqlite::clearSuperJournalRecord(copyTo(*journal, "-journal"));
            vfs_.emplace(scratch_->path());
            // The path is rebuilt from the VFS's canonical directory, so it starts with the prefix
            // allows() checks.
            db_ = std::make_unique<sqlite::Database>((vfs_->directory() / copy.filename()).string(),
                                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs_->name());
        }
        // Defensive mode disables the features that let SQL alter the file's internals, and an
        // untrusted schema limits what the file's views and triggers may call. cell_size_check
        // adds a stricter check of each page's cells as they are read.
        sqlite3_db_config(db_->handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_->handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        db_->execute("PRAGMA cell_size_check=ON");
        // The opening thread is recorded so db() can assert that every later use is on it, as
        // SQLITE_OPEN_NOMUTEX requires.
        opener_ = std::this_thread::get_id();
    }

    sqlite::Database& db() {
        assert(opener_ == std::this_thread::get_id() && "a connection without SQLite's mutex stays on its thread");
        return *db_;
    }
    /// The first path outside its directory that SQLite was refused.
    std::optional<std::string> refusedPath() const { return vfs_ ? vfs_->refusedPath() : std::nullopt; }

private:
    // In this order: the connection closes, then the VFS goes, then the copy.
    std::optional<TemporaryDirectory> scratch_;
    std::optional<sqlite::ConfinedVfs> vfs_;
    std::unique_ptr<sqlite::Database> db_;
    std::thread::id opener_;
};

class Reader {
public:
    // url_ is held by reference, so the path passed in must outlive the Reader.
    Reader(sqlite::Database& db, const ManagedObjectModel& model, const std::filesystem::path& url)
        : db_(db), model_(model), url_(url) {}

    StoreContents read() {
        // The order matters. Z_PRIMARYKEY supplies the numbers and names readEntity checks
        // against. keys_ and base_ are sized before any entity is read. To-one links and join
        // tables are resolved only after every table is read, since they may refer to objects of
        // any entity.
        readTables();
        if (!tables_.count("Z_PRIMARYKEY")) throw ObjectStoreError::notAStore(url_, "it has no Z_PRIMARYKEY table");
        if (!tables_.count("Z_METADATA")) throw ObjectStoreError::notAStore(url_, "it has no Z_METADATA table");
        readPrimaryKeyTable();
        readMetadata();
        keys_.resize(model_.entities().size());
        base_.resize(model_.entities().size());
        reserveForRows();
        for (const auto& entity : model_.entities()) readEntity(entity);
        resolveToOne();
        for (const auto& entity : model_.entities())
            for (const auto& r : entity.relationships())
                if (r.isPersisted && r.isToMany()) readJoinTable(entity, r);
        // Each maximum is the larger of Z_MAX (a negative one counts as 0) and the highest key
        // read: Z_MAX 5 with keys up to 7 gives 7.
        contents_.primaryKeyMaxima.assign(model_.entities().size(), 0);
        for (const auto& entity : model_.entities()) {
            auto& max = contents_.primaryKeyMaxima[entity.index()];
            if (auto it = maxima_.find(entity.name()); it != maxima_.end()) max = std::max<std::int64_t>(it->second, 0);
            if (!keys_[entity.index()].empty()) max = std::max(max, keys_[entity.index()].back());
        }
        return std::move(contents_);
    }

    // Whether the file holds exactly the entity tables, columns and join tables the writer lays
    // out for the model, under the file's own entity numbers; bookkeeping is left out on both
    // sides. Reads the schema and Z_PRIMARYKEY only.
    bool fitsModel() {
        readTables();
        if (!tables_.count("Z_PRIMARYKEY")) throw ObjectStoreError::notAStore(url_, "it has no Z_PRIMARYKEY table");
        if (!tables_.count("Z_METADATA")) throw ObjectStoreError::notAStore(url_, "it has no Z_METADATA table");
        readPrimaryKeyTable();
        std::map<std::string, std::set<std::string>> expected, found;
        for (const auto& entity : model_.entities()) {
            // An entity missing from Z_PRIMARYKEY has no number to name its join tables by, so the
            // file cannot fit.
            if (!numbers_.count(entity.name())) return false;
            const EntityLayout layout = layoutOf(entity);
            auto& columns = expected[layout.table];
            columns.insert(layout.attributeColumns.begin(), layout.attributeColumns.end());
            for (const auto& column : layout.relationshipColumns)
                if (!column.empty()) columns.insert(column);
        }
        for (const auto& entity : model_.entities())
            for (const auto& r : entity.relationships()) {
                if (!r.isPersisted || !r.isToMany()) continue;
                // Every model entity is in numbers_ by now, so both lookups find numbers taken
                // from the file.
                const JoinLayout join = joinLayoutOf(r, numbers_[entity.name()], numbers_[r.destinationEntity->name()]);
                const auto table = std::find_if(join.tableCandidates.begin(), join.tableCandidates.end(),
                                                [&](const std::string& t) { return tables_.count(t) > 0; });
                if (table == join.tableCandidates.end()) return false;
                // Only the candidate present in the file is expected, so a table named after
                // either side fits.
                expected[*table] = {join.sourceColumn, join.destinationColumn};
            }
        // Every entity or join table in the file is collected, including ones the model does not
        // name, so an extra table or column makes the maps differ: an extra ZNICKNAME column in
        // ZPERSON gives false.
        for (const auto& table : tables_) {
            if (!isEntityOrJoinTable(table)) continue;
            auto& columns = found[table];
            for (const auto& column : columnsOf(table))
                if (!isBookkeepingColumn(column)) columns.insert(column);
        }
        return expected == found;
    }

private:
    // Tables of entities ("Z" + name) and join tables ("Z_" + entity number + name); the other
    // "Z_" tables and everything else are bookkeeping or not ours.
    static bool isEntityOrJoinTable(const std::string& name) {
        // Examples: "ZPERSON" and "Z_2TAGS" count; "Z_PRIMARYKEY", "Z_METADATA" and
        // "SQLITE_SEQUENCE" do not.
        if (name.size() < 2 || name[0] != 'Z') return false;
        if (name[1] != '_') return true;
        return name.size() > 2 && name[2] >= '0' && name[2] <= '9';
    }
    // Z_PK, Z_ENT, Z_OPT, order keys (Z_FOK_...) and entity-number columns ("Z" + digits + "_").
    static bool isBookkeepingColumn(const std::string& name) {
        if (name == "Z_PK" || name == "Z_ENT" || name == "Z_OPT" || name.rfind("Z_FOK_", 0) == 0) return true;
        // "Z3_OWNER" counts: after the leading Z the digits stop at index 2, where "_" follows.
        // "ZNAME" does not, since no digit follows the Z.
        std::size_t i = 1;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        return name[0] == 'Z' && i > 1 && i < name.size() && name[i] == '_';
    }

    [[noreturn]] void damaged(const std::string& detail) const { throw ObjectStoreError::damagedStore(url_, detail); }

    // Names found in the file are only compared with names made from the model; every name in
    // the SQL below is made from the model.
    void readTables() {
        // Names are upper-cased so that lookups ignore case, as SQL does.
        auto st = db_.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (st.step()) tables_.insert(upper(st.columnText(0)));
    }

    // Upper-cased names of a table's columns.
    std::set<std::string> columnsOf(const std::string& table) {
        std::set<std::string> columns;
        // The table name is bound as a parameter, so no name from the file is spliced into SQL.
        auto st = db_.prepare("SELECT name FROM pragma_table_info(?1)");
        st.bindText(1, table);
        while (st.step()) columns.insert(upper(st.columnText(0)));
        return columns;
    }

    void readPrimaryKeyTable() {
        const std::string table = "Z_PRIMARYKEY";
        const auto columns = columnsOf(table);
        // Z_MAX is optional: without it, the select yields NULL and no maximum is recorded.
        if (!columns.count("Z_ENT") || !columns.count("Z_NAME")) damaged("Z_PRIMARYKEY lacks Z_ENT or Z_NAME");
        auto st = db_.prepare(std::string("SELECT Z_ENT, Z_NAME, ") + (columns.count("Z_MAX") ? "Z_MAX" : "NULL") +
                              " FROM " + sqlite::quoted(table));
        while (st.step()) {
            if (st.columnType(0) != SQLITE_INTEGER || st.columnType(1) != SQLITE_TEXT)
                damaged("Z_PRIMARYKEY holds a row without entity number or name");
            const std::int64_t number = st.columnInt64(0);
            const std::string name(st.columnText(1));
            if (!numbers_.emplace(name, number).second) damaged("Z_PRIMARYKEY names entity " + name + " twice");
            names_[number] = name;
            if (st.columnType(2) == SQLITE_INTEGER) maxima_[name] = st.columnInt64(2);
            else if (st.columnType(2) != SQLITE_NULL) damaged("Z_PRIMARYKEY holds a bad Z_MAX for " + name);
        }
    }

    void readMetadata() {
        const std::string table = "Z_METADATA";
        const auto columns = columnsOf(table);
        // Missing Z_UUID or Z_PLIST columns read as NULL, and with Z_VERSION present, the row with
        // the lowest version is the one taken.
        std::string sql = std::string("SELECT ") + (columns.count("Z_UUID") ? "Z_UUID" : "NULL") + ", " +
                          (columns.count("Z_PLIST") ? "Z_PLIST" : "NULL") + " FROM " + sqlite::quoted(table);
        if (columns.count("Z_VERSION")) sql += " ORDER BY Z_VERSION";
        auto st = db_.prepare(sql + " LIMIT 1");
        PropertyList metadata;
        std::string uuid;
        if (st.step()) {
            // A NULL or empty plist leaves metadata default-constructed; one that decodes must be
            // a dictionary.
            if (st.columnType(1) == SQLITE_BLOB && !st.columnBlob(1).empty()) {
                try {
                    metadata = PropertyList::fromBinary(st.columnBlob(1));
                } catch (const PropertyListError& e) {
                    damaged(std::string("the metadata cannot be read: ") + e.what());
                }
                if (!metadata.is<PropertyList::Dictionary>()) damaged("the metadata is not a dictionary");
            } else if (st.columnType(1) != SQLITE_NULL && st.columnType(1) != SQLITE_BLOB) {
                damaged("the metadata is not a property list");
            }
            if (st.columnType(0) == SQLITE_TEXT) uuid = std::string(st.columnText(0));
        }
        // The UUID comes from the Z_UUID column and overwrites any in the plist; without one, a
        // fresh UUID is made, so every read result carries one.
        metadata.set(std::string(StoreUUIDKey), uuid.empty() ? makeUUIDString() : uuid);
        // The store type is added only when the metadata lacks one.
        if (!metadata.find(StoreTypeKey)) metadata.set(std::string(StoreTypeKey), std::string(SQLiteStoreType));
        contents_.metadata = std::move(metadata);
    }

    // Room for the objects Z_PRIMARYKEY announces (the highest key handed out in each table),
    // within what a file of this size can hold, so that the records are not moved as they come.
    void reserveForRows() {
        std::size_t announced = 0;
        for (const auto& entity : model_.entities())
            if (const auto it = maxima_.find(entity.name()); it != maxima_.end() && it->second > 0)
                announced += static_cast<std::size_t>(it->second);
        std::error_code ec;
        const std::uintmax_t fileSize = std::filesystem::file_size(url_, ec);
        // A row takes a few bytes of its page at least.
        constexpr std::uintmax_t leastRowBytes = 8;
        // Without a file size there is no bound, so nothing is reserved.
        if (ec) return;
        // Example: Z_MAX values summing to 10^12 in a 1 MB file reserve at most 1048576 / 8 =
        // 131072 records, so the announced counts cannot make the reader reserve far more than the
        // file could hold.
        contents_.objects.reserve(std::min<std::uintmax_t>(announced, fileSize / leastRowBytes));
        offerLargePages(contents_.objects.data(), contents_.objects.capacity() * sizeof(ObjectRecord));
    }

    void readEntity(const EntityDescription& entity) {
        const std::size_t e = entity.index();
        // base_ is set before the table check, so an entity without a table still gets a base,
        // with no keys.
        base_[e] = contents_.objects.size();
        const EntityLayout layout = layoutOf(entity);
        // A missing table means the entity has no objects in this store.
        if (!tables_.count(layout.table)) return;
        const std::string& table = layout.table;
        const auto columns = columnsOf(table);
        if (!columns.count("Z_PK")) damaged("table " + table + " has no Z_PK column");
        // number is end() when Z_PRIMARYKEY does not list the entity; Z_ENT is then accepted as
        // any integer.
        const auto number = numbers_.find(entity.name());

        std::string select = "SELECT Z_PK";
        int next = 1;
        // Each column present in the table is appended to the select and gets the next result
        // index. A missing one gets −1, which later steps read as not stored.
        auto add = [&](const std::string& column) -> int {
            if (!columns.count(column)) return -1;
            select += ", " + sqlite::quoted(column);
            return next++;
        };
        const int entColumn = add("Z_ENT");
        const int optColumn = add("Z_OPT");
        std::vector<int> attributeColumns;
        for (const auto& name : layout.attributeColumns) attributeColumns.push_back(add(name));
        // Both vectors are indexed by relationship index; −1 marks a relationship with no column
        // to read.
        std::vector<int> foreignKeys(entity.relationships().size(), -1), entityColumns(entity.relationships().size(), -1);
        for (const auto& r : entity.relationships()) {
            if (r.isToMany() || !r.isPersisted) continue;
            foreignKeys[r.index] = add(layout.relationshipColumns[r.index]);
            // The "Z<n>_<REL>" column, when present, holds the destination's entity number and is
            // checked for each row.
            if (auto dest = numbers_.find(r.destinationEntity->name()); dest != numbers_.end())
                entityColumns[r.index] = add("Z" + std::to_string(dest->second) + "_" + upper(r.name));
        }
        // Ordering by Z_PK makes keys ascend, so a repeated key is caught by comparing with the
        // last one, and positionOf can search.
        auto st = db_.prepare(select + " FROM " + sqlite::quoted(table) + " ORDER BY Z_PK");
        // The values of missing columns; a row takes a copy.
        std::vector<StoredValue> defaults;
        for (const auto& a : entity.attributes()) defaults.push_back(StoredValue::viewOf(a.defaultValue));
        auto& keys = keys_[e];
        while (st.step()) {
            // Each column is found once: every read by number asks SQLite for it again.
            const sqlite::Column pk = st.column(0);
            // A non-integer Z_PK reads as 0 and so fails the positive check.
            const std::int64_t primaryKey = pk.type() == SQLITE_INTEGER ? pk.int64() : 0;
            if (primaryKey <= 0) damaged("table " + table + " holds a row without a valid Z_PK");
            ObjectRecord r = contents_.makeRecord(entity, primaryKey);
            // Made only for a damage report: building it for every row costs more than reading it.
            const auto where = [&] { return "table " + table + ", row " + std::to_string(r.primaryKey); };
            if (!keys.empty() && keys.back() >= r.primaryKey) damaged(where() + ": Z_PK is used twice");
            if (entColumn >= 0) {
                const sqlite::Column ent = st.column(entColumn);
                if (const int type = ent.type(); type != SQLITE_NULL) {
                    const bool fits =
                        type == SQLITE_INTEGER && (number == numbers_.end() || ent.int64() == number->second);
                    if (!fits) damaged(where() + ": Z_ENT does not name entity " + entity.name());
                }
            }
            if (optColumn >= 0) {
                const sqlite::Column opt = st.column(optColumn);
                if (const int type = opt.type(); type == SQLITE_INTEGER)
                    r.version = opt.int64();
                else if (type != SQLITE_NULL)
                    damaged(where() + ": Z_OPT is not an integer");
            }
            const std::span<StoredValue> values = r.attributeValues;
            for (const auto& a : entity.attributes()) {
                const int column = attributeColumns[a.index];
                if (column < 0) {
                    // A missing column takes the attribute's default.
                    values[a.index] = defaults[a.index];
                } else if (auto problem = readAttribute(st.column(column), a, values[a.index], contents_.values)) {
                    damaged(where() + ", column " + layout.attributeColumns[a.index] + ": " + *problem);
                }
            }
            r.conformed = true;
            for (const auto& rel : entity.relationships()) {
                const int column = foreignKeys[rel.index];
                if (column < 0) continue;
                const sqlite::Column foreign = st.column(column);
                const int type = foreign.type();
                if (type == SQLITE_NULL) continue;
                // A non-integer key reads as 0, which is rejected like any key ≤ 0.
                const std::int64_t key = type == SQLITE_INTEGER ? foreign.int64() : 0;
                if (key <= 0)
                    damaged(where() + ", column " + layout.relationshipColumns[rel.index] + ": not a primary key");
                if (const int ent = entityColumns[rel.index]; ent >= 0) {
                    const sqlite::Column entValue = st.column(ent);
                    if (const int entType = entValue.type(); entType != SQLITE_NULL) {
                        // The column must name the relationship's destination entity by its number
                        // in this file; NULL skips the check.
                        const auto named = entType == SQLITE_INTEGER ? names_.find(entValue.int64()) : names_.end();
                        if (named == names_.end() || named->second != rel.destinationEntity->name())
                            damaged(where() + ": the entity of " + rel.name + " is not " +
                                    rel.destinationEntity->name());
                    }
                }
                // The key for now; resolveToOne turns it into a position.
                r.relationshipValues[rel.index].push_back(static_cast<std::size_t>(key));
            }
            // keys and objects grow together, so an entity's objects sit at base_ plus their index
            // in keys.
            keys.push_back(r.primaryKey);
            contents_.objects.push_back(std::move(r));
        }
    }

    // The position of an object of the entity with the key, if the store has it.
    std::optional<std::size_t> positionOf(const EntityDescription& entity, std::int64_t key) const {
        const auto& keys = keys_[entity.index()];
        if (keys.empty()) return std::nullopt;
        // The keys ascend strictly: when they leave no gap, as in most tables, a key's position is
        // a subtraction rather than a search through a large table.
        if (static_cast<std::uint64_t>(keys.back() - keys.front()) == keys.size() - 1) {
            if (key < keys.front() || key > keys.back()) return std::nullopt;
            // Example: keys {3, 4, 5, 6} span 6 − 3 = 3 = size − 1, so key 5 is at base + 2; keys
            // {3, 5, 9} span 6, not 2, and take the binary search.
            return base_[entity.index()] + static_cast<std::size_t>(key - keys.front());
        }
        auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key) return std::nullopt;
        return base_[entity.index()] + static_cast<std::size_t>(it - keys.begin());
    }

    // Runs after every entity is read, so a link to any object, earlier or later in the list, can
    // be found.
    void resolveToOne() {
        for (ObjectRecord& r : contents_.objects) {
            for (const auto& rel : r.entity->relationships()) {
                auto& value = r.relationshipValues[rel.index];
                if (rel.isToMany() || value.empty()) continue;
                // The value is the foreign key readEntity stored; it becomes the target's position
                // in contents_.objects.
                const auto key = static_cast<std::int64_t>(value.front());
                const auto position = positionOf(*rel.destinationEntity, key);
                if (!position)
                    damaged(r.entity->name() + " " + std::to_string(r.primaryKey) + ": " + rel.name + " refers to " +
                            rel.destinationEntity->name() + " " + std::to_string(key) + ", which is not in the store");
                value.front() = *position;
            }
        }
    }

    void readJoinTable(const EntityDescription& entity, const RelationshipDescription& rel) {
        const auto nE = numbers_.find(entity.name());
        const auto nD = numbers_.find(rel.destinationEntity->name());
        // An entity missing from Z_PRIMARYKEY has no numbers to name the table by, so the
        // relationship stays empty, as it does when neither candidate table exists.
        if (nE == numbers_.end() || nD == numbers_.end()) return;
        const JoinLayout join = joinLayoutOf(rel, nE->second, nD->second);
        const std::string* table = nullptr;
        for (const auto& candidate : join.tableCandidates)
            if (tables_.count(candidate)) {
                table = &candidate;
                break;
            }
        if (!table) return;
        // A join table of a relationship without inverse names its first column after a
        // relationship that does not exist; it is whichever other column the table has.
        auto st = db_.prepare("SELECT * FROM " + sqlite::quoted(*table));
        int source = -1, destination = -1;
        for (int c = 0; c < st.columnCount(); ++c) {
            const std::string name = upper(st.columnName(c));
            // Without an inverse, any column other than the destination one and order keys is
            // taken as the source; a second such column is damage.
            const bool other = !rel.inverseRelationship && name != join.destinationColumn && name.rfind("Z_FOK_", 0) != 0;
            if (name == join.destinationColumn) {
                destination = c;
            } else if (name == join.sourceColumn || other) {
                if (source >= 0) damaged("join table " + *table + " has too many columns");
                source = c;
            }
        }
        if (source < 0 || destination < 0) damaged("join table " + *table + " lacks its key columns");
        while (st.step()) {
            if (st.columnType(source) != SQLITE_INTEGER || st.columnType(destination) != SQLITE_INTEGER)
                damaged("join table " + *table + " holds a row without keys");
            const auto from = positionOf(entity, st.columnInt64(source));
            const auto to = positionOf(*rel.destinationEntity, st.columnInt64(destination));
            if (!from || !to) damaged("join table " + *table + " refers to an object that is not in the store");
            // Each row adds one target position to the source object's list, in the order SQLite
            // returns the rows.
            contents_.objects[*from].relationshipValues[rel.index].push_back(*to);
        }
    }

    sqlite::Database& db_;
    const ManagedObjectModel& model_;
    const std::filesystem::path& url_;
    std::set<std::string> tables_;                   // upper-cased names
    std::map<std::string, std::int64_t> numbers_;    // entity name -> number in this store
    std::map<std::int64_t, std::string> names_;      // number -> entity name
    std::map<std::string, std::int64_t> maxima_;     // entity name -> Z_MAX
    std::vector<std::vector<std::int64_t>> keys_;    // per entity: keys in ascending order
    std::vector<std::size_t> base_;                  // per entity: position of its first object
    StoreContents contents_;
};

class Writer {
public:
    // numbers_ is indexed by model entity index.
    Writer(sqlite::Database& db, const ManagedObjectModel& model, const StoreContents& contents)
        : db_(db), model_(model), contents_(contents), numbers_(entityNumbers(model)) {}

    void write() {
        dropOldTables();
        db_.execute("CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER)");
        db_.execute("CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)");
        db_.execute("CREATE TABLE Z_MODELCACHE (Z_CONTENT BLOB)");
        // Partners are found before any table is written, because writeEntity fills the columns of
        // non-persisted to-one relationships from them.
        partners_ = oneToOnePartners();
        for (const auto& entity : model_.entities()) writeEntity(entity);
        for (const auto& entity : model_.entities())
            for (const auto& r : entity.relationships())
                if (r.isPersisted && r.isToMany()) writeJoinTable(entity, r);
        writeBookkeeping();
    }

private:
    // Replaces the tables this model names; a previous writer's join tables under other entity
    // numbers stay as unknown tables, which no reader of this model looks at.
    void dropOldTables() {
        // Only the first candidate of each join table is dropped, the name this writer creates.
        std::vector<std::string> names = {"Z_PRIMARYKEY", "Z_METADATA", "Z_MODELCACHE"};
        for (const auto& entity : model_.entities()) {
            names.push_back(layoutOf(entity).table);
            for (const auto& r : entity.relationships())
                if (r.isPersisted && r.isToMany())
                    names.push_back(
                        joinLayoutOf(r, numbers_[entity.index()], numbers_[r.destinationEntity->index()]).tableCandidates.front());
        }
        for (const auto& name : names) db_.execute("DROP TABLE IF EXISTS " + sqlite::quoted(name));
    }

    // For the derived side of one-to-one pairs, which also has a column: position -> partner.
    std::map<std::pair<const RelationshipDescription*, std::size_t>, std::size_t> oneToOnePartners() const {
        std::map<std::pair<const RelationshipDescription*, std::size_t>, std::size_t> partners;
        for (std::size_t i = 0; i < contents_.objects.size(); ++i) {
            const ObjectRecord& r = contents_.objects[i];
            // Example: if object 0's persisted "passport" points at position 7 and its inverse
            // "owner" is to-one, the map gains {owner, 7} → 0, and writing position 7 fills its
            // owner column with object 0's key.
            for (const auto& rel : r.entity->relationships())
                if (rel.isPersisted && !rel.isToMany() && rel.inverseRelationship && !rel.inverseRelationship->isToMany())
                    for (std::size_t t : r.relationshipValues[rel.index]) partners[{rel.inverseRelationship, t}] = i;
        }
        return partners;
    }

    void writeEntity(const EntityDescription& entity) {
        const EntityLayout layout = layoutOf(entity);
        std::string create = "CREATE TABLE " + sqlite::quoted(layout.table) + " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER";
        // The insert names no columns, so parameters must follow the create order: Z_PK, Z_ENT,
        // Z_OPT, the attributes, then every to-one relationship.
        std::string insert = "INSERT INTO " + sqlite::quoted(layout.table) + " VALUES (?, ?, ?";
        for (const auto& a : entity.attributes()) {
            create += ", " + sqlite::quoted(layout.attributeColumns[a.index]) + " " + sqlType(a.attributeType);
            insert += ", ?";
        }
        std::vector<const RelationshipDescription*> toOne;
        for (const auto& r : entity.relationships()) {
            if (r.isToMany()) continue;
            toOne.push_back(&r);
            // Every to-one relationship gets a column, persisted or not; the non-persisted side is
            // filled from partners_.
            create += ", " + sqlite::quoted(layout.relationshipColumns[r.index]) + " INTEGER";
            insert += ", ?";
        }
        db_.execute(create + ")");
        auto st = db_.prepare(insert + ")");
        for (std::size_t i = 0; i < contents_.objects.size(); ++i) {
            const ObjectRecord& r = contents_.objects[i];
            if (r.entity != &entity) continue;
            int p = 1;
            st.bindInt64(p++, r.primaryKey);
            st.bindInt64(p++, numbers_[entity.index()]);
            st.bindInt64(p++, r.version);
            // Values are bound in record order, which must be the model's attribute order for each
            // to land in its column.
            for (const StoredValue& value : r.attributeValues) st.bindValue(p++, value.value());
            for (const RelationshipDescription* rel : toOne) {
                std::optional<std::size_t> target;
                if (rel->isPersisted) {
                    if (!r.relationshipValues[rel->index].empty()) target = r.relationshipValues[rel->index].front();
                } else if (auto it = partners_.find({rel, i}); it != partners_.end()) {
                    target = it->second;
                }
                // Positions are turned back into the primary keys of the target records.
                if (target) st.bindInt64(p++, contents_.objects[*target].primaryKey);
                else st.bindNull(p++);
            }
            st.step();
            // reset also clears the bindings, so the next row starts from NULLs.
            st.reset();
        }
        for (const RelationshipDescription* rel : toOne) {
            const std::string& column = layout.relationshipColumns[rel->index];
            db_.execute("CREATE INDEX " + sqlite::quoted(layout.table + "_" + column + "_INDEX") + " ON " +
                        sqlite::quoted(layout.table) + " (" + sqlite::quoted(column) + ")");
        }
    }

    void writeJoinTable(const EntityDescription& entity, const RelationshipDescription& rel) {
        const JoinLayout join = joinLayoutOf(rel, numbers_[entity.index()], numbers_[rel.destinationEntity->index()]);
        const std::string& table = join.tableCandidates.front();
        // The composite primary key makes each pair unique.
        db_.execute("CREATE TABLE " + sqlite::quoted(table) + " (" + sqlite::quoted(join.sourceColumn) + " INTEGER, " +
                    sqlite::quoted(join.destinationColumn) + " INTEGER, PRIMARY KEY (" +
                    sqlite::quoted(join.sourceColumn) + ", " + sqlite::quoted(join.destinationColumn) + "))");
        // OR IGNORE drops a pair listed twice instead of failing the write.
        auto st = db_.prepare("INSERT OR IGNORE INTO " + sqlite::quoted(table) + " VALUES (?, ?)");
        for (const ObjectRecord& r : contents_.objects) {
            if (r.entity != &entity) continue;
            for (std::size_t t : r.relationshipValues[rel.index]) {
                st.bindInt64(1, r.primaryKey);
                st.bindInt64(2, contents_.objects[t].primaryKey);
                st.step();
                st.reset();
            }
        }
    }

    void writeBookkeeping() {
        // Z_SUPER is always 0.
        auto keys = db_.prepare("INSERT INTO Z_PRIMARYKEY VALUES (?, ?, 0, ?)");
        // The given maxima are padded with zeros to the model's entity count, then raised to the
        // highest key written: a given 5 and a record with key 9 give 9.
        std::vector<std::int64_t> maxima = contents_.primaryKeyMaxima;
        maxima.resize(model_.entities().size(), 0);
        for (const ObjectRecord& r : contents_.objects)
            maxima[r.entity->index()] = std::max(maxima[r.entity->index()], r.primaryKey);
        for (const auto& entity : model_.entities()) {
            keys.bindInt64(1, numbers_[entity.index()]);
            keys.bindText(2, entity.name());
            keys.bindInt64(3, maxima[entity.index()]);
            keys.step();
            keys.reset();
        }
        PropertyList plist = contents_.metadata.is<PropertyList::Dictionary>() ? contents_.metadata : PropertyList();
        std::string uuid;
        // The UUID goes to the Z_UUID column and is removed from the plist, matching the reader,
        // which takes it from the column.
        if (const auto* id = plist.find(StoreUUIDKey); id && id->as<std::string>()) uuid = *id->as<std::string>();
        if (uuid.empty()) uuid = makeUUIDString();
        plist.erase(StoreUUIDKey);
        const Bytes blob = plist.toBinary();
        // Z_METADATA holds one row, version 1.
        auto metadata = db_.prepare("INSERT INTO Z_METADATA VALUES (1, ?, ?)");
        metadata.bindText(1, uuid);
        metadata.bindBlob(2, blob);
        metadata.step();
    }

    sqlite::Database& db_;
    const ManagedObjectModel& model_;
    const StoreContents& contents_;
    std::vector<std::int64_t> numbers_;
    std::map<std::pair<const RelationshipDescription*, std::size_t>, std::size_t> partners_;
};

} // namespace

std::size_t sqliteMaximumPathLength() noexcept {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // 512 is used when there is no default VFS or it reports no positive limit.
    return vfs && vfs->mxPathname > 0 ? static_cast<std::size_t>(vfs->mxPathname) : 512;
}

namespace {

// Runs `body` on a read connection to the store file at `url`, turning every failure of the read
// into an ObjectStoreError.
template <class Body> auto reading(const std::filesystem::path& url, Body&& body) {
    // The connection lives outside the try, so the refused path can still be read in the handler.
    ReadConnection connection;
    try {
        connection.open(url);
        // body runs inside the try, so SQLite errors from reading, not only from opening, are
        // mapped.
        return body(connection.db());
    } catch (const sqlite::Error& e) {
        // A refused path takes precedence: the SQLite error that follows it stems from the
        // refusal, so the message names the file instead.
        if (const auto refused = connection.refusedPath())
            throw ObjectStoreError::storeReadFailed(
                url, "it leads SQLite to the file \"" + *refused +
                         "\" outside the store's own folder, which the reader does not touch");
        throw readError(e, url);
    } catch (const std::filesystem::filesystem_error& e) {
        // filesystem_error comes from resolving and copying the store and from clearing the
        // journal record.
        throw ObjectStoreError::storeReadFailed(url, e.code().message());
    } catch (const std::bad_alloc&) {
        throw ObjectStoreError::storeReadFailed(url, "out of memory");
    }
}

// Reading a store that must exist.
void requireStoreFile(const std::filesystem::path& url) {
    std::error_code ec;
    // status follows symbolic links; with an error code, a path whose status cannot be read also
    // counts as missing.
    const auto status = std::filesystem::status(url, ec);
    if (!std::filesystem::exists(status)) throw ObjectStoreError::storeNotFound(url);
    if (!std::filesystem::is_regular_file(status)) throw ObjectStoreError::notAStore(url, "it is not a regular file");
}

// The files SQLite keeps beside a store: the write-ahead log, its shared-memory index and the
// rollback journal.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(std::filesystem::path url, const char* suffix) {
    url += suffix;
    return url;
}

} // namespace

StoreContents SQLiteStore::readAll(const ManagedObjectModel& model) {
    // Without a file to read, the store starts empty from the model.
    if (!hasFileToRead()) return emptyStoreContents(model, type());
    return reading(url(), [&](sqlite::Database& db) { return Reader(db, model, url()).read(); });
}

bool sqliteStoreFits(const std::filesystem::path& url, const ManagedObjectModel& model) {
    requireStoreFile(url);
    return reading(url, [&](sqlite::Database& db) { return Reader(db, model, url).fitsModel(); });
}

void copySQLiteStore(const std::filesystem::path& from, const std::filesystem::path& to) {
    requireStoreFile(from);
    std::error_code ec;
    // symlink_status makes a dangling symbolic link at the destination count as taken too.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
        throw ObjectStoreError::storeWriteFailed(to, "a file is already there");
    reading(from, [&](sqlite::Database& source) {
        try {
            // Only the source goes through the confined reader; the destination is a plain
            // connection.
            sqlite::Database copy(to.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
            if (!backup) throw sqlite::Error(sqlite3_errcode(copy.handle()), sqlite3_errmsg(copy.handle()));
            // −1 copies every page in one step.
            const int stepped = sqlite3_backup_step(backup, -1);
            // finish is called whatever the step returned, so the backup is released before either
            // error is thrown.
            const int finished = sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE) throw sqlite::Error(stepped, sqlite3_errstr(stepped));
            if (finished != SQLITE_OK) throw sqlite::Error(finished, sqlite3_errmsg(copy.handle()));
            // A copy of a store in WAL mode is in WAL mode too; it stands alone as one file.
            copy.execute("PRAGMA journal_mode=DELETE");
        } catch (const sqlite::Error& e) {
            throw ObjectStoreError::storeWriteFailed(to, e.what());
        }
        // The value only gives reading a result to return.
        return 0;
    });
}

namespace {

void removeFile(const std::filesystem::path& store, const std::filesystem::path& file) {
    std::error_code ec;
    // std::filesystem::remove reports no error for a file that does not exist, so only a real
    // failure throws.
    std::filesystem::remove(file, ec);
    if (ec) throw ObjectStoreError::storeWriteFailed(store, "cannot remove " + file.string() + ": " + ec.message());
}

} // namespace

void destroySQLiteStore(const std::filesystem::path& url) {
    removeFile(url, url);
    for (const char* suffix : companionSuffixes) removeFile(url, withSuffix(url, suffix));
}

void replaceSQLiteStore(const std::filesystem::path& target, const std::filesystem::path& source) {
    // The copy is a hidden name made unique with a fresh UUID in the target's own directory, so
    // the rename stays within that directory.
    const auto copy = target.parent_path() / ("." + target.filename().string() + "." + makeUUIDString());
    try {
        copySQLiteStore(source, copy);
        // The target's journal and log belong to the file that goes; left there they would be
        // applied to the copy.
        for (const char* suffix : companionSuffixes) removeFile(target, withSuffix(target, suffix));
        std::error_code ec;
        std::filesystem::rename(copy, target, ec);
        if (ec) throw ObjectStoreError::storeWriteFailed(target, "cannot put the copy in place: " + ec.message());
    } catch (...) {
        // On any failure, the copy and whatever SQLite left beside it are removed, ignoring
        // errors, and the original exception is rethrown.
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        for (const char* suffix : companionSuffixes) std::filesystem::remove(withSuffix(copy, suffix), ec);
        throw;
    }
}

void SQLiteStore::writeAll(const ManagedObjectModel& model, const StoreContents& contents) {
    if (isReadOnly()) throw ObjectStoreError::readOnlyStore(url());
    try {
        sqlite::Database db(url().string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Waits up to 5000 ms for locks held by other connections before failing with a busy
        // error.
        sqlite3_busy_timeout(db.handle(), 5000);
        db.execute("PRAGMA journal_mode=WAL");
        // BEGIN IMMEDIATE takes the write lock at the start, so the drops, creates and inserts
        // form one transaction and a competing writer is met before any change.
        db.execute("BEGIN IMMEDIATE");
        try {
            Writer(db, model, contents).write();
            db.execute("COMMIT");
        } catch (...) {
            // The rollback's own result is ignored, so the original exception propagates.
            sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const sqlite::Error& e) {
        throw ObjectStoreError::storeWriteFailed(url(), e.what());
    } catch (const PropertyListError& e) {
        // PropertyListError can come from encoding the metadata in writeBookkeeping.
        throw ObjectStoreError::storeWriteFailed(url(), e.what());
    }
}

} // namespace objectstore
