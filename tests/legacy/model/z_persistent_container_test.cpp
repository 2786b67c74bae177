/*
 * Tests how the persistent container loads and shares the document model, describes its single
 * store, opens a document and reports a broken one. A death test builds fake resource bundles in
 * temporary directories, one for each installation fault. It checks which checkpoint message
 * `loadDocumentModel` stops at and confirms that the first directory holding a bundle is the one
 * used. The helpers create the bundle layout and the version info text that these bundles share.
 */
#include "legacy/model/z_persistent_container.hpp"

#include "objectstore/bundle.hpp"
#include "objectstore/temporary_directory.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace ZembrelDataModel;
using objectstore::TemporaryDirectory;

namespace {

const char* bundleName = "ZembrelDataModel_ZembrelDataModel.bundle";

// The real model shipped beside the test executable; the death test copies its "Document 18.mom"
// into its fake bundles.
std::filesystem::path installedMomd() { return objectstore::executableDirectory() / bundleName / "Document.momd"; }

// A bundle in a fresh directory whose Document.momd holds `files` (name -> content); with
// `withMomd` false the bundle is empty.
void makeBundle(const std::filesystem::path& dir, bool withMomd, const std::map<std::string, std::string>& files = {}) {
    // With `withMomd` false, only the bundle directory is created, which gives a bundle that has
    // no model directory inside it.
    const auto momd = dir / bundleName / "Document.momd";
    std::filesystem::create_directories(withMomd ? momd : dir / bundleName);
    // Each entry becomes one file inside Document.momd, with the map key as the file name.
    for (const auto& [name, content] : files) std::ofstream(momd / name) << content;
}

// Names "Document 18" as the current model version, matching the .mom file name that the bundles
// use.
const char* versionInfo = R"(<plist version="1.0"><dict><key>NSManagedObjectModel_CurrentVersionName</key>
<string>Document 18</string></dict></plist>)";

} // namespace

TEST(ZPersistentContainer, TheModelIsLoadedOnceAndShared) {
    const auto& model = ZPersistentContainer::managedObjectModel();
    ASSERT_TRUE(model);
    EXPECT_NE(model->entity("Database"), nullptr);
    // A second call returns the same model object, so the model is loaded once and then shared.
    EXPECT_EQ(model.get(), ZPersistentContainer::managedObjectModel().get());
    // A container given store options still uses the same shared model.
    ZPersistentContainer first("One"), second("Two", objectstore::StoreOptions{{"ignored", true}});
    EXPECT_EQ(first.sharedManagedObjectModel(), model);
    EXPECT_EQ(second.sharedManagedObjectModel(), model);
    EXPECT_EQ(second.name(), "Two");
}

TEST(ZPersistentContainer, LoadDescribesExactlyTheOneStore) {
    ZPersistentContainer container("Plan");
    container.load("/tmp/a.zembrel", "SQLite");
    // A second `load` replaces the first description instead of adding one, and the binary store
    // constant turns into the type name "Binary".
    container.load("/tmp/b.zembrel", std::string(objectstore::BinaryStoreType));
    ASSERT_EQ(container.persistentStoreDescriptions().size(), 1u);
    const auto& d = container.persistentStoreDescriptions()[0];
    EXPECT_EQ(d.url, "/tmp/b.zembrel");
    EXPECT_EQ(d.type, "Binary");
    EXPECT_TRUE(d.shouldInferMappingModelAutomatically);
    EXPECT_TRUE(d.shouldMigrateStoreAutomatically);
    EXPECT_FALSE(d.isReadOnly);
    EXPECT_FALSE(d.shouldAddStoreAsynchronously);
    // Every description carries the list of classes allowed for secure decoding in binary stores.
    const auto classes = d.options.find(objectstore::BinaryStoreSecureDecodingClassesKey);
    ASSERT_NE(classes, d.options.end());
    EXPECT_EQ(std::get<std::vector<std::string>>(classes->second), (std::vector<std::string>{"NSColor", "NSFont"}));
}

TEST(ZPersistentContainer, OpensADocumentAndReportsAFailedOne) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "Plan.zembrel";
    {
        zgtest::LegacyDocumentWriter doc;
        doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Why?");
        doc.write(url);
    }
    ZPersistentContainer container("Plan");
    container.load(url, "SQLite");
    int calls = 0;
    container.loadPersistentStores([&](const auto& description, const objectstore::ObjectStoreError* error) {
        ++calls;
        EXPECT_EQ(description.url, url);
        EXPECT_EQ(error, nullptr);
    });
    // The callback runs once for the single described store.
    EXPECT_EQ(calls, 1);
    container.viewContext().setRetainsRegisteredObjects(true);
    const auto databases = container.viewContext().fetch({.entityName = "Database", .fetchLimit = 1});
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0]->toMany("nodes").size(), 1u);

    // The file starts like an SQLite file but holds only zero bytes after that, so opening it must
    // report an error.
    std::ofstream(dir.path() / "broken.zembrel") << "SQLite format 3" << std::string(100, '\0');
    ZPersistentContainer broken("broken");
    broken.load(dir.path() / "broken.zembrel", "SQLite");
    std::string message;
    broken.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* error) {
        if (error) message = error->description();
    });
    EXPECT_FALSE(message.empty());
}

TEST(ZPersistentContainerDeathTest, InstallationFaultsStopAtTheirCheckpoint) {
    // The "threadsafe" style re-runs the test binary for each death check instead of forking the
    // current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::ifstream in(installedMomd() / "Document 18.mom");
    const std::string document18((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(document18.empty());

    // One directory per fault: no bundle, a bundle without Document.momd, an unparsable .mom file,
    // no VersionInfo.plist, a model lacking the Database entity, and a working copy.
    TemporaryDirectory none, empty, unreadable, noVersion, noDatabase, good;
    makeBundle(empty.path(), false);
    makeBundle(unreadable.path(), true, {{"VersionInfo.plist", versionInfo}, {"Document 18.mom", "<plist><dict>"}});
    makeBundle(noVersion.path(), true, {{"Document 18.mom", document18}});
    makeBundle(noDatabase.path(), true,
               {{"VersionInfo.plist", versionInfo},
                {"Document 18.mom", R"(<plist version="1.0"><dict><key>entities</key><array><dict><key>name</key>
<string>Node</string></dict></array></dict></plist>)"}});
    makeBundle(good.path(), true, {{"VersionInfo.plist", versionInfo}, {"Document 18.mom", document18}});

    EXPECT_DEATH(loadDocumentModel({none.path()}), "unable to find bundle named ZembrelDataModel_ZembrelDataModel");
    // Directories are searched in order, so `none` is skipped and the empty bundle in the next
    // directory fails at checkpoint 1.
    EXPECT_DEATH(loadDocumentModel({none.path(), empty.path()}), "Failed to find model file\\.  Checkpoint 1");
    EXPECT_DEATH(loadDocumentModel({unreadable.path()}), "Failed to load model file\\.  Checkpoint 2");
    // A missing version info file fails at the same checkpoint as an unreadable model file.
    EXPECT_DEATH(loadDocumentModel({noVersion.path()}), "Failed to load model file\\.  Checkpoint 2");
    // A model that parses but has no Database entity gets past loading and stops at checkpoint 3.
    EXPECT_DEATH(loadDocumentModel({noDatabase.path()}), "Failed to load model file\\.  Checkpoint 3");
    // The first directory holding a bundle wins.
    EXPECT_NE(loadDocumentModel({none.path(), good.path(), noDatabase.path()})->entity("Database"), nullptr);
}
