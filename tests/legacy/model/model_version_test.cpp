// Model versions and migration on a family of four test versions with a bundle written here:
// Test 1 -> Test 2 adds an attribute and turns an integer into a double (inferred mapping),
// Test 2 -> Test 3 renames an attribute (mapping file), Test 4 has the structure of Test 3.
#include "legacy/model/model_version.hpp"

#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/progress.hpp"
#include "objectstore/sqlite_database.hpp"
#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace ZembrelDataModel;
using objectstore::TemporaryDirectory;

namespace {

// The enum's integer value plus one is the number used in every name, so test_3 (value 2) belongs
// to "Test 3".
enum class TestVersion { test_1, test_2, test_3, test_4 };

// Function-local static read by modelBundle. useBundle overwrites it, so every later model or
// mapping lookup uses whichever bundle was written last, including across tests.
std::filesystem::path& bundleDirectory() {
    static std::filesystem::path dir;
    return dir;
}

} // namespace

// Plugs TestVersion into the ModelVersion machinery. all() lists the newest version first. The
// detection test expects a Test 3 store to come out as Test 4, which has the same structure and
// comes earlier in this list.
template <> struct ZembrelDataModel::ModelVersionTraits<TestVersion> {
    static std::vector<TestVersion> all() {
        return {TestVersion::test_4, TestVersion::test_3, TestVersion::test_2, TestVersion::test_1};
    }
    static TestVersion current() { return TestVersion::test_4; }
    // For example, test_2 has value 1 and gives "Test 2" and "test_2". The display name matches
    // the .mom file names and the model names inside the .cdm files, and caseName appears in the
    // death-test messages.
    static std::string name(TestVersion v) { return "Test " + std::to_string(static_cast<int>(v) + 1); }
    static std::string caseName(TestVersion v) { return "test_" + std::to_string(static_cast<int>(v) + 1); }
    // test_4 is last; every other version steps one value up, so test_1 goes to test_2.
    static std::optional<TestVersion> successor(TestVersion v) {
        if (v == TestVersion::test_4) return std::nullopt;
        return static_cast<TestVersion>(static_cast<int>(v) + 1);
    }
    // Opens the path useBundle last stored and dereferences the result directly, so a bundle must
    // be written before any model is looked up.
    static objectstore::Bundle modelBundle() { return *objectstore::Bundle::open(bundleDirectory()); }
    static std::string modelDirectoryName() { return "Test.momd"; }
    // Only Test 1 to Test 2 uses a mapping inferred from the two models. Every other version goes
    // through mappingModelFileToSuccessor. A failed inference gives nullopt, not an empty list.
    static std::optional<std::vector<objectstore::MappingModel>> mappingModelsToSuccessor(TestVersion v) {
        if (v != TestVersion::test_1) return mappingModelFileToSuccessor(v);
        auto inferred = objectstore::MappingModel::inferred(managedObjectModel(v), managedObjectModel(TestVersion::test_2));
        if (!inferred) return std::nullopt;
        return std::vector<objectstore::MappingModel>{std::move(*inferred)};
    }
};

// Compile-time check that the specialization meets the ModelVersion concept, so a missing or
// misdeclared trait fails the build rather than a test.
static_assert(ModelVersion<TestVersion>);

namespace {

using TV = TestVersion;

// Builds a model plist with two related entities, Owner and Item. Only the model name and Item's
// attribute list change between versions, so each version differs only where the tests expect it
// to.
std::string model(const std::string& name, const std::string& itemAttributes) {
    return R"(<plist version="1.0"><dict><key>name</key><string>)" + name +
           R"(</string><key>entities</key><array>
<dict><key>name</key><string>Owner</string><key>attributes</key><array>
  <dict><key>name</key><string>name</string><key>type</key><integer>700</integer></dict></array>
  <key>relationships</key><array><dict><key>name</key><string>items</string><key>destination</key><string>Item</string>
  <key>inverse</key><string>owner</string><key>maxCount</key><integer>0</integer></dict></array></dict>
<dict><key>name</key><string>Item</string><key>attributes</key><array>)" +
           itemAttributes + R"(</array>
  <key>relationships</key><array><dict><key>name</key><string>owner</string><key>destination</key><string>Owner</string>
  <key>inverse</key><string>items</string></dict></array></dict>
</array></dict></plist>)";
}

