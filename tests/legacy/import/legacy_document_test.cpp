// Opening legacy documents: recognition, the scratch copy and its removal on every path, the
// failures the user sees, and the user's files left exactly as they were.
#include "legacy/import/legacy_document.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_database.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/hostile_journal.hpp"
#include "support/files.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

using namespace ZembrelLegacyImport;
using zgtest::LegacyDocumentWriter;
namespace fs = std::filesystem;

namespace {

// A scratch directory's name: "ZembrelLegacyImport-" and six characters of mkdtemp.
bool isScratchDirectoryName(const std::string& name) {
    // Checks only the prefix and the total length, not which six characters follow.
    const std::string prefix = "ZembrelLegacyImport-";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

// Every test runs with TMPDIR pointing at a fresh, empty directory, and checks that the reader
// left nothing in it.
class LegacyDocumentTest : public ::testing::Test {
protected:
    // Pointing TMPDIR at tmp_ makes every scratch directory land where TearDown can see it. The
    // previous value is saved so it can be put back.
    void SetUp() override {
        fs::create_directories(docs_);
        fs::create_directories(tmp_);
        if (const char* old = std::getenv("TMPDIR")) oldTmpdir_ = old;
        setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_) setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
        // Runs after every test body, so a scratch file left on any path of any test fails that
        // test.
        EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    }

    /// Everything in the temporary directory, as paths relative to it.
    std::set<std::string> scratchFiles() const {
        std::set<std::string> names;
        // Recursive, so files inside a scratch directory are listed along with the directory
        // itself.
        for (const auto& entry : fs::recursive_directory_iterator(tmp_))
            names.insert(fs::relative(entry.path(), tmp_).string());
        return names;
    }

    /// The one scratch directory in the temporary directory, and the names in it.
    std::pair<fs::path, std::set<std::string>> scratchDirectory() const {
        std::vector<fs::path> directories;
        for (const auto& entry : fs::directory_iterator(tmp_)) directories.push_back(entry.path());
        // Anything other than exactly one entry means a leftover or missing scratch directory. An
        // empty pair is returned so the caller's comparisons fail.
        if (directories.size() != 1) {
            ADD_FAILURE() << directories.size() << " entries in the temporary directory";
            return {};
        }
        EXPECT_TRUE(isScratchDirectoryName(directories.front().filename().string())) << directories.front();
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directories.front()))
            names.insert(entry.path().filename().string());
        return {directories.front(), names};
    }

    // Each document holds one Question "Why?" in the IBIS domain, so nodes().size() is 1 unless
    // fill adds more. Parent folders are created so names may contain folders, such as
    // "Sealed/Plan.zembrel".
    fs::path writeDocument(const std::string& name, const std::function<void(LegacyDocumentWriter&)>& fill = {}) {
        LegacyDocumentWriter doc;
        doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Why?");
        if (fill) fill(doc);
        fs::create_directories((docs_ / name).parent_path());
        doc.write(docs_ / name);
        return docs_ / name;
    }

    /// A document whose title "Committed title" was being changed when the application crashed:
    /// a hot rollback journal lies beside it.
    fs::path writeCrashedDocument(const std::string& name) {
        const auto url = writeDocument(name, [](LegacyDocumentWriter& doc) {
            doc.database().setValue("docName", std::string("Committed title"));
        });
        // The journal holds an uncommitted title change, so a reader that rolls it back must see
        // "Committed title".
        zgtest::leaveHotJournal(url, "UPDATE ZDATABASE SET ZDOCNAME = 'Half-written title'");
        return url;
    }

    // Declared before docs_ and tmp_, which are built from its path. Members are initialised in
    // declaration order, so moving it below them would read a directory not yet constructed.
    objectstore::TemporaryDirectory dir_{"legacy-document-test"};
    fs::path docs_ = dir_.path() / "docs";
    fs::path tmp_ = dir_.path() / "tmp";
    std::optional<std::string> oldTmpdir_;
};

} // namespace

