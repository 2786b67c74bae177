/*
 * Tests mapping one object model onto another and migrating a store along such a mapping. Each
 * test builds small two-entity models through itemModel, varying the value attribute's type, the
 * owner relationship's cardinality or an extra attribute. It then either asks
 * MappingModel::inferred or MappingModel::parse for a mapping and checks its per-attribute
 * entries, or writes a store through a PersistentContainer, migrates it with
 * MigrationManager::migrateStore and reads the result back through a read-only container and raw
 * SQL. Refusals are expected as ObjectStoreError throws, and sqliteStoreFits compares a store
 * file's tables and columns with a model.
 */
#include "objectstore/mapping_model.hpp"

#include "objectstore/migration_manager.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/sqlite_database.hpp"
#include "objectstore/sqlite_store.hpp"
#include "objectstore/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace objectstore;

namespace {

using T = AttributeType;

// Item { value; owner -> Owner }, Owner { items ->> Item }, with the value's type, the owner's
// kind and an extra attribute as given.
std::shared_ptr<const ManagedObjectModel> itemModel(T valueType, bool ownerToMany = false,
                                                    std::vector<AttributeDescription> extra = {}) {
    // "value" is always the first attribute, so any extra attribute sits at index 1, which the
    // tests rely on when they read attributes[1].
    std::vector<AttributeDescription> attributes{{.name = "value", .attributeType = valueType}};
    for (auto& a : extra) attributes.push_back(std::move(a));
    std::vector<EntityDescription> entities;
    // maxCount 0 makes owner to-many and 1 makes it to-one; Owner is given no attributes and no
    // relationships, so owner has no inverse.
    entities.emplace_back("Item", std::move(attributes),
                          std::vector<RelationshipDescription>{{.name = "owner", .destinationEntityName = "Owner",
                                                                .maxCount = ownerToMany ? 0 : 1}});
    entities.emplace_back("Owner", std::vector<AttributeDescription>{}, std::vector<RelationshipDescription>{});
    // Every model built here has the name "Items", the name the mapping files below give as source
    // and destination model.
    return ManagedObjectModel::make(std::move(entities), {}, {}, "Items");
}

} // namespace