// `extra` is pasted unchanged inside the attribute's dict, e.g. a default value or an optional
// flag.
std::string attribute(const std::string& name, int type, const std::string& extra = {}) {
    return "<dict><key>name</key><string>" + name + "</string><key>type</key><integer>" + std::to_string(type) +
           "</integer>" + extra + "</dict>";
}

// Shared by Tests 2 to 4. Its default of 7 is why items migrated from Test 1, which has no count,
// read count 7 afterwards.
const std::string countAttribute = attribute("count", 200, "<key>default</key><integer>7</integer>");

// Maps bundle-relative paths to file texts. Test 3 and Test 4 differ only in their model names.
// The Test 2 to Test 3 mapping maps source name to destination title. The Test 3 to Test 4 mapping
// has no entity mappings at all.
std::map<std::string, std::string> familyFiles() {
    const std::string v3 = model("Test 3", attribute("title", 700) + attribute("size", 500) + countAttribute);
    return {
        {"Test.momd/Test 1.mom", model("Test 1", attribute("name", 700) + attribute("size", 100))},
        {"Test.momd/Test 2.mom", model("Test 2", attribute("name", 700) + attribute("size", 500) + countAttribute)},
        {"Test.momd/Test 3.mom", v3},
        {"Test.momd/Test 4.mom", model("Test 4", attribute("title", 700) + attribute("size", 500) + countAttribute)},
        {"Test 2 to Test 3.cdm", R"(<plist version="1.0"><dict>
<key>sourceModel</key><string>Test 2</string><key>destinationModel</key><string>Test 3</string>
<key>entityMappings</key><array><dict><key>destinationEntity</key><string>Item</string>
<key>sourceEntity</key><string>Item</string><key>attributeMappings</key><array>
<dict><key>destination</key><string>title</string><key>source</key><string>name</string></dict></array></dict></array>
</dict></plist>)"},
        {"Test 3 to Test 4.cdm", R"(<plist version="1.0"><dict><key>sourceModel</key><string>Test 3</string>
<key>destinationModel</key><string>Test 4</string></dict></plist>)"},
    };
}

// Writes the family's bundle into `dir` without the files named in `leaveOut`, and uses it.
void useBundle(const std::filesystem::path& dir, const std::set<std::string>& leaveOut = {},
               const std::map<std::string, std::string>& replace = {}) {
    // The .momd subdirectory must exist first, because an ofstream does not create missing
    // directories.
    std::filesystem::create_directories(dir / "Test.momd");
    for (const auto& [file, text] : familyFiles()) {
        // leaveOut drops files to test missing models or mappings. replace swaps in other text,
        // for example a broken plist or a changed model.
        if (leaveOut.count(file)) continue;
        auto it = replace.find(file);
        std::ofstream(dir / file) << (it == replace.end() ? text : it->second);
    }
    // Set only after every file is written, so the next lookup opens a complete bundle.
    bundleDirectory() = dir;
}

// A store of the version: an owner "Ann" with items "a" (size 3) and "b" (size 4).
void writeStore(const std::filesystem::path& url, TV version) {
    // Each store is written with the model of its own version and saved once, after the owner and
    // both items are inserted.
    objectstore::PersistentContainer container("test", managedObjectModel(version));
    container.setPersistentStoreDescriptions({{.url = url}});
    container.loadPersistentStores({});
    auto& ctx = container.viewContext();
    auto& ann = ctx.insertNewObject("Owner");
    ann.setValue("name", std::string("Ann"));
    // From Test 3 on, the label attribute is called title; before that it is name.
    const std::string label = version >= TV::test_3 ? "title" : "name";
    for (auto [name, size] : {std::pair{"a", 3}, std::pair{"b", 4}}) {
        auto& item = ctx.insertNewObject("Item");
        item.setValue(label, std::string(name));
        item.setValue("size", std::int64_t{size});
        item.setToOne("owner", &ann);
    }
    ctx.save();
}