TEST_F(LegacyDocumentTest, OpensASQLiteDocumentFromAScratchCopyInAPrivateDirectoryAndRemovesItOnRelease) {
    const auto url = writeDocument("Plan.zembrel");
    const auto before = zgtest::directorySnapshot(docs_);
    {
        LegacyDocument document(url);
        EXPECT_EQ(document.url(), url);
        EXPECT_EQ(document.database().nodes().size(), 1u);
        EXPECT_EQ(document.database().domains().first()->label(), "IBIS");

        const auto [directory, names] = scratchDirectory();
        EXPECT_EQ(names, std::set<std::string>{"document.zembrel"});
        EXPECT_EQ(document.scratchStore(), directory / "document.zembrel");
        // The directory is owner-only (0700) and the copy owner read/write (0600), so no other
        // user can reach the copied document.
        EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::status(directory / "document.zembrel").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        // The copy is byte for byte the user's file.
        EXPECT_EQ(zgtest::fileBytes(directory / "document.zembrel"), before.at("Plan.zembrel"));
    }
    // Leaving the scope destroys the document, which must remove both the copy and its directory.
    EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

TEST_F(LegacyDocumentTest, TheScratchCopyKeepsTheExtensionAsSpelledInADirectoryOfItsOwn) {
    // The extension keeps its letter case, and only the last one is kept ("a.b.quorrel" gives
    // ".quorrel"). A name with no extension, or an empty one after a trailing dot, gets
    // ".zembrel".
    const std::pair<std::string, std::string> rows[] = {
        {"Plan.Dravik", "document.Dravik"}, {"Plan", "document.zembrel"}, {"a.b.quorrel", "document.quorrel"},
        {"Trailing.", "document.zembrel"}};
    for (const auto& [name, scratchName] : rows) {
        const auto url = writeDocument(name);
        // Two open documents over the same file each own a separate directory directly under tmp_.
        LegacyDocument first(url), second(url);
        EXPECT_EQ(first.scratchStore().filename(), scratchName);
        EXPECT_EQ(second.scratchStore().filename(), scratchName);
        // One directory per opening.
        EXPECT_NE(first.scratchStore().parent_path(), second.scratchStore().parent_path());
        EXPECT_EQ(first.scratchStore().parent_path().parent_path(), tmp_);
        // Four entries: two directories with one copy in each. The previous row's documents were
        // destroyed at the end of their iteration, so the count does not grow.
        EXPECT_EQ(scratchFiles().size(), 4u) << name;
    }
}

TEST_F(LegacyDocumentTest, ALongExtensionFitsTheNameLimitWithAndWithoutAJournal) {
    // File names are limited to 255 bytes. "document." takes 9 and a "-journal" companion 8 more,
    // leaving 238 for the extension, so 199 fits whole.
    const std::string extension199(199, 'x');
    const auto plain = writeDocument("P." + extension199);
    EXPECT_EQ(LegacyDocument(plain).scratchStore().filename(), "document." + extension199);

    // The crashed copy also carries its journal, whose longer name must fit too.
    const auto crashed = writeCrashedDocument("C." + extension199);
    ASSERT_TRUE(fs::exists(crashed.string() + "-journal"));
    const auto before = zgtest::directorySnapshot(docs_);
    {
        LegacyDocument document(crashed);
        EXPECT_EQ(document.documentName(), "Committed title");
        EXPECT_EQ(document.scratchStore().filename(), "document." + extension199);
    }
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);

    // Longer ones are cut, by whole characters, to leave room for "-journal".
    const std::string extension250(250, 'y');
    // "L." plus 250 is 252 bytes, and the writer's "-wal" companion would need 256. So the
    // document is written under a short name and then renamed.
    fs::rename(writeDocument("Long.zembrel"), docs_ / ("L." + extension250)); // no room for its "-wal"
    // 255 - 8 - 9 = 238 bytes of the extension are kept.
    EXPECT_EQ(LegacyDocument(docs_ / ("L." + extension250)).scratchStore().filename(),
              "document." + std::string(255 - 8 - 9, 'y'));
    std::string accents;
    for (int i = 0; i < 120; ++i) accents += "\u00e9"; // two bytes each
    // 120 two-byte characters make 240 bytes. Cutting at 238 falls exactly after the 119th
    // character, so no character is split.
    EXPECT_EQ(LegacyDocument(writeDocument("A." + accents)).scratchStore().filename(),
              "document." + accents.substr(0, 2 * 119));
}

