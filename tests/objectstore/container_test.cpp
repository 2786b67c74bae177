/*
 * Checks how a PersistentContainer loads its store descriptions and what happens when a save is
 * refused. Each description is loaded in turn, and the callback reports each outcome once. Only
 * descriptions that load add a store to the coordinator. Read-only stores refuse a save but keep
 * the pending changes, and a store whose primary-key counter is at its limit makes save throw. The
 * helper storeWithOneTag writes a SQLite store with one saved Tag, which the later tests reopen.
 */
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

using namespace objectstore;
using objectstore::fixtures::load;
using objectstore::fixtures::sql;

TEST(PersistentContainer, EachDescriptionIsReportedOnceAndFailuresAddNoStore) {
    TemporaryDirectory dir;
    // A fresh container starts with exactly one default description, and
    // setPersistentStoreDescriptions then replaces it with the five below.
    PersistentContainer container("c", fixtures::kitchenSinkModel());
    EXPECT_EQ(container.name(), "c");
    ASSERT_EQ(container.persistentStoreDescriptions().size(), 1u);
    container.setPersistentStoreDescriptions({
        {.url = dir.path() / "a.xml", .type = "XML"},
        {.url = {}},
        {.url = dir.path() / "missing.sqlite", .isReadOnly = true},
        {.url = dir.path(), .type = std::string(SQLiteStoreType)},
        {.type = std::string(InMemoryStoreType)},
    });
    std::vector<std::optional<ObjectStoreError::Case>> outcomes;
    container.loadPersistentStores([&](const PersistentStoreDescription&, const ObjectStoreError* e) {
        outcomes.push_back(e ? std::optional(e->case_()) : std::nullopt);
        if (e) {
            EXPECT_FALSE(e->description().empty());
        }
    });
    using C = ObjectStoreError::Case;
    // Outcomes come back in description order: an unknown type, an empty URL, a read-only URL with
    // no file, a directory opened as SQLite, and the in-memory store, the only one that loads.
    EXPECT_EQ(outcomes, (std::vector<std::optional<C>>{C::unsupportedStoreType, C::missingStoreLocation,
                                                       C::storeNotFound, C::notAStore, std::nullopt}));
    ASSERT_EQ(container.persistentStoreCoordinator().persistentStores().size(), 1u);
    EXPECT_EQ(container.persistentStoreCoordinator().persistentStores()[0]->type(), InMemoryStoreType);

    container.viewContext().insertNewObject("Tag");
    container.viewContext().save();
    EXPECT_FALSE(container.viewContext().insertedObjects().size());
    // The first Tag saved to this store gets primary key 1.
    EXPECT_EQ(container.viewContext().fetch({.entityName = "Tag"}).at(0)->primaryKey(), 1);
}

namespace {

std::filesystem::path storeWithOneTag(const TemporaryDirectory& dir) {
    const auto url = dir.path() / "s.sqlite";
    auto store = load(url, fixtures::kitchenSinkModel());
    store.context().insertNewObject("Tag");
    store.context().save();
    return url;
}

} // namespace

TEST(PersistentContainer, ReadOnlyStoresRefuseToSave) {
    TemporaryDirectory dir;
    const auto url = storeWithOneTag(dir);
    // The trailing true opens the saved store read-only, so the insert below is allowed but the
    // save must fail.
    auto loaded = load(url, fixtures::kitchenSinkModel(), std::string(SQLiteStoreType), true);
    ASSERT_FALSE(loaded.error);
    loaded.context().insertNewObject("Tag");
    try {
        loaded.context().save();
        ADD_FAILURE() << "saved";
    } catch (const ObjectStoreError& e) {
        EXPECT_EQ(e.case_(), ObjectStoreError::Case::readOnlyStore);
    }
    EXPECT_TRUE(loaded.context().hasChanges()); // a failed save keeps the changes
}

TEST(PersistentContainer, ExhaustedPrimaryKeysFailTheSave) {
    TemporaryDirectory dir;
    const auto url = storeWithOneTag(dir);
    // Raising the Tag counter to the largest 64-bit signed value leaves no key for the next
    // insert, so the save throws.
    sql(url, "UPDATE Z_PRIMARYKEY SET Z_MAX = 9223372036854775807 WHERE Z_NAME = 'Tag'");
    auto loaded = load(url, fixtures::kitchenSinkModel());
    ASSERT_FALSE(loaded.error);
    loaded.context().insertNewObject("Tag");
    EXPECT_THROW(loaded.context().save(), ObjectStoreError);
}
