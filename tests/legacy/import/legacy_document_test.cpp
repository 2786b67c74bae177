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
#include "support/files.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

using namespace ZembrelLegacyImport;
using zgtest::LegacyDocumentWriter;
namespace fs = std::filesystem;

namespace {

// The extension of a scratch copy's name "ZembrelLegacyImport-" + upper-case UUID + "." + extension;
// none for any other name.
std::optional<std::string> scratchExtension(const std::string& name) {
    const std::string prefix = "ZembrelLegacyImport-";
    if (!name.starts_with(prefix) || name.size() < prefix.size() + 37) return std::nullopt;
    const std::string uuid = name.substr(prefix.size(), 36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = uuid[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
    }
    if (name[prefix.size() + 36] != '.') return std::nullopt;
    return name.substr(prefix.size() + 37);
}

// Every test runs with TMPDIR pointing at a fresh, empty directory, and checks that the reader
// left nothing in it.
class LegacyDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(docs_);
        fs::create_directories(tmp_);
        if (const char* old = std::getenv("TMPDIR")) oldTmpdir_ = old;
        setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_) setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
        EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    }

    std::set<std::string> scratchFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path writeDocument(const std::string& name, const std::function<void(LegacyDocumentWriter&)>& fill = {}) {
        LegacyDocumentWriter doc;
        doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Why?");
        if (fill) fill(doc);
        fs::create_directories((docs_ / name).parent_path());
        doc.write(docs_ / name);
        return docs_ / name;
    }

    objectstore::TemporaryDirectory dir_{"legacy-document-test"};
    fs::path docs_ = dir_.path() / "docs";
    fs::path tmp_ = dir_.path() / "tmp";
    std::optional<std::string> oldTmpdir_;
};


} // namespace