TEST_F(LegacyDocumentTest, ReadsThePendingWriteAheadLogAndRemovesEveryCompanionOfTheCopy) {
    const auto url = writeDocument("Plan.zembrel", [](LegacyDocumentWriter& doc) {
        doc.database().setValue("docName", std::string("Older title"));
    });
    {
        // The latest change stays in the -wal, as when the application was not closed cleanly.
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        // NO_CKPT_ON_CLOSE stops SQLite from folding the log into the main file on close, so the
        // update exists only in the -wal.
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.execute("UPDATE ZDATABASE SET ZDOCNAME = 'Latest title'");
    }
    ASSERT_TRUE(fs::exists(docs_ / "Plan.zembrel-wal"));
    const auto before = zgtest::directorySnapshot(docs_);
    {
        LegacyDocument document(url);
        // Reading "Latest title" shows that the -wal was copied beside the scratch store and
        // applied.
        EXPECT_EQ(document.documentName(), "Latest title");
        const auto [directory, names] = scratchDirectory();
        EXPECT_EQ(names, (std::set<std::string>{"document.zembrel", "document.zembrel-wal"}));
        const fs::path copy = document.scratchStore();
        // Whatever a store leaves beside its file goes with the copy.
        zgtest::writeFileBytes(copy.string() + "-shm", "index");
        zgtest::writeFileBytes(copy.string() + "-journal", "journal");
    }
    EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);

    // Through a link, the log is the one beside the linked file, where SQLite keeps it.
    fs::create_directories(dir_.path() / "links");
    // The link's own folder has no -wal. The title can only be "Latest title" if the log beside
    // the target file is used.
    fs::create_symlink(url, dir_.path() / "links" / "Link.zembrel");
    EXPECT_EQ(LegacyDocument(dir_.path() / "links" / "Link.zembrel").documentName(), "Latest title");
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

