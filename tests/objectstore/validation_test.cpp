// Validation on save: required values, to-many bounds, the deny rule, several errors at once.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace objectstore;

namespace {

// Box carries every rule under test: a required attribute (name) beside an optional one (note), a
// required to-one (lid), a required to-many bounded to 2..3 (items), an optional to-many with
// minimum 1 (extras), and a to-many whose maximum is the largest int64 (plenty).
std::shared_ptr<const ManagedObjectModel> boxModel() {
    using T = AttributeType;
    std::vector<EntityDescription> entities;
    entities.emplace_back(
        "Box",
        std::vector<AttributeDescription>{{.name = "name", .attributeType = T::stringAttributeType, .isOptional = false},
                                          {.name = "note", .attributeType = T::stringAttributeType}},
        std::vector<RelationshipDescription>{
            {.name = "lid", .destinationEntityName = "Lid", .inverseName = "box", .isOptional = false},
            {.name = "items", .destinationEntityName = "Thing", .inverseName = "box", .minCount = 2, .maxCount = 3,
             .isOptional = false},
            {.name = "extras", .destinationEntityName = "Thing", .minCount = 1, .maxCount = 0},
            {.name = "plenty", .destinationEntityName = "Thing",
             .maxCount = std::numeric_limits<std::int64_t>::max()},
        });
    entities.emplace_back(
        "Lid", std::vector<AttributeDescription>{},
        std::vector<RelationshipDescription>{{.name = "box", .destinationEntityName = "Box", .inverseName = "lid"}});
    // Thing has no attributes and only relationships left at their default optionality, so a fresh
    // Thing passes validation on its own. Thing.box is the inverse of Box.items.
    entities.emplace_back("Thing", std::vector<AttributeDescription>{},
                          std::vector<RelationshipDescription>{
                              {.name = "box", .destinationEntityName = "Box", .inverseName = "items"},
                              {.name = "shelf", .destinationEntityName = "Shelf", .inverseName = "things"},
                          });
    // Shelf.things uses the deny rule, which the last test exercises: a shelf that still holds
    // things cannot be deleted.
    entities.emplace_back("Shelf", std::vector<AttributeDescription>{},
                          std::vector<RelationshipDescription>{{.name = "things",
                                                                .destinationEntityName = "Thing",
                                                                .inverseName = "shelf",
                                                                .maxCount = 0,
                                                                .deleteRule = DeleteRule::denyDeleteRule}});
    return ManagedObjectModel::make(std::move(entities));
}

struct Boxes {
    // Members initialise in declaration order, so store must stay above context, which is taken
    // from it.
    fixtures::Loaded store = fixtures::load("", boxModel(), std::string(InMemoryStoreType));
    ManagedObjectContext& context = store.context();

    ManagedObject& thing() { return context.insertNewObject("Thing"); }
    // A box that passes validation.
    ManagedObject& box() {
        // Builds the smallest valid box: name set, a new Lid, and exactly two items, the minimum
        // for items.
        ManagedObject& b = context.insertNewObject("Box");
        b.setValue("name", std::string("box"));
        b.setToOne("lid", &context.insertNewObject("Lid"));
        b.addToMany("items", thing());
        b.addToMany("items", thing());
        return b;
    }
};

struct Failure {
    std::int64_t code;
    std::string key;
};

// Flattens a validation error into code and key pairs. When the error has a NSDetailedErrorsKey
// list, each detailed error gives one entry in list order; otherwise the error itself is the only
// entry. Every error read here must carry NSValidationKeyErrorKey, because its value is
// dereferenced directly.
std::vector<Failure> failures(const FrameworkError& e) {
    std::vector<Failure> out;
    const auto* details = e.userInfoValue<std::vector<FrameworkError>>(NSDetailedErrorsKey);
    for (const FrameworkError& d : details ? *details : std::vector<FrameworkError>{e})
        out.push_back({d.code, *d.userInfoValue<std::string>(NSValidationKeyErrorKey)});
    return out;
}

} // namespace