TEST(MappingModel, TheInferredMappingAllowsOnlyWideningChanges) {
    // Each row gives the source type of value, the destination type and whether an inferred
    // mapping must exist: Integer16 to Integer64 is inferred, Integer64 to Integer16 is not, and a
    // string kept as a string is the identity case.
    const struct {
        T from, to;
        bool inferred;
    } cases[] = {
        {T::integer16AttributeType, T::integer64AttributeType, true}, {T::integer32AttributeType, T::doubleAttributeType, true},
        {T::integer64AttributeType, T::floatAttributeType, true},     {T::stringAttributeType, T::stringAttributeType, true},
        {T::integer64AttributeType, T::integer16AttributeType, false}, {T::doubleAttributeType, T::integer64AttributeType, false},
        {T::floatAttributeType, T::doubleAttributeType, false},       {T::stringAttributeType, T::integer32AttributeType, false},
        {T::booleanAttributeType, T::integer64AttributeType, false},  {T::dateAttributeType, T::doubleAttributeType, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MappingModel::inferred(itemModel(c.from), itemModel(c.to)).has_value(), c.inferred)
            << readableName(c.from) << " -> " << readableName(c.to);
    // Same attribute types, but owner turning from to-one into to-many, so a change of a
    // relationship's cardinality alone also leaves no inferred mapping.
    EXPECT_FALSE(MappingModel::inferred(itemModel(T::stringAttributeType), itemModel(T::stringAttributeType, true)));

    // A new attribute takes its default; a mapping keeps nothing the destination lacks.
    const auto added = MappingModel::inferred(
        itemModel(T::stringAttributeType),
        itemModel(T::stringAttributeType, false, {{.name = "count", .attributeType = T::integer32AttributeType, .defaultValue = std::int64_t{7}}}));
    ASSERT_TRUE(added);
    // Item is the first entity itemModel builds, hence index 0.
    const EntityMapping& item = added->entityMappings()[0];
    // The added count attribute has no source attribute; its constant is the destination default
    // 7.
    EXPECT_EQ(item.attributes[1].source, nullptr);
    EXPECT_EQ(item.attributes[1].constant, AttributeValue(std::int64_t{7}));
    // Relationship entries are pointers; owner is carried over under its own name.
    EXPECT_EQ(item.relationships[0]->name, "owner");
}

TEST(MappingModel, FilesAreCheckedAgainstTheirModels) {
    // The source has an Integer16 value; the destination has an Integer64 value plus an optional
    // string label.
    const auto from = itemModel(T::integer16AttributeType);
    const auto to = itemModel(T::integer64AttributeType, false, {{.name = "label", .attributeType = T::stringAttributeType}});
    // Wraps the given attribute-mapping dicts into a property list with one Item-to-Item entity
    // mapping.
    auto file = [](const std::string& attributeMappings) {
        return R"(<plist version="1.0"><dict><key>sourceModel</key><string>Items</string>
<key>destinationModel</key><string>Items</string><key>entityMappings</key><array><dict>
<key>destinationEntity</key><string>Item</string><key>sourceEntity</key><string>Item</string>
<key>attributeMappings</key><array>)" + attributeMappings + "</array></dict></array></dict></plist>";
    };
    const auto mapping = MappingModel::parse(
        file(R"(<dict><key>destination</key><string>label</string><key>constant</key><string>new</string></dict>
<dict><key>destination</key><string>value</string><key>default</key><true/></dict>)"),
        from, to);
    // The file lists label first, yet attributes[0] is value (taken from its default, so no
    // source) and attributes[1] is label, so entries follow the destination's attribute order, not
    // the file's.
    EXPECT_EQ(mapping.entityMappings()[0].attributes[0].source, nullptr);
    EXPECT_EQ(mapping.entityMappings()[0].attributes[1].constant, AttributeValue(std::string("new")));

    // Each line must be refused: a destination the model lacks, a source the source model lacks,
    // an Integer16 source feeding a string, a text constant for a number, and a destination with
    // no source, constant or default.
    for (const char* bad : {
             R"(<dict><key>destination</key><string>nothing</string><key>default</key><true/></dict>)",
             R"(<dict><key>destination</key><string>label</string><key>source</key><string>nothing</string></dict>)",
             R"(<dict><key>destination</key><string>label</string><key>source</key><string>value</string></dict>)",
             R"(<dict><key>destination</key><string>value</string><key>constant</key><string>text</string></dict>)",
             R"(<dict><key>destination</key><string>value</string></dict>)",
         })
        EXPECT_THROW((void)MappingModel::parse(file(bad), from, to), ObjectStoreError) << bad;
    // Text that is not a complete property list is refused with the same error type.
    EXPECT_THROW((void)MappingModel::parse("<plist><dict>", from, to), ObjectStoreError);
}

