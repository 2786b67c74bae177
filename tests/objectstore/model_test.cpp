/*
 * Tests how object models are read: parseModelFile on property-list text built by modelXml,
 * loadManagedObjectModel on versioned model directories, the Document model shipped in a bundle
 * beside the executable, the kitchen-sink fixture, and lookup of attributes and relationships by
 * name. failureOf runs a call and returns the ObjectStoreError case it threw, so the rejection
 * tests compare error kinds, not messages. The lookup test checks entity.attribute and
 * entity.relationship against a linear search of the entity's own lists over randomly generated
 * names.
 */
#include "objectstore/bundle.hpp"
#include "objectstore/model_file.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include <fstream>

using namespace objectstore;

namespace {

// Wraps entity dicts into a complete model property list whose single version identifier is "V 2".
std::string modelXml(const std::string& entities) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>versionIdentifiers</key><array><string>V 2</string></array><key>entities</key><array>)" +
           entities + "</array></dict></plist>";
}

// Any exception other than ObjectStoreError propagates. If f throws nothing, the test is failed
// here and invalidOperation is returned, so a caller expecting another case also reports a
// mismatch.
ObjectStoreError::Case failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ObjectStoreError& e) {
        return e.case_();
    }
    ADD_FAILURE() << "no error";
    return ObjectStoreError::Case::invalidOperation;
}

} // namespace

TEST(ModelFile, ReadsEntitiesAttributesAndRelationships) {
    const auto model = parseModelFile(modelXml(R"(
<dict><key>name</key><string>A</string><key>attributes</key><array>
  <dict><key>name</key><string>n</string><key>type</key><integer>300</integer><key>default</key><integer>-1</integer></dict>
  <dict><key>name</key><string>f</string><key>type</key><integer>600</integer><key>default</key><real>0.1</real>
        <key>optional</key><false/></dict>
  <dict><key>name</key><string>c</string><key>type</key><integer>1800</integer>
        <key>valueTransformerName</key><string>NSSecureUnarchiveFromData</string></dict></array>
 <key>relationships</key><array>
  <dict><key>name</key><string>bs</string><key>destination</key><string>B</string><key>inverse</key><string>a</string>
        <key>maxCount</key><integer>0</integer><key>deleteRule</key><integer>2</integer></dict></array></dict>
<dict><key>name</key><string>B</string><key>className</key><string>BClass</string><key>relationships</key><array>
  <dict><key>name</key><string>a</string><key>destination</key><string>A</string><key>inverse</key><string>bs</string></dict>
</array></dict>)"));
    ASSERT_EQ(model->entities().size(), 2u);
    EXPECT_EQ(model->versionIdentifiers(), std::vector<std::string>{"V 2"});
    const EntityDescription& a = model->entityNamed("A");
    // B's className is used as given, while A, which has none, takes its entity name as its class
    // name.
    EXPECT_EQ(a.managedObjectClassName(), "A");
    EXPECT_EQ(model->entityNamed("B").managedObjectClassName(), "BClass");
    // The integer default is read as std::int64_t and the real default as double, as the std::get
    // calls require.
    EXPECT_EQ(std::get<std::int64_t>(a.attribute("n")->defaultValue), -1);
    EXPECT_EQ(std::get<double>(a.attribute("f")->defaultValue), static_cast<double>(0.1f)); // float precision
    EXPECT_FALSE(a.attribute("f")->isOptional);
    EXPECT_EQ(a.attribute("c")->valueTransformerName, "NSSecureUnarchiveFromData");
    const RelationshipDescription* bs = a.relationship("bs");
    ASSERT_NE(bs, nullptr);
    // maxCount 0 makes bs to-many, and deleteRule 2 is read as cascadeDeleteRule.
    EXPECT_TRUE(bs->isToMany());
    EXPECT_EQ(bs->deleteRule, DeleteRule::cascadeDeleteRule);
    // The inverse is resolved to the very relationship object B holds in the same model, so the
    // pointers compare equal.
    EXPECT_EQ(bs->inverseRelationship, model->entityNamed("B").relationship("a"));
    EXPECT_FALSE(bs->isPersisted); // stored through B.a
    EXPECT_TRUE(bs->inverseRelationship->isPersisted);
    // entityNamed throws for an unknown name, whereas entity, attribute and relationship return
    // null, as the nullptr comparisons in these tests show.
    EXPECT_THROW(model->entityNamed("C"), ObjectStoreError);
}

TEST(ModelFile, RejectsInvalidModels) {
    // Opens an attributes array and an attribute x up to its type key; each case below supplies
    // the type and closes the dicts.
    const char* attr = R"(<key>attributes</key><array><dict><key>name</key><string>x</string><key>type</key>)";
    struct Case {
        const char* name;
        std::string entities;
    } cases[] = {
        {"entity twice", "<dict><key>name</key><string>A</string></dict><dict><key>name</key><string>A</string></dict>"},
        {"bad entity name", "<dict><key>name</key><string>A B</string></dict>"},
        {"unknown attribute type", std::string("<dict><key>name</key><string>A</string>") + attr +
                                       "<integer>1100</integer></dict></array></dict>"},
        {"default of another type", std::string("<dict><key>name</key><string>A</string>") + attr +
                                        "<integer>100</integer><key>default</key><string>1</string></dict></array></dict>"},
        {"Integer 16 default out of range", std::string("<dict><key>name</key><string>A</string>") + attr +
                                                "<integer>100</integer><key>default</key><integer>40000</integer></dict></array></dict>"},
        {"unknown destination", R"(<dict><key>name</key><string>A</string><key>relationships</key><array>
            <dict><key>name</key><string>b</string><key>destination</key><string>B</string></dict></array></dict>)"},
        {"inverse that does not lead back", R"(<dict><key>name</key><string>A</string><key>relationships</key><array>
            <dict><key>name</key><string>b</string><key>destination</key><string>A</string><key>inverse</key><string>c</string></dict>
            <dict><key>name</key><string>c</string><key>destination</key><string>A</string></dict></array></dict>)"},
        {"property name used twice", std::string("<dict><key>name</key><string>A</string>") + attr +
                                         R"(<integer>700</integer></dict></array><key>relationships</key><array>
            <dict><key>name</key><string>x</string><key>destination</key><string>A</string></dict></array></dict>)"},
        {"not a property list", "<dict>"},
    };
    // Every case, the malformed property list included, must fail as invalidModel rather than with
    // some other error kind.
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&] { parseModelFile(modelXml(c.entities)); }), ObjectStoreError::Case::invalidModel) << c.name;
}