TEST_F(LegacyDocumentTest, OpensASQLiteDocumentFromAScratchCopyAndRemovesItOnRelease) {
    const auto url = writeDocument("Plan.zembrel");
    const auto before = zgtest::directorySnapshot(docs_);
    {
        LegacyDocument document(url);
        EXPECT_EQ(document.url(), url);
        EXPECT_EQ(document.database().nodes().size(), 1u);
        EXPECT_EQ(document.database().domains().first()->label(), "IBIS");

        const auto scratch = scratchFiles();
        ASSERT_EQ(scratch.size(), 1u);
        EXPECT_EQ(scratchExtension(*scratch.begin()), "zembrel") << *scratch.begin();
        EXPECT_EQ(zgtest::fileBytes(tmp_ / *scratch.begin()), before.at("Plan.zembrel"));
    }
    EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

TEST_F(LegacyDocumentTest, TheScratchCopyKeepsTheExtensionAsSpelledAndHasAFreshName) {
    const std::pair<std::string, std::string> rows[] = {
        {"Plan.Dravik", "Dravik"}, {"Plan", "zembrel"}, {"a.b.quorrel", "quorrel"}, {"Trailing.", "zembrel"}};
    for (const auto& [name, extension] : rows) {
        const auto url = writeDocument(name);
        LegacyDocument first(url), second(url);
        const auto scratch = scratchFiles();
        ASSERT_EQ(scratch.size(), 2u) << name; // one copy per opening, each with its own UUID
        for (const auto& file : scratch) EXPECT_EQ(scratchExtension(file), extension) << file;
    }
}

TEST_F(LegacyDocumentTest, ReadsThePendingWriteAheadLogAndRemovesEveryCompanionOfTheCopy) {
    const auto url = writeDocument("Plan.zembrel", [](LegacyDocumentWriter& doc) {
        doc.database().setValue("docName", std::string("Older title"));
    });
    {
        // The latest change stays in the -wal, as when the application was not closed cleanly.
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.execute("UPDATE ZDATABASE SET ZDOCNAME = 'Latest title'");
    }
    ASSERT_TRUE(fs::exists(docs_ / "Plan.zembrel-wal"));
    const auto before = zgtest::directorySnapshot(docs_);
    {
        LegacyDocument document(url);
        EXPECT_EQ(document.documentName(), "Latest title");
        const auto scratch = scratchFiles();
        ASSERT_EQ(scratch.size(), 2u);
        const fs::path copy = tmp_ / *scratch.begin();
        EXPECT_EQ(*std::next(scratch.begin()), copy.filename().string() + "-wal");
        // Whatever a store leaves beside its file goes with the copy.
        zgtest::writeFileBytes(copy.string() + "-shm", "index");
        zgtest::writeFileBytes(copy.string() + "-journal", "journal");
    }
    EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);

    // Through a link, the log is the one beside the linked file, where SQLite keeps it.
    fs::create_directories(dir_.path() / "links");
    fs::create_symlink(url, dir_.path() / "links" / "Link.zembrel");
    EXPECT_EQ(LegacyDocument(dir_.path() / "links" / "Link.zembrel").documentName(), "Latest title");
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

TEST_F(LegacyDocumentTest, ATransactionCutShortIsRolledBackNotReadHalfWritten) {
    const auto url = writeDocument("Plan.zembrel", [](LegacyDocumentWriter& doc) {
        doc.database().setValue("docName", std::string("Committed title"));
    });
    objectstore::sqlite::Database(url.string(), SQLITE_OPEN_READWRITE).execute("PRAGMA journal_mode=DELETE");
    // The files as a crash leaves them: a transaction has spilled pages into the store, the
    // journal beside it holds the pages as they were.
    const fs::path crashed = docs_ / "Crashed.zembrel";
    const fs::path withoutJournal = dir_.path() / "Bare.zembrel";
    {
        objectstore::sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        db.execute("PRAGMA cache_size=1; BEGIN; UPDATE ZDATABASE SET ZDOCNAME = 'Half-written title';"
                   "CREATE TABLE SPILL(X); INSERT INTO SPILL VALUES (zeroblob(200000));");
        fs::copy_file(url, crashed);
        fs::copy_file(url.string() + "-journal", crashed.string() + "-journal");
        fs::copy_file(url, withoutJournal);
        db.execute("ROLLBACK");
    }
    // Without its journal the store is in the middle of the transaction: damaged or half-written.
    auto bareTitle = [&]() -> std::string {
        try {
            objectstore::sqlite::Database bare(withoutJournal.string(), SQLITE_OPEN_READONLY);
            auto statement = bare.prepare("SELECT ZDOCNAME FROM ZDATABASE");
            return statement.step() ? std::string(statement.columnText(0)) : std::string();
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    EXPECT_NE(bareTitle(), "Committed title");
    const auto before = zgtest::directorySnapshot(docs_);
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
    ASSERT_EQ(bytes.substr(0, 8), "CoreData");
    {
        LegacyDocument document(url);
        EXPECT_EQ(document.database().nodes().size(), 1u);
        ASSERT_EQ(scratchFiles().size(), 1u);
        EXPECT_EQ(scratchExtension(*scratchFiles().begin()), "ebrin");
    }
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
    int n = 0;
    for (const auto& [name, docName, expected] : rows) {
        const auto url = writeDocument(std::to_string(++n) + "/" + name, [&](LegacyDocumentWriter& doc) {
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
    const std::string sqliteMagic("SQLite format 3\0", 16);
    struct Row {
        std::string name;
        std::function<void(const fs::path&)> make;
        Case expected;
        std::string text; // the full text; for storeLoadFailed only what precedes the underlying error
    };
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
             ASSERT_LT(url.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, url.c_str());
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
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
             const auto whole = writeDocument("whole.zembrel");
             zgtest::writeFileBytes(url, zgtest::fileBytes(whole).substr(0, 5000));
         },
         Case::storeLoadFailed, "Could not open truncated.zembrel: "},
        {"damaged.ebrin", write("CoreData" + std::string(100, 'x')), Case::storeLoadFailed,
         "Could not open damaged.ebrin: "},
        {"nodb.zembrel",
         [](const fs::path& url) {
             ZembrelDataModel::ZPersistentContainer container("nodb");
             container.load(url, std::string(objectstore::SQLiteStoreType));
             container.loadPersistentStores([](const auto&, const auto* error) { ASSERT_EQ(error, nullptr); });
             container.viewContext().insertNewObject("Domain").setValue("label", std::string("Lonely"));
             container.viewContext().save();
         },
         Case::noDatabase, "nodb.zembrel opened but holds no Database record"},
    };
    if (geteuid() != 0) // root reads every file whatever its mode
        rows.push_back({"locked.zembrel",
                        [&](const fs::path& url) {
                            write(sqliteMagic)(url);
                            fs::permissions(url, fs::perms::none);
                        },
                        Case::notAZembrelDocument, "locked.zembrel is not a Zembrel Core Data document"});

    for (const Row& row : rows)
        if (row.make) row.make(docs_ / row.name);
    const auto before = zgtest::directorySnapshot(docs_);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            LegacyDocument document(docs_ / row.name);
            ADD_FAILURE() << "opened";
        } catch (const LegacyDocumentError& e) {
            EXPECT_EQ(e.case_(), row.expected);
            EXPECT_EQ(e.url(), docs_ / row.name);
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
            EXPECT_STREQ(e.what(), e.description().c_str());
        }
        EXPECT_EQ(scratchFiles(), std::set<std::string>{});
    }
    EXPECT_EQ(zgtest::directorySnapshot(docs_), before);
}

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

TEST(LegacyDocumentError, TextsOfTheCasesTheReaderDoesNotRaiseItself) {
    const fs::path url = "/some/where/Plan.zembrel";
    const auto cause = std::make_exception_ptr(objectstore::ObjectStoreError::damagedStore(url, "bad page"));
    const auto migration = LegacyDocumentError::migrationFailed(url, cause);
    EXPECT_EQ(migration.case_(), LegacyDocumentError::Case::migrationFailed);
    EXPECT_EQ(migration.description(),
              "Could not migrate Plan.zembrel to the current model: " +
                  objectstore::ObjectStoreError::damagedStore(url, "bad page").description());
    const auto copy = LegacyDocumentError::storeLoadFailed(
        url, std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::no_space_on_device), "cannot copy")));
    EXPECT_EQ(copy.description(),
              "Could not open Plan.zembrel: cannot copy: " + std::make_error_code(std::errc::no_space_on_device).message());
    std::ostringstream out;
    out << LegacyDocumentError::noDatabase(url);
    EXPECT_EQ(out.str(), "Plan.zembrel opened but holds no Database record");
}