TEST(MigrationManager, KeepsKeysRefusesAnExistingDestinationAndChecksFit) {
    TemporaryDirectory dir("migration-manager");
    const auto from = itemModel(T::integer16AttributeType);
    const auto to = itemModel(T::doubleAttributeType);
    const auto source = dir.path() / "source.sqlite";
    {
        PersistentContainer container("source", from);
        container.setPersistentStoreDescriptions({{.url = source}});
        container.loadPersistentStores({});
        auto& owner = container.viewContext().insertNewObject("Owner");
        // Items 1, 2 and 3 are written; item 2 gets no owner.
        for (int i = 1; i <= 3; ++i) {
            auto& item = container.viewContext().insertNewObject("Item");
            item.setValue("value", std::int64_t{i});
            if (i != 2) item.setToOne("owner", &owner);
        }
        container.viewContext().save();
        // Deletes the first fetched item; the checks below show it was the one with value 1 and
        // primary key 1.
        container.viewContext().deleteObject(*container.viewContext().fetch({.entityName = "Item"})[0]);
        container.viewContext().save();
    }
    EXPECT_TRUE(sqliteStoreFits(source, *from));
    const MigrationManager manager(from, to);
    // Integer16 to double is inferred, so the optional can be dereferenced.
    const auto mapping = *MappingModel::inferred(from, to);
    const auto destination = dir.path() / "destination.sqlite";
    manager.migrateStore(source, mapping, destination);
    EXPECT_TRUE(sqliteStoreFits(destination, *to));
    PersistentContainer check("check", to);
    check.setPersistentStoreDescriptions({{.url = destination, .isReadOnly = true}});
    check.loadPersistentStores({});
    const auto items = check.viewContext().fetch({.entityName = "Item"});
    ASSERT_EQ(items.size(), 2u);
    // The Integer16 values come back converted to doubles, and item 2 still has no owner while
    // item 3 keeps one.
    EXPECT_EQ(items[0]->value("value"), AttributeValue(2.0));
    EXPECT_EQ(items[0]->toOne("owner"), nullptr);
    EXPECT_EQ(items[1]->value("value"), AttributeValue(3.0));
    EXPECT_NE(items[1]->toOne("owner"), nullptr);
    // Primary keys are kept (the first item was deleted before).
    sqlite::Database db(destination.string(), SQLITE_OPEN_READONLY);
    // group_concat joins the Z_PK column, so "2,3" means the keys were copied, not renumbered from
    // 1.
    auto st = db.prepare("SELECT group_concat(Z_PK) FROM ZITEM");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "2,3");

    // The destination file now exists, so a second migration to it is refused.
    EXPECT_THROW(manager.migrateStore(source, mapping, destination), ObjectStoreError);
    // The structure test looks at columns and tables: one extra column, and the store fits no more.
    sqlite::Database(source.string(), SQLITE_OPEN_READWRITE).execute("ALTER TABLE ZOWNER ADD COLUMN ZEXTRA INTEGER");
    EXPECT_FALSE(sqliteStoreFits(source, *from));
    // A missing file is an error rather than a store that does not fit.
    EXPECT_THROW((void)sqliteStoreFits(dir.path() / "missing", *from), ObjectStoreError);
}

TEST(MigrationManager, RefusesObjectsTheDestinationModelWouldNotSave) {
    TemporaryDirectory dir("migration-refused");
    const auto from = itemModel(T::stringAttributeType);
    const auto source = dir.path() / "source.sqlite";
    {
        PersistentContainer container("source", from);
        container.setPersistentStoreDescriptions({{.url = source}});
        container.loadPersistentStores({});
        for (const char* value : {"a", "b"})
            container.viewContext().insertNewObject("Item").setValue("value", std::string(value));
        container.viewContext().save();
    }
    // A new required attribute: without a default no item has a value for it.
    const auto colour = [](AttributeValue defaultValue) {
        return itemModel(T::stringAttributeType, false,
                         {{.name = "colour", .attributeType = T::stringAttributeType, .isOptional = false,
                           .defaultValue = std::move(defaultValue)}});
    };
    const struct {
        const char* what;
        std::shared_ptr<const ManagedObjectModel> to;
        std::string refusal;
    } cases[] = {
        {"without a default", colour(AttributeValue()),
         "Validation failed: Item.colour is a required value. Item.colour is a required value."},
        {"with a default", colour(AttributeValue(std::string("red"))), ""},
    };
    // Each case migrates into its own file. Success must match an empty refusal and a fitting
    // store; failure must be validationFailed with the exact message and must leave no destination
    // file behind.
    for (const auto& c : cases) {
        const auto destination = dir.path() / (std::string(c.what) + ".sqlite");
        const MigrationManager manager(from, c.to);
        try {
            manager.migrateStore(source, *MappingModel::inferred(from, c.to), destination);
            EXPECT_EQ(c.refusal, "") << c.what;
            EXPECT_TRUE(sqliteStoreFits(destination, *c.to)) << c.what;
        } catch (const ObjectStoreError& e) {
            EXPECT_EQ(e.case_(), ObjectStoreError::Case::validationFailed) << c.what;
            EXPECT_EQ(e.description(), c.refusal) << c.what;
            EXPECT_FALSE(std::filesystem::exists(destination)) << c.what;
        }
    }
}