TEST_F(LegacyDocumentTest, ATransactionCutShortIsRolledBackNotReadHalfWritten) {
    const auto url = writeDocument("Plan.zembrel", [](LegacyDocumentWriter& doc) {
        doc.database().setValue("docName", std::string("Committed title"));
    });
    // Rollback-journal mode, so the later transaction writes a -journal file instead of a -wal.
    objectstore::sqlite::Database(url.string(), SQLITE_OPEN_READWRITE).execute("PRAGMA journal_mode=DELETE");
    // The files as a crash leaves them: a transaction has spilled pages into the store, the
    // journal beside it holds the pages as they were.
    const fs::path crashed = docs_ / "Crashed.zembrel";
    const fs::path withoutJournal = dir_.path() / "Bare.zembrel";
    {
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        // A one-page cache and a 200000-byte blob make SQLite write changed pages into the main
        // file before commit, while the journal keeps the old pages.
        db.execute("PRAGMA cache_size=1; BEGIN; UPDATE ZDATABASE SET ZDOCNAME = 'Half-written title';"
                   "CREATE TABLE SPILL(X); INSERT INTO SPILL VALUES (zeroblob(200000));");
        // The copies are taken while the transaction is still open, giving the files a crash would
        // leave. ROLLBACK then restores the user's document.
        fs::copy_file(url, crashed);
        fs::copy_file(url.string() + "-journal", crashed.string() + "-journal");
        fs::copy_file(url, withoutJournal);
        db.execute("ROLLBACK");
    }
    // Without its journal the store is in the middle of the transaction: damaged or half-written.
    auto bareTitle = [&]() -> std::string {
        try {
            // Opened read-only with no journal beside it, the copy cannot be rolled back. An error
            // is returned as its text, so a failure also counts as "not the committed title".
            objectstore::sqlite::Database bare(withoutJournal.string(), SQLITE_OPEN_READONLY);
            auto statement = bare.prepare("SELECT ZDOCNAME FROM ZDATABASE");
            return statement.step() ? std::string(statement.columnText(0)) : std::string();
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    EXPECT_NE(bareTitle(), "Committed title");
    const auto before = zgtest::directorySnapshot(docs_);
    // With the journal present, the reader's copy is rolled back before reading. The user's files,
    // hot journal included, stay as they were.
    EXPECT_EQ(LegacyDocument(crashed).documentName(), "Committed title");
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

TEST_F(LegacyDocumentTest, OpensABinaryDocument) {
    const auto url = docs_ / "Plan.ebrin";
    {
        LegacyDocumentWriter doc;
        doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Why?");
        doc.write(url, objectstore::BinaryStoreType);
    }
    const std::string bytes = zgtest::fileBytes(url);
    // The first eight bytes are the binary store's signature, which the reader uses to recognise
    // the format.
    ASSERT_EQ(bytes.substr(0, 8), "CoreData");
    {
        LegacyDocument document(url);
        EXPECT_EQ(document.database().nodes().size(), 1u);
        EXPECT_EQ(scratchDirectory().second, std::set<std::string>{"document.ebrin"});
    }
    // Opening a binary document leaves its bytes unchanged too.
    EXPECT_EQ(zgtest::fileBytes(url), bytes);
}

TEST_F(LegacyDocumentTest, DocumentNameIsTheTrimmedStoredNameElseTheFileNameWithoutItsLastExtension) {
    const std::tuple<std::string, std::optional<std::string>, std::string> rows[] = {
        {"Plan.zembrel", "  Quarterly plan\n", "Quarterly plan"},
        {"Plan.zembrel", "", "Plan"},
        {"Plan.zembrel", " \t\n ", "Plan"},
        {"a.b.zembrel", std::nullopt, "a.b"},
        {"Plan", std::nullopt, "Plan"},
    };
    // Each row gets its own numbered folder, because several rows share the file name
    // "Plan.zembrel".
    int n = 0;
    for (const auto& [name, docName, expected] : rows) {
        // The stored name is trimmed at both ends. If it is empty after trimming or unset, the
        // file name without its last extension is used, so "a.b.zembrel" gives "a.b".
        const auto url = writeDocument(std::to_string(++n) + "/" + name, [&docName = docName](LegacyDocumentWriter& doc) {
            if (docName) doc.database().setValue("docName", *docName);
        });
        EXPECT_EQ(LegacyDocument(url).documentName(), expected) << name;
    }
}

TEST_F(LegacyDocumentTest, EveryFailureNamesTheUsersFileAndLeavesNothingBehind) {
    using Case = LegacyDocumentError::Case;
    const auto write = [](const std::string& bytes) {
        return [bytes](const fs::path& url) { zgtest::writeFileBytes(url, bytes); };
    };
    // The 16-byte SQLite header string, built with an explicit length so its closing zero byte is
    // kept.
    const std::string sqliteMagic("SQLite format 3\0", 16);
    struct Row {
        std::string name;
        std::function<void(const fs::path&)> make;
        Case expected;
        std::string text; // the full text; for storeLoadFailed only what precedes the underlying error
    };
    // The store kind is recognised from the first bytes. The whole signature must be present and
    // match in letter case: files shorter than it, or with it in lower case, are not documents.
    std::vector<Row> rows = {
        {"missing.zembrel", nullptr, Case::fileNotFound, "No file at " + (docs_ / "missing.zembrel").string()},
        {"empty.zembrel", write(""), Case::notAZembrelDocument, "empty.zembrel is not a Zembrel Core Data document"},
        {"short.zembrel", write("SQLite"), Case::notAZembrelDocument, "short.zembrel is not a Zembrel Core Data document"},
        {"short.ebrin", write("CoreDat"), Case::notAZembrelDocument, "short.ebrin is not a Zembrel Core Data document"},
        {"notes.txt", write("Plan: ask why, then how.\n"), Case::notAZembrelDocument,
         "notes.txt is not a Zembrel Core Data document"},
        {"lower.zembrel", write("sqlite format 3" + std::string(100, '\0')), Case::notAZembrelDocument,
         "lower.zembrel is not a Zembrel Core Data document"},
        {"lower.ebrin", write("coredata" + std::string(100, '\0')), Case::notAZembrelDocument,
         "lower.ebrin is not a Zembrel Core Data document"},
        // Files that cannot be opened for reading: a socket refuses every open, also for root.
        {"socket.zembrel",
         [](const fs::path& url) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path has a fixed size, so the path's length is checked before strcpy writes
             // into it.
             ASSERT_LT(url.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, url.c_str());
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             // Binding creates the socket file at url. Closing the descriptor leaves that file in
             // place.
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         Case::notAZembrelDocument, "socket.zembrel is not a Zembrel Core Data document"},
        // A named pipe without a writer reads as empty rather than blocking the run.
        {"pipe.zembrel", [](const fs::path& url) { ASSERT_EQ(mkfifo(url.c_str(), 0600), 0); },
         Case::notAZembrelDocument, "pipe.zembrel is not a Zembrel Core Data document"},
        {"damaged.zembrel", write(sqliteMagic + std::string(4096, 'x')), Case::storeLoadFailed,
         "Could not open damaged.zembrel: "},
        {"truncated.zembrel",
         [&](const fs::path& url) {
             // The first 5000 bytes of a real document keep a valid header but lose the rest of
             // the file.
             const auto whole = writeDocument("whole.zembrel");
             zgtest::writeFileBytes(url, zgtest::fileBytes(whole).substr(0, 5000));
         },
         Case::storeLoadFailed, "Could not open truncated.zembrel: "},
        {"damaged.ebrin", write("CoreData" + std::string(100, 'x')), Case::storeLoadFailed,
         "Could not open damaged.ebrin: "},
        {"nodb.zembrel",
         [](const fs::path& url) {
             // A store made through the model's container with only a Domain saved. It loads, but
             // holds no Database record.
             ZembrelDataModel::ZPersistentContainer container("nodb");
             container.load(url, std::string(objectstore::SQLiteStoreType));
             container.loadPersistentStores([](const auto&, const auto* error) { ASSERT_EQ(error, nullptr); });
             container.viewContext().insertNewObject("Domain").setValue("label", std::string("Lonely"));
             container.viewContext().save();
         },
         Case::noDatabase, "nodb.zembrel opened but holds no Database record"},
    };

    // Every file is made before the snapshot, so the opening loop must leave each of them
    // unchanged.
    for (const Row& row : rows)
        if (row.make) row.make(docs_ / row.name);
    const auto before = zgtest::directorySnapshot(docs_);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            // Each opening must throw; reaching the next line means the file opened.
            LegacyDocument document(docs_ / row.name);
            ADD_FAILURE() << "opened";
        } catch (const LegacyDocumentError& e) {
            EXPECT_EQ(e.case_(), row.expected);
            EXPECT_EQ(e.url(), docs_ / row.name);
            // For load failures the description ends with the underlying error's text, so the row
            // holds only the prefix.
            if (row.expected == Case::storeLoadFailed) {
                ASSERT_TRUE(e.underlying());
                try {
                    std::rethrow_exception(e.underlying());
                } catch (const std::exception& underlying) {
                    EXPECT_EQ(e.description(), row.text + underlying.what());
                }
            } else {
                EXPECT_EQ(e.description(), row.text);
                EXPECT_FALSE(e.underlying());
            }
            // what() returns the same text as description().
            EXPECT_STREQ(e.what(), e.description().c_str());
        }
        // Checked after each row, so a failure path that leaves a scratch copy is tied to that
        // row.
        EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    }
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

// A directory exists, but reading its first bytes fails. This comes out as std::system_error with
// is_a_directory, not as LegacyDocumentError, and the message names only the file name.
TEST_F(LegacyDocumentTest, ADirectoryExistsButItsFirstBytesCannotBeRead) {
    fs::create_directories(docs_ / "Folder.zembrel");
    try {
        LegacyDocument document(docs_ / "Folder.zembrel");
        ADD_FAILURE() << "opened";
    } catch (const LegacyDocumentError& e) {
        ADD_FAILURE() << e.description();
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
        EXPECT_EQ(std::string(e.what()), "cannot read Folder.zembrel: " + e.code().message());
    }
}

// These cases are built directly through their factories. migrationFailed and storeLoadFailed each
// append the cause's description after their own text.
TEST(LegacyDocumentError, TextsOfTheCasesTheReaderDoesNotRaiseItself) {
    const fs::path url = "/some/where/Plan.zembrel";
    const auto cause = std::make_exception_ptr(objectstore::ObjectStoreError::damagedStore(url, "bad page"));
    const auto migration = LegacyDocumentError::migrationFailed(url, cause);
    EXPECT_EQ(migration.case_(), LegacyDocumentError::Case::migrationFailed);
    EXPECT_EQ(migration.description(),
              "Could not migrate Plan.zembrel to the current model: " +
                  objectstore::ObjectStoreError::damagedStore(url, "bad page").description());
    // The expected text shows that the system_error's what() contributes its own text, a colon and
    // the error code's message.
    const auto copy = LegacyDocumentError::storeLoadFailed(
        url, std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::no_space_on_device), "cannot copy")));
    EXPECT_EQ(copy.description(),
              "Could not open Plan.zembrel: cannot copy: " + std::make_error_code(std::errc::no_space_on_device).message());
    std::ostringstream out;
    // Streaming an error writes its description.
    out << LegacyDocumentError::noDatabase(url);
    EXPECT_EQ(out.str(), "Plan.zembrel opened but holds no Database record");
}