// Each item as "title:size:count:owner", in key order.
std::vector<std::string> itemsOf(const std::filesystem::path& url, TV version) {
    objectstore::PersistentContainer container("test", managedObjectModel(version));
    // Opened read-only, so reading a store before a byte comparison (as
    // NoStepsCopiesTheSourceOrDoesNothing does) leaves it unchanged.
    container.setPersistentStoreDescriptions({{.url = url, .isReadOnly = true}});
    std::string failure;
    // Any load error is kept as its description and compared with "", so a failed load shows its
    // message instead of only an empty item list.
    container.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* e) {
        if (e) failure = e->description();
    });
    EXPECT_EQ(failure, "");
    std::vector<std::string> items;
    for (auto* item : container.viewContext().fetch({.entityName = "Item"})) {
        const auto* owner = item->toOne("owner");
        // Strings are returned as they are and integers in decimal. Doubles go through
        // std::to_string with six decimals, so 3.0 becomes "3.000000". Any other value becomes
        // "-".
        auto text = [](const objectstore::AttributeValue& v) -> std::string {
            if (const auto* s = std::get_if<std::string>(&v)) return *s;
            if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
            if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
            return "-";
        };
        std::string line = text(item->value(version >= TV::test_3 ? "title" : "name")) + ":" + text(item->value("size"));
        // Only Test 2 and later models have count.
        if (version >= TV::test_2) line += ":" + text(item->value("count"));
        items.push_back(line + ":" + (owner ? text(owner->value("name")) : "-"));
    }
    return items;
}

// TMPDIR pointed at a fresh directory for the test, to see the temporary stores.
class MigrationTest : public ::testing::Test {
protected:
    // Writes the full bundle into its own directory. It then saves the previous TMPDIR and points
    // TMPDIR at tmp_, so temporaryDirectoryIsEmpty can show whether a migration left intermediate
    // stores behind.
    void SetUp() override {
        useBundle(bundle_.path());
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    // Restores the old TMPDIR, or removes the variable if it was unset before, so later tests see
    // the original environment.
    void TearDown() override {
        if (oldTmp_) setenv("TMPDIR", oldTmp_->c_str(), 1);
        else unsetenv("TMPDIR");
    }
    bool temporaryDirectoryIsEmpty() const { return std::filesystem::is_empty(tmp_.path()); }

    // Three separate directories. Snapshots of dir_ therefore see only the test's own stores, and
    // tmp_ sees only temporary files.
    TemporaryDirectory bundle_{"versions-bundle"};
    TemporaryDirectory tmp_{"versions-tmp"};
    TemporaryDirectory dir_{"versions-docs"};
    std::optional<std::string> oldTmp_;
};

} // namespace

TEST_F(MigrationTest, SuccessorsAndDetectionNewestFirst) {
    EXPECT_EQ(name(TV::test_2), "Test 2");
    EXPECT_EQ(successor(TV::test_3), TV::test_4);
    EXPECT_EQ(successor(TV::test_4), std::nullopt);
    // Test 3 is expected to be detected as Test 4, since both have the same structure and the
    // newer version is listed first.
    const struct {
        TV written;
        TV detected;
    } cases[] = {{TV::test_1, TV::test_1}, {TV::test_2, TV::test_2}, {TV::test_3, TV::test_4}, {TV::test_4, TV::test_4}};
    for (const auto& c : cases) {
        // One store file per written version, all in dir_.
        const auto url = dir_.path() / ("store" + name(c.written));
        writeStore(url, c.written);
        EXPECT_EQ(versionOfStore<TV>(url), c.detected) << name(c.written);
    }
    std::ofstream(dir_.path() / "text.txt") << "no store";
    // A text file and a path that does not exist both give nullopt rather than an error.
    EXPECT_EQ(versionOfStore<TV>(dir_.path() / "text.txt"), std::nullopt);
    EXPECT_EQ(versionOfStore<TV>(dir_.path() / "missing"), std::nullopt);
    // A column the model does not know, or one it lacks, and the store fits no version.
    const auto extra = dir_.path() / "extra";
    writeStore(extra, TV::test_2);
    // Adds a column directly in SQLite to a Test 2 store. The store then matches no model, so
    // detection gives nullopt.
    objectstore::sqlite::Database(extra.string(), SQLITE_OPEN_READWRITE).execute("ALTER TABLE ZITEM ADD COLUMN ZCOLOUR VARCHAR");
    EXPECT_EQ(versionOfStore<TV>(extra), std::nullopt);
}