// Each case edits a valid box and lists the expected failures in the order save reports them; an
// empty list means save must succeed. The table pairs 1570 with a missing required value, 1580
// with too few related objects and 1590 with too many.
TEST(Validation, EachRuleOnSave) {
    struct Case {
        const char* name;
        std::function<void(Boxes&, ManagedObject&)> edit;
        std::vector<Failure> expected;
    } cases[] = {
        {"valid", [](Boxes&, ManagedObject&) {}, {}},
        {"optional attribute empty", [](Boxes&, ManagedObject& b) { b.setValue("note", std::monostate{}); }, {}},
        {"required attribute", [](Boxes&, ManagedObject& b) { b.setValue("name", std::monostate{}); },
         {{1570, "name"}}},
        {"required to-one", [](Boxes&, ManagedObject& b) { b.setToOne("lid", nullptr); }, {{1570, "lid"}}},
        {"below the minimum", [](Boxes&, ManagedObject& b) { b.removeFromMany("items", *b.toMany("items")[0]); },
         {{1580, "items"}}},
        {"required to-many empty",
         [](Boxes&, ManagedObject& b) {
             while (!b.toMany("items").empty()) b.removeFromMany("items", *b.toMany("items")[0]);
         },
         {{1580, "items"}}},
        {"at the maximum", [](Boxes& x, ManagedObject& b) { b.addToMany("items", x.thing()); }, {}},
        {"above the maximum",
         [](Boxes& x, ManagedObject& b) {
             // Two more on top of the box's two items makes four, one past the maximum of 3. The
             // single extra in the case above reaches exactly 3 and passes.
             b.addToMany("items", x.thing());
             b.addToMany("items", x.thing());
         },
         {{1590, "items"}}},
        {"optional to-many below its minimum", [](Boxes& x, ManagedObject& b) { b.addToMany("extras", x.thing()); },
         {}},
        {"largest count means no maximum",
         [](Boxes& x, ManagedObject& b) {
             // Five things exceed any small bound but stay far below the int64 maximum, so no
             // count error arises.
             for (int i = 0; i < 5; ++i) b.addToMany("plenty", x.thing());
         },
         {}},
        {"several at once",
         [](Boxes&, ManagedObject& b) {
             // Three failures at once, reported in the order name, lid, items. The top error then
             // carries code 1560 with these three as details.
             b.setValue("name", std::monostate{});
             b.setToOne("lid", nullptr);
             b.removeFromMany("items", *b.toMany("items")[0]);
         },
         {{1570, "name"}, {1570, "lid"}, {1580, "items"}}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh store and box, so edits never leak between cases.
        Boxes x;
        ManagedObject& b = x.box();
        c.edit(x, b);
        // The snapshot is taken before saving, to show later that a failed save keeps the inserted
        // objects.
        const auto inserted = x.context.insertedObjects();
        if (c.expected.empty()) {
            EXPECT_NO_THROW(x.context.save()) << c.name;
            continue;
        }
        try {
            x.context.save();
            ADD_FAILURE() << c.name;
        } catch (const ObjectStoreError& e) {
            ASSERT_EQ(e.case_(), ObjectStoreError::Case::validationFailed) << c.name;
            const FrameworkError& error = *e.validationError();
            // A single failure is reported as itself with its own code, while several come wrapped
            // in an error of code 1560. For example, "several at once" gives 1560 with three
            // details.
            EXPECT_EQ(error.code, c.expected.size() == 1 ? c.expected[0].code : 1560) << c.name;
            EXPECT_EQ(error.domain, "NSCocoaErrorDomain");
            const auto found = failures(error);
            ASSERT_EQ(found.size(), c.expected.size()) << c.name;
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].code, c.expected[i].code) << c.name;
                EXPECT_EQ(found[i].key, c.expected[i].key) << c.name;
            }
        }
        // The context keeps its changes, and saves once they are mended.
        EXPECT_EQ(x.context.insertedObjects(), inserted) << c.name;
        // Rollback drops the unsaved inserts, and a fresh valid box must then save, which shows a
        // failed save leaves the context usable. Cases expected to succeed skip this step through
        // the continue above.
        x.context.rollback();
        x.box();
        EXPECT_NO_THROW(x.context.save()) << c.name;
    }
}

TEST(Validation, TheErrorNamesTheObjectAndReadsAsText) {
    Boxes x;
    ManagedObject& b = x.box();
    // The first save turns the box into a saved object, so the edit below makes it an updated
    // object rather than an inserted one.
    x.context.save();
    b.setValue("name", std::monostate{}); // an updated object is validated as well
    try {
        x.context.save();
        FAIL();
    } catch (const ObjectStoreError& e) {
        // The error points at the very object that failed, compared by address.
        EXPECT_EQ(*e.validationError()->userInfoValue<ManagedObject*>(NSValidationObjectErrorKey), &b);
        EXPECT_EQ(e.validationError()->localizedDescription(), "Box.name is a required value.");
        // what() prefixes the localized description with "Validation failed: ".
        EXPECT_STREQ(e.what(), "Validation failed: Box.name is a required value.");
    }
    // A failed save leaves the object's unsaved change in place.
    EXPECT_TRUE(b.isUpdated());
}

TEST(Validation, TheDenyRuleRefusesDeletingAShelfThatHoldsThings) {
    Boxes x;
    ManagedObject& shelf = x.context.insertNewObject("Shelf");
    ManagedObject& thing = x.thing();
    // Setting the to-one also adds the thing to shelf.things through the inverse, so the saved
    // shelf holds one thing.
    thing.setToOne("shelf", &shelf);
    x.context.save();

    x.context.deleteObject(shelf);
    try {
        x.context.save();
        FAIL();
    } catch (const ObjectStoreError& e) {
        ASSERT_EQ(e.case_(), ObjectStoreError::Case::validationFailed);
        // The deny rule is reported with code 1600 and the relationship name as the key.
        EXPECT_EQ(e.validationError()->code, 1600);
        EXPECT_EQ(*e.validationError()->userInfoValue<std::string>(NSValidationKeyErrorKey), "things");
    }
    // The deletion stays pending after the refused save.
    EXPECT_TRUE(shelf.isDeleted());
    // Emptied first, the shelf goes.
    x.context.rollback();
    // Clearing the thing's side empties shelf.things through the inverse, so the deny rule no
    // longer stops the delete.
    thing.setToOne("shelf", nullptr);
    x.context.deleteObject(shelf);
    EXPECT_NO_THROW(x.context.save());
}