// MARK: - Hostile documents

TEST_F(LegacyDocumentTest, AJournalCannotMakeTheReaderDeleteOrWaitOnTheFileItNames) {
    // The journal's super-journal record can name any file. Each case checks that opening neither
    // changes that file nor blocks on it.
    const auto url = writeCrashedDocument("Crashed.zembrel");
    const fs::path journal = url.string() + "-journal";
    const std::string ordinaryJournal = zgtest::fileBytes(journal);
    const fs::path outside = dir_.path() / "outside";
    fs::create_directories(outside);
    const fs::path canary = outside / "canary.txt";
    zgtest::writeFileBytes(canary, "keep me\n");
    const fs::path pipe = outside / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    // Each name the journal's super-journal record may give: any file, a named pipe, the document
    // itself by its full path and by a name relative to the working directory, its own journal.
    const fs::path named[] = {canary, pipe, url, "Crashed.zembrel", journal};
    const fs::path oldDirectory = fs::current_path();
    // Working directory set to docs_, so the relative name "Crashed.zembrel" refers to the
    // document itself.
    fs::current_path(docs_);
    for (const fs::path& name : named) {
        SCOPED_TRACE(name.string());
        // The journal is restored before each round, so each record is added to the original
        // journal and earlier rounds leave no trace.
        zgtest::writeFileBytes(journal, ordinaryJournal);
        zgtest::appendSuperJournalRecord(journal, name.string());
        const auto before = zgtest::directorySnapshot(docs_);
        // The open must still roll back the journal and read "Committed title".
        const bool inTime = zgtest::endsInTime(
            [&] { EXPECT_EQ(LegacyDocument(url).documentName(), "Committed title"); }, pipe);
        EXPECT_TRUE(inTime) << "the reader waited on the named pipe";
        EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
        EXPECT_EQ(zgtest::fileBytes(canary), "keep me\n");
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    }
    // The working directory is process-wide, so it is put back for later tests.
    fs::current_path(oldDirectory);
}