// Test 1 to Test 4 takes three steps: inferred, then two mapping files. The 100-unit parent gets
// one child worth all 100 units, counting one unit per step (3 of 3). The source bytes and the
// temporary directory are checked afterwards.
TEST_F(MigrationTest, ThreeHopsInferredThenMappedWithProgress) {
    const auto source = dir_.path() / "old.store";
    const auto target = dir_.path() / "new.store";
    writeStore(source, TV::test_1);
    const std::string before = zgtest::fileBytes(source);
    ASSERT_EQ(migrationSteps(TV::test_1, TV::test_4).size(), 3u);

    auto parent = objectstore::Progress::make(100);
    migrateStore(source, target, TV::test_4, false, parent.get());
    // Shows every step took effect: size became a double (3.000000), count took its default 7,
    // name became title, and the owner link survived.
    EXPECT_THAT(itemsOf(target, TV::test_4), ::testing::ElementsAre("a:3.000000:7:Ann", "b:4.000000:7:Ann"));
    EXPECT_TRUE(zgtest::fileBytes(source) == before);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0].pendingUnitCount, 100);
    EXPECT_EQ(parent->children()[0].progress->totalUnitCount(), 3);
    EXPECT_EQ(parent->children()[0].progress->completedUnitCount(), 3);
    EXPECT_EQ(parent->completedUnitCount(), 100);
    EXPECT_DOUBLE_EQ(parent->fractionCompleted(), 1.0);
}

TEST_F(MigrationTest, OneStepLeavesOnlySourceAndTarget) {
    const auto source = dir_.path() / "old.store";
    const auto target = dir_.path() / "new.store";
    writeStore(source, TV::test_2);
    EXPECT_EQ(migrationSteps(TV::test_2, TV::test_3).size(), 1u);
    migrateStore(source, target, TV::test_3, false);
    EXPECT_THAT(itemsOf(target, TV::test_3), ::testing::ElementsAre("a:3.000000:7:Ann", "b:4.000000:7:Ann"));
    // Only source and target remain in dir_; no intermediate store is left beside them.
    EXPECT_EQ(zgtest::directorySnapshot(dir_.path()).size(), 2u);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());

    // Asked to, the source goes once the target is in place.
    std::filesystem::remove(target);
    // With deleteSource true, the source is removed and the target still holds both items.
    migrateStore(source, target, TV::test_3, true);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(itemsOf(target, TV::test_3).size(), 2u);
}

TEST_F(MigrationTest, NoStepsCopiesTheSourceOrDoesNothing) {
    const auto source = dir_.path() / "doc.store";
    const auto copy = dir_.path() / "copy.store";
    writeStore(source, TV::test_4);
    const std::string before = zgtest::fileBytes(source);
    EXPECT_TRUE(migrationSteps(TV::test_4, TV::test_4).empty());
    // A file already at the target path is replaced by the copy.
    std::ofstream(copy) << "an older file";
    migrateStore(source, copy, TV::test_4, false);
    EXPECT_EQ(itemsOf(copy, TV::test_4), itemsOf(source, TV::test_4));
    EXPECT_TRUE(zgtest::fileBytes(source) == before);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());

    // Target = source (also spelled differently) and nothing to do: nothing happens, deleteSource
    // or not.
    migrateStore(source, dir_.path() / "." / "doc.store", TV::test_4, true);
    // Both paths name the same file and there are no steps, so even with deleteSource true the
    // source bytes stay as they were.
    EXPECT_TRUE(zgtest::fileBytes(source) == before);
}

// An undetectable source produces a stdout message, not an exception. out.store is not created,
// and the source survives despite deleteSource being true.
TEST_F(MigrationTest, AnUndetectedVersionIsReportedAndChangesNothing) {
    const auto source = dir_.path() / "text.store";
    std::ofstream(source) << "not a store";
    ::testing::internal::CaptureStdout();
    migrateStore(source, dir_.path() / "out.store", TV::test_4, true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "issue loading file. Potentially unknown file version.\n");
    EXPECT_EQ(zgtest::directorySnapshot(dir_.path()), (std::map<std::string, std::string>{{"text.store", "not a store"}}));
}