TEST(ModelFile, VersionedDirectoryPrefersOmoAndNeedsItsCurrentVersion) {
    TemporaryDirectory dir;
    const auto momd = dir.path() / "Document.momd";
    std::filesystem::create_directory(momd);
    auto write = [](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
    // Neither a missing .mom file nor a .momd directory without VersionInfo.plist yields a model;
    // both report modelNotFound.
    EXPECT_EQ(failureOf([&] { loadManagedObjectModel(dir.path() / "nothing.mom"); }), ObjectStoreError::Case::modelNotFound);
    EXPECT_EQ(failureOf([&] { loadManagedObjectModel(momd); }), ObjectStoreError::Case::modelNotFound);
    write(momd / "VersionInfo.plist", R"(<plist version="1.0"><dict><key>NSManagedObjectModel_CurrentVersionName</key>
<string>Document 2</string></dict></plist>)");
    // Once VersionInfo.plist names a current version with no file for it, the error becomes
    // invalidModel instead.
    EXPECT_EQ(failureOf([&] { loadManagedObjectModel(momd); }), ObjectStoreError::Case::invalidModel);
    write(momd / "Document 2.mom", modelXml("<dict><key>name</key><string>FromMom</string></dict>"));
    // With only "Document 2.mom" present, that file is loaded.
    EXPECT_NE(loadManagedObjectModel(momd)->entity("FromMom"), nullptr);
    write(momd / "Document 2.omo", modelXml("<dict><key>name</key><string>FromOmo</string></dict>"));
    // Once "Document 2.omo" exists beside the .mom of the same version, the .omo is the one
    // loaded.
    EXPECT_NE(loadManagedObjectModel(momd)->entity("FromOmo"), nullptr);
}

TEST(DocumentModel, Version18HoldsTheEightEntitiesWithEveryProperty) {
    // The bundle is looked up beside the test executable, and the Document.momd inside it is
    // loaded.
    const auto bundle = Bundle::open(executableDirectory() / "ZembrelDataModel_ZembrelDataModel.bundle");
    ASSERT_TRUE(bundle);
    const auto momd = bundle->url("Document", "momd");
    ASSERT_TRUE(momd);
    const auto model = loadManagedObjectModel(*momd);
    EXPECT_EQ(model->versionIdentifiers(), std::vector<std::string>{"Document 18"});

    struct Shape {
        const char* entity;
        std::size_t attributes, relationships;
    } shapes[] = {{"Attribute", 3, 3}, {"Canvas", 9, 1},  {"Cluster", 6, 4}, {"Database", 15, 7},
                  {"Domain", 7, 2},    {"Edge", 15, 4},   {"Node", 12, 6},   {"NodeType", 28, 6}};
    ASSERT_EQ(model->entities().size(), 8u);
    for (const auto& s : shapes) {
        const EntityDescription& e = model->entityNamed(s.entity);
        EXPECT_EQ(e.attributes().size(), s.attributes) << s.entity;
        EXPECT_EQ(e.relationships().size(), s.relationships) << s.entity;
        for (const auto& r : e.relationships()) {
            // NodeType.attributes is the only relationship allowed to lack an inverse, as the
            // check further down confirms.
            if (!(std::string(s.entity) == "NodeType" && r.name == "attributes")) {
                EXPECT_NE(r.inverseRelationship, nullptr) << s.entity << "." << r.name;
            }
        }
    }
    struct Typed {
        const char* entity;
        const char* attribute;
        AttributeType type;
    } types[] = {
        {"Edge", "probability", AttributeType::floatAttributeType},
        {"Node", "completeness", AttributeType::floatAttributeType},
        {"Node", "probability", AttributeType::doubleAttributeType},
        {"Edge", "weight", AttributeType::integer64AttributeType},
        {"Edge", "width", AttributeType::doubleAttributeType},
        {"NodeType", "iconSize", AttributeType::doubleAttributeType},
        {"NodeType", "color", AttributeType::transformableAttributeType},
        {"Cluster", "font", AttributeType::transformableAttributeType},
        {"Node", "created", AttributeType::dateAttributeType},
        {"Database", "careAboutMultiplicity", AttributeType::booleanAttributeType},
        {"Domain", "domainID", AttributeType::stringAttributeType},
        {"NodeType", "uid", AttributeType::integer64AttributeType},
    };
    for (const auto& t : types)
        EXPECT_EQ(model->entityNamed(t.entity).attribute(t.attribute)->attributeType, t.type) << t.attribute;

    const EntityDescription& nodeType = model->entityNamed("NodeType");
    // suggestedOutgoing and suggestedIncoming are inverses on the same entity and both are
    // to-many, a many-to-many pair.
    const auto* outgoing = nodeType.relationship("suggestedOutgoing");
    EXPECT_TRUE(outgoing->isToMany());
    EXPECT_EQ(outgoing->inverseRelationship, nodeType.relationship("suggestedIncoming"));
    EXPECT_TRUE(outgoing->inverseRelationship->isToMany());
    EXPECT_FALSE(nodeType.relationship("attributes")->inverseRelationship);
    // Database.canvas has an inverse, and that inverse is to-one.
    EXPECT_FALSE(model->entityNamed("Database").relationship("canvas")->inverseRelationship->isToMany());
}

TEST(Model, KitchenSinkModelIsValid) {
    const auto model = fixtures::kitchenSinkModel();
    const EntityDescription& item = model->entityNamed("Item");
    // The fixture's Item has four to-one and three to-many relationships.
    EXPECT_EQ(item.toOneCount(), 4u);
    EXPECT_EQ(item.toManyCount(), 3u);
    // Of a one-to-one pair of one entity, the side whose name sorts first is persisted.
    EXPECT_TRUE(item.relationship("next")->isPersisted);
    EXPECT_FALSE(item.relationship("previous")->isPersisted);
    EXPECT_TRUE(item.relationship("related")->isPersisted);
}

// Properties are found by name as a search through the entity's lists finds them, among few or
// many: names of every length, names sharing their start or end, and names no property has.
TEST(Model, FindsPropertiesByNameAsASearchOfTheListsDoes) {
    // The fixed seed makes every round's names and probes the same on each run.
    std::mt19937 random(57);
    auto randomName = [&] {
        // A first character from five choices, then 0 to 13 more from five others, so names are 1
        // to 14 characters long and often share their starts or ends.
        std::string name(1, "abXY_"[random() % 5]);
        for (std::size_t i = random() % 14; i > 0; --i)
            name += "ab_9Z"[random() % 5];
        return name;
    };
    for (int round = 0; round < 30; ++round) {
        std::set<std::string> names;
        // Up to 47 distinct names; the set keeps them unique, since a property name used twice is
        // an invalid model.
        const std::size_t count = random() % 48;
        while (names.size() < count)
            names.insert(randomName());
        std::vector<AttributeDescription> attributes;
        std::vector<RelationshipDescription> relationships;
        for (const std::string& name : names) {
            // Each name goes at random to an attribute or to a relationship, and every
            // relationship leads back to E itself.
            if (random() % 2 == 0) {
                attributes.emplace_back().name = name;
            } else {
                RelationshipDescription& relationship = relationships.emplace_back();
                relationship.name = name;
                relationship.destinationEntityName = "E";
            }
        }
        const auto model = ManagedObjectModel::make({EntityDescription("E", attributes, relationships)});
        const EntityDescription& entity = model->entityNamed("E");
        const std::vector<std::string> known(names.begin(), names.end());
        for (int probe = 0; probe < 200; ++probe) {
            const std::string name =
                known.empty() || probe % 2 == 0 ? randomName() : known[random() % known.size()];
            // Returns the address of the matching element of the list, or null, so the lookups
            // must return pointers into the entity's own lists, and null for absent names.
            auto search = [&](const auto& list) -> const void* {
                for (const auto& property : list)
                    if (property.name == name)
                        return &property;
                return nullptr;
            };
            // Both sides are cast to const void* so the attribute pointer can be compared with the
            // search result.
            EXPECT_EQ(static_cast<const void*>(entity.attribute(name)), search(entity.attributes())) << name;
            EXPECT_EQ(static_cast<const void*>(entity.relationship(name)), search(entity.relationships()))
                << name;
        }
    }
}