// MARK: - Messages

namespace {

// What `attempt` answers when run in a child process as an unprivileged user (nobody, 65534)
// when this process is root, who reads every file whatever its mode; as this user otherwise.
std::string asUnprivilegedUser(const std::function<std::string()>& attempt) {
    int channel[2];
    // The pipe carries the child's answer back, since the child's memory goes with it when it
    // exits.
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Only root changes identity; otherwise the test's own user tries, and mode-none files and
        // unsearchable folders deny it too.
        if (geteuid() == 0) {
            // Groups are dropped before the user id, because after setuid the process may no
            // longer change them. Exit code 3 fails the parent's status check.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            // Changing credentials clears the process's dumpable flag, and this sets it again.
            prctl(PR_SET_DUMPABLE, 1);
        }
        std::string answer;
        try {
            answer = attempt();
        } catch (const std::exception& e) {
            answer = std::string("unexpected: ") + e.what();
        }
        const char* p = answer.data();
        std::size_t left = answer.size();
        // write may send fewer bytes than asked, so the loop continues from where it stopped.
        while (left > 0) {
            const ssize_t n = write(channel[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        // _exit skips the atexit handlers and static destructors the child inherited from the test
        // process through fork.
        _exit(0);
    }
    // The parent closes its write end; otherwise read would never see end-of-file once the child
    // exits.
    close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return answer;
}

std::string openingAnswer(const fs::path& url) {
    try {
        // Turns the outcome into text so it can cross the pipe, keeping the two exception types
        // apart.
        LegacyDocument document(url);
        return "opened";
    } catch (const LegacyDocumentError& e) {
        return "LegacyDocumentError: " + e.description();
    } catch (const std::system_error& e) {
        return "system_error: " + std::string(e.what());
    }
}

} // namespace

TEST_F(LegacyDocumentTest, AFileThatCannotBeReadSaysSoAndWhy) {
    // The unprivileged user reaches the documents' folder but may not read these.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    // Execute-only for group and others lets the unprivileged user pass through dir_ and docs_
    // without listing or reading them.
    fs::permissions(docs_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const auto locked = writeDocument("Locked.zembrel");
    // No permissions at all, so only root could read it, and root's attempt runs as the
    // unprivileged user.
    fs::permissions(locked, fs::perms::none);
    const auto sealed = writeDocument("Sealed/Plan.zembrel");
    // The folder is readable and writable but not searchable, so files inside cannot be reached
    // even by name.
    fs::permissions(sealed.parent_path(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string denied = std::make_error_code(std::errc::permission_denied).message();

    // The failure comes as system_error, not LegacyDocumentError, naming only the file name with
    // the permission-denied text.
    EXPECT_EQ(asUnprivilegedUser([&] { return openingAnswer(locked); }),
              "system_error: cannot read Locked.zembrel: " + denied);
    EXPECT_EQ(asUnprivilegedUser([&] { return openingAnswer(sealed); }),
              "system_error: cannot read Plan.zembrel: " + denied);
    // Missing files are still missing, also behind a folder that can be searched.
    EXPECT_EQ(asUnprivilegedUser([&] { return openingAnswer(docs_ / "Missing.zembrel"); }),
              "LegacyDocumentError: No file at " + (docs_ / "Missing.zembrel").string());
    // Search permission is restored so the temporary directory can be removed at the end.
    fs::permissions(sealed.parent_path(), fs::perms::owner_all);
}

namespace {

// Rewrites the checksums of every frame of a write-ahead log after its pages were changed (the
// log's own cumulative checksum, in the byte order its magic names).
void resealWriteAheadLog(std::string& wal) {
    // Reads a 32-bit word at byte offset at, in big- or little-endian order.
    auto u32 = [&](std::size_t at, bool bigEndian) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(wal[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) { // checksums are stored big-endian
        for (int i = 0; i < 4; ++i) wal[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    };
    // The lowest bit of the magic picks the byte order used to read words for the checksum.
    const bool bigEndian = (static_cast<std::uint8_t>(wal[3]) & 1) != 0;
    // The page size sits at offset 8 of the 32-byte header and is read big-endian.
    const std::size_t pageSize = u32(8, true);
    // Frame checksums continue from the header's own checksum at offsets 24 and 28, and each
    // frame's result seeds the next frame.
    std::uint32_t s0 = u32(24, true), s1 = u32(28, true);
    // Adds words in pairs, 8 bytes per step. s0 is updated first, then s1 using the new s0.
    auto add = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; i += 8) {
            s0 += u32(i, bigEndian) + s1;
            s1 += u32(i + 4, bigEndian) + s0;
        }
    };
    // Frames start after the 32-byte header, each a 24-byte header plus one page. A trailing
    // partial frame is left as it is.
    for (std::size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
        // The sum covers the frame header's first 8 bytes and the page, but not the checksum
        // fields, which are written at offsets 16 and 20.
        add(frame, 8);
        add(frame + 24, pageSize);
        put32(frame + 16, s0);
        put32(frame + 20, s1);
    }
}

} // namespace

TEST_F(LegacyDocumentTest, AStoreThatFailsWithAWriteAheadLogBesideItSaysTheLogMayBeDamaged) {
    const auto url = writeDocument("Plan.zembrel");
    {
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.execute("UPDATE ZDATABASE SET ZDOCNAME = 'Latest title'; UPDATE ZNODE SET ZLABEL = 'Why not?'");
    }
    const fs::path wal = url.string() + "-wal";
    std::string log = zgtest::fileBytes(wal);
    ASSERT_GT(log.size(), 32u);
    // Every logged page but the first gets a b-tree page type that does not exist.
    const std::size_t pageSize = 4096;
    // Assumes the log's pages are 4096 bytes. Each frame starts with its page number as a
    // big-endian 32-bit value.
    for (std::size_t frame = 32; frame + 24 + pageSize <= log.size(); frame += 24 + pageSize)
        if (log[frame + 3] != 1 || log[frame] != 0 || log[frame + 1] != 0 || log[frame + 2] != 0) log[frame + 24] = 0x55;
    // Without new checksums SQLite would treat the changed frames as invalid and ignore them, so
    // the store would open normally.
    resealWriteAheadLog(log);
    zgtest::writeFileBytes(wal, log);

    try {
        LegacyDocument document(url);
        ADD_FAILURE() << "opened: " << document.documentName();
    } catch (const LegacyDocumentError& e) {
        EXPECT_EQ(e.case_(), LegacyDocumentError::Case::storeLoadFailed);
        EXPECT_TRUE(e.description().starts_with("Could not open Plan.zembrel: ")) << e.description();
        // After the load error comes a hint naming the log by its file name.
        EXPECT_TRUE(e.description().ends_with("; its write-ahead log Plan.zembrel-wal may be damaged"))
            << e.description();
    }

    // Without a log beside it, a damaged store says nothing of one.
    const std::string sqliteMagic("SQLite format 3\0", 16);
    // The same damaged store as earlier, with no -wal beside it.
    zgtest::writeFileBytes(docs_ / "Damaged.zembrel", sqliteMagic + std::string(4096, 'x'));
    try {
        LegacyDocument document(docs_ / "Damaged.zembrel");
        ADD_FAILURE() << "opened";
    } catch (const LegacyDocumentError& e) {
        EXPECT_EQ(e.description().find("write-ahead"), std::string::npos) << e.description();
    }
}

// MARK: - Interrupts and exits

namespace {

// A child process that opens the document over and over (or holds it open) until it is killed.
pid_t childOpening(const fs::path& url, bool holdOpen, int ready) {
    const pid_t child = fork();
    // The parent returns at once; the child never returns from here.
    if (child != 0) return child;
    try {
        if (holdOpen) {
            // Held open: the child opens once, signals ready and waits forever, so the kill
            // arrives while the scratch copy exists.
            LegacyDocument document(url);
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(4);
            for (;;) pause();
        }
        const char byte = 1;
        if (write(ready, &byte, 1) != 1) _exit(4);
        // Otherwise each iteration opens and destroys a document, so a kill lands somewhere in
        // copying, loading or removal.
        for (;;) LegacyDocument document(url);
    } catch (...) {
        // Any exception ends the child with code 5, which fails the parent's check for death by
        // signal.
        _exit(5);
    }
}

} // namespace

TEST_F(LegacyDocumentTest, AnInterruptLeavesNoScratchCopyBehind) {
    // A document with a log, so that the store's own private copy is made too while it loads.
    const auto url = writeDocument("Plan.zembrel");
    {
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        // Leaves the change in the -wal, so each load also copies and applies a log.
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.execute("UPDATE ZDATABASE SET ZDOCNAME = 'Latest title'");
    }
    const auto before = zgtest::directorySnapshot(docs_);
    int round = 0;
    // Each signal is sent once to a child holding a document open and once to a child opening
    // repeatedly.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (bool holdOpen : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (holdOpen ? ", held open" : ", while loading"));
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = childOpening(url, holdOpen, ready[1]);
            close(ready[1]);
            char byte = 0;
            // Blocks until the child has written its ready byte.
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            // The sleep grows by 37 ms per round (87, 124, 161 ms), so the three kills during
            // opening land at different points.
            if (holdOpen) EXPECT_FALSE(scratchFiles().empty());
            // Somewhere in copying, loading or releasing.
            else std::this_thread::sleep_for(std::chrono::milliseconds(50 + 37 * ++round));
            ASSERT_EQ(kill(child, signal), 0);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // The child must still die by the signal it was sent, so cleanup neither swallows it
            // nor turns it into a normal exit.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            // Checked after every round, so each signal and timing must leave tmp_ empty.
            EXPECT_EQ(scratchFiles(), std::set<std::string>{});
        }
    }
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
    // The test's own directories, on the same list, were left alone by the children.
    EXPECT_TRUE(fs::exists(dir_.path()));
}

TEST_F(LegacyDocumentTest, ExitingWithADocumentOpenLeavesNoScratchCopyBehind) {
    const auto url = writeDocument("Plan.zembrel");
    // std::exit runs atexit handlers and static destructors; std::quick_exit runs only
    // at_quick_exit handlers. Cleanup must happen under both.
    for (bool quick : {false, true}) {
        const pid_t child = fork();
        if (child == 0) {
            static LegacyDocument* kept = nullptr; // reachable: no leak report at exit
            // The document is never deleted, so its destructor never runs and only exit-time
            // cleanup can remove the copy.
            kept = new LegacyDocument(url);
            // An empty path means no copy was made, which would pass the later check trivially;
            // exit code 6 fails the test instead.
            if (kept->scratchStore().empty()) _exit(6);
            if (quick) std::quick_exit(0);
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(scratchFiles(), std::set<std::string>{}) << (quick ? "quick_exit" : "exit");
    }
}
