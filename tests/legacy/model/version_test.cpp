/*
 * Checks the document model's version list and the migration of a freshly written document. The
 * first test walks the twenty versions from oldest to newest and compares each one's case name,
 * display name, parse result, hash and successor against a fixed table. The second test writes a
 * one-node document, confirms it reads as the newest version and migrates it to a separate file.
 * It then opens the copy through a persistent container to see that the node survived.
 */
#include "legacy/model/version.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

using namespace ZembrelDataModel;

TEST(Version, TheTwentyCasesTheirNamesAndSuccessors) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"version_1", "Document"},       {"version_1_5", "Document 1.5"}, {"version_1_9", "Document 1.9"},
        {"version_2", "Document 2"},     {"version_3", "Document 3"},     {"version_4", "Document 4"},
        {"version_5", "Document 5"},     {"version_6", "Document 6"},     {"version_7", "Document 7"},
        {"version_8", "Document 8"},     {"version_9", "Document 9"},     {"version_10", "Document 10"},
        {"version_11", "Document 11"},   {"version_12", "Document 12"},   {"version_13", "Document 13"},
        {"version_14", "Document 14"},   {"version_15", "Document 15"},   {"version_16", "Document 16"},
        {"version_17", "Document 17"},   {"version_18", "Document 18"},
    };
    using T = ModelVersionTraits<Version>;
    const auto all = T::all();
    ASSERT_EQ(all.size(), 20u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // `all()` lists versions newest first while `expected` runs oldest first, so entry i maps
        // to all[19 - i]; for example, i = 0 gives all[19], which is version_1.
        const Version v = all[19 - i];
        EXPECT_EQ(caseName(v), expected[i].first);
        EXPECT_EQ(name(v), expected[i].second);
        EXPECT_EQ(versionFromRawValue(expected[i].second), v);
        // A version hashes exactly like its display name, so a version and its name text fall in
        // the same hash bucket.
        EXPECT_EQ(std::hash<Version>{}(v), std::hash<std::string_view>{}(expected[i].second));
        // The successor of entry i is the next newer version, all[18 - i]; the last entry,
        // version_18, has none.
        EXPECT_EQ(successor(v), i + 1 < expected.size() ? std::optional(all[18 - i]) : std::nullopt);
    }
    EXPECT_EQ(all.front(), Version::version_18);
    EXPECT_EQ(all.back(), Version::version_1);
    EXPECT_EQ(T::current(), Version::version_18);
    EXPECT_EQ(successor(Version::version_1_9), Version::version_2);
    EXPECT_EQ(T::modelDirectoryName(), "Document.momd");
    // Parsing is exact: a lower-case first letter, an unknown number, a trailing space and the
    // empty string are all rejected.
    for (const char* text : {"document 1.9", "Document 19", "Document 1.9 ", ""}) EXPECT_EQ(versionFromRawValue(text), std::nullopt) << text;
}

TEST(Version, AWrittenDocumentIsVersion18AndMigratesToACopy) {
    objectstore::TemporaryDirectory dir("version-test");
    const auto source = dir.path() / "Plan.zembrel";
    {
        zgtest::LegacyDocumentWriter doc;
        doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Why?");
        doc.write(source);
    }
    EXPECT_EQ(managedObjectModel(Version::version_18)->name(), "Document 18");
    EXPECT_EQ(versionOfStore<Version>(source), Version::version_18);

    // The whole source file is kept byte for byte so the migration can be shown to leave it
    // untouched.
    const std::string before = zgtest::fileBytes(source);
    const auto copy = dir.path() / "Copy.zembrel";
    migrateStore(source, copy, Version::version_18, false);
    EXPECT_TRUE(zgtest::fileBytes(source) == before);
    ZPersistentContainer container("Copy");
    container.load(copy, "SQLite");
    // Starts as a non-empty marker so the assertion below also fails if the callback never runs; a
    // successful load sets it to "".
    std::string failure = "not loaded";
    container.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* e) {
        failure = e ? e->description() : "";
    });
    ASSERT_EQ(failure, "");
    const auto nodes = container.viewContext().fetch({.entityName = "Node"});
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->value("label"), objectstore::AttributeValue(std::string("Why?")));
}
