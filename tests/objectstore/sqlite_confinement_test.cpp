// A store's rollback journal decides nothing outside the store's own folder: the confined VFS,
// the clearing of super-journal records, and the SQLite store reading a hostile journal.
#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_confinement.hpp"
#include "objectstore/sqlite_database.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/hostile_journal.hpp"
#include "store_test_support.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

using namespace objectstore;
namespace fs = std::filesystem;

namespace {

// A plain SQLite database with one committed row and a hot journal whose transaction changed it.
void writeCrashedDatabase(const fs::path& db) {
    {
        // Scoped so the connection closes, with the row committed, before the hot journal is left.
        sqlite::Database made(db.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        made.execute("CREATE TABLE T(X); INSERT INTO T VALUES ('committed')");
    }
    zgtest::leaveHotJournal(db, "UPDATE T SET X = 'half-written'");
}

// SQLite rolls back a hot journal before the first read. No row yields an empty string.
std::string valueOf(sqlite::Database& db) {
    auto st = db.prepare("SELECT X FROM T");
    return st.step() ? std::string(st.columnText(0)) : std::string();
}

class ConfinementTest : public ::testing::Test {
protected:
    // Each test gets its own folder. inside_ is the only place the store may use, and outside_
    // holds the canary that must survive.
    TemporaryDirectory dir_{"confinement-test"};
    fs::path inside_ = dir_.path() / "inside";
    fs::path outside_ = dir_.path() / "outside";
    fs::path canary_ = outside_ / "canary.txt";

    void SetUp() override {
        fs::create_directories(inside_);
        fs::create_directories(outside_);
        zgtest::writeFileBytes(canary_, "the user's file\n");
    }
};

} // namespace

TEST_F(ConfinementTest, TheFixtureIsHostileToPlainSQLite) {
    // Without the mends, rolling the journal back deletes the file its record names.
    const fs::path db = outside_ / "plain.sqlite";
    // The store lies outside and opens with the default VFS, so nothing confines the rollback.
    writeCrashedDatabase(db);
    zgtest::appendSuperJournalRecord(db.string() + "-journal", canary_.string());
    sqlite::Database plain(db.string(), SQLITE_OPEN_READWRITE);
    EXPECT_EQ(valueOf(plain), "committed");
    // The read still yields the committed value, but the named file is gone: the record alone
    // makes plain SQLite delete it.
    EXPECT_FALSE(fs::exists(canary_));
}

TEST_F(ConfinementTest, TheVfsRefusesEveryPathOutsideItsDirectory) {
    sqlite::ConfinedVfs vfs(inside_);
    EXPECT_EQ(vfs.directory(), fs::canonical(inside_));
    // Paths are compared against the canonical directory, so callers pass canonical names.
    const std::string base = fs::canonical(inside_).string();
    EXPECT_TRUE(vfs.allows((base + "/store.sqlite").c_str()));
    EXPECT_TRUE(vfs.allows((base + "/store.sqlite-journal").c_str()));
    // Refused: the directory itself, dot entries, any climb out, subfolders, a sibling sharing the
    // prefix, relative names, other absolute paths and the empty string.
    for (const std::string& path : {base, base + "/", base + "/.", base + "/..", base + "/../outside/canary.txt",
                                    base + "/sub/store.sqlite", base + "x/store.sqlite", std::string("store.sqlite"),
                                    canary_.string(), std::string("/etc/passwd"), std::string()})
        EXPECT_FALSE(vfs.allows(path.c_str())) << path;
    EXPECT_FALSE(vfs.allows(nullptr));
    // Asking allows records nothing. Only a refused open sets refusedPath, as the next check
    // shows.
    EXPECT_EQ(vfs.refusedPath(), std::nullopt);

    // A store outside cannot be opened through it.
    EXPECT_THROW(sqlite::Database((outside_ / "other.sqlite").string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  vfs.name()),
                 sqlite::Error);
    // The refused path is recorded in canonical form, and no file is created.
    EXPECT_EQ(vfs.refusedPath(), (fs::canonical(outside_) / "other.sqlite").string());
    EXPECT_FALSE(fs::exists(outside_ / "other.sqlite"));
}

TEST_F(ConfinementTest, TheVfsAloneStopsAJournalFromDeletingTheFileItNames) {
    const fs::path db = inside_ / "store.sqlite";
    writeCrashedDatabase(db);
    zgtest::appendSuperJournalRecord(db.string() + "-journal", canary_.string());
    sqlite::ConfinedVfs vfs(inside_);
    {
        sqlite::Database confined((vfs.directory() / "store.sqlite").string(), SQLITE_OPEN_READWRITE, vfs.name());
        // The rollback needs the canary's path, which the VFS refuses, so the read fails instead
        // of deleting the file.
        EXPECT_THROW(valueOf(confined), sqlite::Error);
    }
    EXPECT_EQ(vfs.refusedPath(), canary_.string());
    EXPECT_EQ(zgtest::fileBytes(canary_), "the user's file\n");
}

TEST_F(ConfinementTest, ClearingTheRecordLetsTheRollbackGoAheadAlone) {
    const fs::path db = inside_ / "store.sqlite";
    writeCrashedDatabase(db);
    const fs::path journal = db.string() + "-journal";
    const std::string ordinary = zgtest::fileBytes(journal);
    // A journal without a record reports false and is left byte for byte.
    EXPECT_FALSE(sqlite::clearSuperJournalRecord(journal));
    EXPECT_EQ(zgtest::fileBytes(journal), ordinary);

    zgtest::appendSuperJournalRecord(journal, canary_.string());
    EXPECT_TRUE(sqlite::clearSuperJournalRecord(journal));
    const std::string cleared = zgtest::fileBytes(journal);
    // The record adds a four-byte page number, the name and 16 more bytes. For a 30-byte path, the
    // file grows by 50 bytes.
    ASSERT_EQ(cleared.size(), ordinary.size() + 4 + canary_.string().size() + 16);
    EXPECT_EQ(cleared.substr(0, ordinary.size()), ordinary); // the records and the page number stay
    // Everything after the page number (the name and the last 16 bytes) is zeroed, so the journal
    // keeps its length.
    EXPECT_EQ(cleared.substr(ordinary.size() + 4), std::string(canary_.string().size() + 16, '\0'));
    // A cleared record no longer counts, so a second call reports false.
    EXPECT_FALSE(sqlite::clearSuperJournalRecord(journal));

    sqlite::ConfinedVfs vfs(inside_);
    {
        sqlite::Database confined((vfs.directory() / "store.sqlite").string(), SQLITE_OPEN_READWRITE, vfs.name());
        // With the record cleared, the rollback runs inside the folder and restores the committed
        // row.
        EXPECT_EQ(valueOf(confined), "committed");
    }
    EXPECT_EQ(vfs.refusedPath(), std::nullopt);
    EXPECT_EQ(zgtest::fileBytes(canary_), "the user's file\n");

    // Short and foreign files are left alone.
    zgtest::writeFileBytes(inside_ / "short", "abc");
    EXPECT_FALSE(sqlite::clearSuperJournalRecord(inside_ / "short"));
    // A missing file throws rather than reporting false.
    EXPECT_THROW(sqlite::clearSuperJournalRecord(inside_ / "missing"), fs::filesystem_error);
}

TEST_F(ConfinementTest, TheStoreReadsAHostileJournalWithoutTouchingWhatItNames) {
    const fs::path store = inside_ / "Plan.zembrel";
    fixtures::writeSmallDocument(store);
    zgtest::leaveHotJournal(store, "UPDATE ZDATABASE SET ZDOCNAME = 'Half-written title'");
    const fs::path pipe = outside_ / "pipe";
    // Opening a FIFO to read blocks until a writer opens it, so a load that tried to open this one
    // would stall. The load below is timed against that.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string journal = zgtest::fileBytes(store.string() + "-journal");

    // The record names a file outside, a FIFO, the store itself and a relative name. Each case
    // must leave everything untouched.
    for (const fs::path& named : {canary_, pipe, store, fs::path("Plan.zembrel")}) {
        SCOPED_TRACE(named.string());
        // The journal is restored each round, so every case starts from the same hot journal.
        zgtest::writeFileBytes(store.string() + "-journal", journal);
        zgtest::appendSuperJournalRecord(store.string() + "-journal", named.string());
        const auto before = zgtest::directorySnapshot(inside_);
        const fs::path oldDirectory = fs::current_path();
        fs::current_path(inside_); // where a relative name resolves
        std::optional<fixtures::Loaded> loaded;
        const bool inTime = zgtest::endsInTime(
            [&] { loaded.emplace(fixtures::load(store, fixtures::documentModel(), std::string(SQLiteStoreType), true)); },
            pipe);
        // Restored before any assertion, since a failing ASSERT would return with the directory
        // still changed.
        fs::current_path(oldDirectory);
        EXPECT_TRUE(inTime) << "the read waited on the named pipe";
        ASSERT_TRUE(loaded);
        ASSERT_FALSE(loaded->error) << loaded->error->description();
        // The title read is the committed one, not the half-written update.
        EXPECT_EQ(loaded->all("Database").front()->stringValue("docName"), "Plan");
        EXPECT_EQ(zgtest::directorySnapshot(inside_), before);
        EXPECT_EQ(zgtest::fileBytes(canary_), "the user's file\n");
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
}