TEST_F(MigrationTest, AFailingStepLeavesTargetAndSourceAsTheyWere) {
    const auto source = dir_.path() / "old.store";
    const auto target = dir_.path() / "new.store";
    writeStore(source, TV::test_1);
    // The structure fits Test 1, a value does not: the second row's size is text.
    objectstore::sqlite::Database(source.string(), SQLITE_OPEN_READWRITE).execute("UPDATE ZITEM SET ZSIZE = 'big' WHERE Z_PK = 2");
    std::ofstream(target) << "the user's target";
    const auto before = zgtest::directorySnapshot(dir_.path());
    // The migration throws, yet the existing target and the source are unchanged, even though
    // deleteSource is true.
    EXPECT_THROW(migrateStore(source, target, TV::test_4, true), objectstore::ObjectStoreError);
    EXPECT_TRUE(zgtest::directorySnapshot(dir_.path()) == before);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST_F(MigrationTest, AStepTheDestinationModelRefusesLeavesTargetAndSourceAsTheyWere) {
    // Test 4 gains a required attribute without a default, which no migrated item can have.
    const std::string colour = attribute("colour", 700, "<key>optional</key><false/>");
    // Writes the replacement bundle inside dir_ before the snapshot is taken, so only the
    // migration's own changes could show in the comparison.
    useBundle(dir_.path() / "bundle", {},
              {{"Test.momd/Test 4.mom",
                model("Test 4", attribute("title", 700) + attribute("size", 500) + countAttribute + colour)}});
    const auto source = dir_.path() / "old.store";
    const auto target = dir_.path() / "new.store";
    writeStore(source, TV::test_3);
    std::ofstream(target) << "the user's target";
    const auto before = zgtest::directorySnapshot(dir_.path());
    EXPECT_THROW(migrateStore(source, target, TV::test_4, true), objectstore::ObjectStoreError);
    EXPECT_TRUE(zgtest::directorySnapshot(dir_.path()) == before);
    EXPECT_TRUE(temporaryDirectoryIsEmpty());
}

TEST_F(MigrationTest, VersionsWithoutAModelArePassedOverInDetection) {
    const auto url = dir_.path() / "doc.store";
    // The store is written while the full bundle from SetUp is in use. Only after that are the
    // Test 3 and Test 4 models removed.
    writeStore(url, TV::test_2);
    TemporaryDirectory partial("versions-partial");
    useBundle(partial.path(), {"Test.momd/Test 4.mom", "Test.momd/Test 3.mom"});
    EXPECT_EQ(versionOfStore<TV>(url), TV::test_2);
}

TEST(ModelVersionDeathTest, InstallationFaultsStopWithTheirMessages) {
    // In the threadsafe style each death check re-runs the test in a child process up to that
    // statement. The child therefore rebuilds the bundle set by the useBundle call just before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Three bundles, each with one fault: a missing model, an unreadable model, and no mapping
    // files.
    TemporaryDirectory noModel("versions-a"), badModel("versions-b"), noMappings("versions-c");
    useBundle(noModel.path(), {"Test.momd/Test 2.mom"});
    EXPECT_DEATH((void)managedObjectModel(TV::test_2), "model version test_2 not found");
    useBundle(badModel.path(), {}, {{"Test.momd/Test 2.mom", "<plist><dict>"}});
    EXPECT_DEATH((void)managedObjectModel(TV::test_2), "cannot open model at .*Test 2\\.mom");
    useBundle(noMappings.path(), {"Test 2 to Test 3.cdm", "Test 3 to Test 4.cdm"});
    EXPECT_DEATH((void)mappingModelToSuccessor(TV::test_2), "no mapping model found for test_2 to test_3");
    // mappingModelsToSuccessor_ reports a different message from mappingModelToSuccessor for the
    // missing Test 3 to Test 4 file.
    EXPECT_DEATH((void)mappingModelsToSuccessor_(TV::test_3), "no mapping from test_3 to test_4");
    EXPECT_DEATH((void)migrationSteps(TV::test_2, TV::test_4), "no mapping model found for test_2 to test_3");
    // Asking for a path backwards, from test_4 down to test_1, stops with its own message.
    EXPECT_DEATH((void)migrationSteps(TV::test_4, TV::test_1), "couldn't find mapping models");
    // The last version has no successor, so the lookup returns empty instead of stopping, even
    // with the mapping files missing.
    EXPECT_FALSE(mappingModelToSuccessor(TV::test_4).has_value());
}
