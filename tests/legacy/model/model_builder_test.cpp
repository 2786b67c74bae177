/*
 * Tests the functions that describe a data model in code: the PropertyOptions bit set, the five
 * relationship-pair creators, relationship and attribute descriptions with their options,
 * transformable attributes with their registered value transformers, and a model built this way
 * that is saved to SQLite and read back. expectSide checks one side of a relationship pair against
 * a Counts value. The transformable tests use Point2, which pointTransform stores as "x,y" text.
 * The last test registers Shape as an object class, then opens the same file twice, first to write
 * and then to read.
 */
#include "legacy/model/model_builder.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/transformable_value.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace ZembrelDataModel;
using objectstore::AttributeDescription;
using objectstore::AttributeType;
using objectstore::Bytes;
using objectstore::DeleteRule;
using objectstore::EntityDescription;
using objectstore::RelationshipDescription;

namespace {

// The largest int64, which the to-many sides use as their maximum count.
constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();

// The expected optionality, ordering and count range of one relationship side.
struct Counts {
    bool optional;
    bool ordered;
    std::int64_t min;
    std::int64_t max;
};

// Every creator is expected to use the nullify delete rule and to name the other side as the
// inverse.
void expectSide(const RelationshipDescription& r, const Counts& c, const std::string& destination, const std::string& inverse) {
    EXPECT_EQ(r.isOptional, c.optional) << r.name;
    EXPECT_EQ(r.isOrdered, c.ordered) << r.name;
    EXPECT_EQ(r.minCount, c.min) << r.name;
    EXPECT_EQ(r.maxCount, c.max) << r.name;
    EXPECT_EQ(r.deleteRule, DeleteRule::nullifyDeleteRule) << r.name;
    EXPECT_EQ(r.destinationEntityName, destination) << r.name;
    EXPECT_EQ(r.inverseName, inverse) << r.name;
}

// A type of the test's own, stored as "x,y" text.
struct Point2 {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point2&, const Point2&) = default;
};

// Registered under "test.point": forward writes the point as text bytes and reverse parses them
// back, so Point2{1,-10} becomes the five bytes "1,-10".
DataTransform<Point2> pointTransform() {
    return {"test.point",
            [](const Point2& p) -> std::optional<Bytes> {
                const std::string text = std::to_string(p.x) + "," + std::to_string(p.y);
                return Bytes(text.begin(), text.end());
            },
            [](std::optional<Bytes> bytes) {
                Point2 p;
                // Absent bytes, or fields that sscanf cannot read, leave the zero values.
                if (bytes) std::sscanf(std::string(bytes->begin(), bytes->end()).c_str(), "%d,%d", &p.x, &p.y);
                return p;
            }};
}

// A bare subclass, so the tests can check that inserted and fetched objects get the registered
// class.
struct Shape : objectstore::ManagedObject {};

} // namespace

TEST(PropertyOptions, BehavesAsABitSet) {
    using O = PropertyOptions;
    // indexed is bit 0 and optional is bit 1, so the two together give 3; removing optional leaves
    // 1.
    EXPECT_EQ((O{O::indexed, O::optional}).rawValue, 3u);
    EXPECT_EQ((O{O::indexed, O::optional} - O::optional).rawValue, 1u);
    EXPECT_EQ(O{}.rawValue, 0u);
    EXPECT_EQ((O::indexed | O::ordered) & O::ordered, O::ordered);
    // Symmetric difference: optional is in both sets and drops out.
    EXPECT_EQ((O{O::indexed, O::optional} ^ O{O::optional, O::ordered}), (O{O::indexed, O::ordered}));
    EXPECT_TRUE((O{O::indexed, O::optional}).contains(O::optional));
    EXPECT_FALSE(O::indexed.contains(O::optional));
    // Bits with no named option are kept, not masked off.
    EXPECT_EQ(O(0xF0).rawValue, 0xF0u); // any raw value is kept
}

TEST(ModelBuilder, TheFiveCreatorsMakeMutualNullifyingPairs) {
    // A to-one side is optional with a count of 1 to 1, a to-many side is optional with 0 to
    // max64, and an ordered to-many side is ordered and not optional.
    const Counts one{true, false, 1, 1}, many{true, false, 0, max64}, orderedMany{false, true, 0, max64};
    const struct {
        void (*create)(EntityDescription&, EntityDescription&, std::string, std::string);
        Counts first, second;
    } cases[] = {
        {createOneToOneRelation, one, one},
        {createOneToManyRelation, many, one},
        {createManyToManyRelation, many, many},
        {createOneToOrderedManyRelation, orderedMany, one},
        {createManyToOrderedManyRelation, orderedMany, many},
    };
    for (const auto& c : cases) {
        EntityDescription parent = entityDescription("Parent", "Parent");
        EntityDescription child = entityDescription("Child", "Child");
        parent.add(stringType("name", std::nullopt, {}));
        // Each creator adds one relationship to each entity, children on the parent and parent on
        // the child, and leaves the existing attribute in place.
        c.create(parent, child, "children", "parent");
        ASSERT_EQ(parent.relationships().size(), 1u);
        ASSERT_EQ(child.relationships().size(), 1u);
        EXPECT_EQ(parent.attributes().size(), 1u); // kept
        expectSide(parent.relationships()[0], c.first, "Child", "parent");
        expectSide(child.relationships()[0], c.second, "Parent", "children");
        // The pair is accepted by the model and linked as mutual inverses.
        const auto model = objectstore::ManagedObjectModel::make({parent, child});
        const RelationshipDescription* children = model->entityNamed("Parent").relationship("children");
        EXPECT_EQ(children->inverseRelationship, model->entityNamed("Child").relationship("parent"));
        // Only a side with max64 counts as to-many and unbounded.
        EXPECT_EQ(children->isToMany(), c.first.max == max64);
        EXPECT_EQ(children->isUnbounded(), c.first.max == max64);
    }
}

TEST(ModelBuilder, RelationshipOptionsAndIndexes) {
    using O = PropertyOptions;
    const RelationshipDescription toOne =
        relationshipDescription(RelationshipKind::toOne, "owner", "Owner", DeleteRule::cascadeDeleteRule, {O::indexed, O::optional});
    // The kind fixes the counts: toOne gives 1 to 1 and toMany 0 to max64; a missing destination
    // becomes an empty name.
    EXPECT_EQ(toOne.minCount, 1);
    EXPECT_EQ(toOne.maxCount, 1);
    EXPECT_EQ(toOne.deleteRule, DeleteRule::cascadeDeleteRule);
    const RelationshipDescription toMany = relationshipDescription(RelationshipKind::toMany, "items", std::nullopt,
                                                                   DeleteRule::denyDeleteRule, O::ordered);
    EXPECT_EQ(toMany.minCount, 0);
    EXPECT_EQ(toMany.maxCount, max64);
    EXPECT_EQ(toMany.destinationEntityName, "");

    EntityDescription entity = entityDescription("Thing", "Thing");
    // Indexed is read from the entity's indexes, whatever the options said.
    EXPECT_EQ(propertyOptions(toOne, entity), O::optional);
    EXPECT_EQ(propertyOptions(toMany, entity), O::ordered);
    entity.setIndexes({{.name = "byOwner", .elements = {"name", "owner"}}});
    EXPECT_EQ(propertyOptions(toOne, entity), (O{O::indexed, O::optional}));

    RelationshipDescription r = toOne;
    // Setting options replaces them: optional is cleared because it is not in the new set.
    setPropertyOptions(r, O::ordered);
    EXPECT_FALSE(r.isOptional);
    EXPECT_TRUE(r.isOrdered);
}

TEST(ModelBuilder, AttributesTakeTheirTypeDefaultAndOptions) {
    using O = PropertyOptions;
    const struct {
        AttributeDescription attribute;
        AttributeType type;
        objectstore::AttributeValue defaultValue;
    } cases[] = {
        {int16Type("a", std::int16_t{-7}, {}), AttributeType::integer16AttributeType, std::int64_t{-7}},
        {int32Type("a", std::nullopt, {}), AttributeType::integer32AttributeType, std::monostate{}},
        {int64Type("a", max64, {}), AttributeType::integer64AttributeType, max64},
        {doubleType("a", 0.5, {}), AttributeType::doubleAttributeType, 0.5},
        {stringType("a", "x", {}), AttributeType::stringAttributeType, std::string("x")},
        {boolType("a", false, {}), AttributeType::booleanAttributeType, false},
        {dateType("a", objectstore::Date{5}, {}), AttributeType::dateAttributeType, objectstore::Date{5}},
        {dataType("a", Bytes{1, 2}, {}), AttributeType::binaryDataAttributeType, Bytes{1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.attribute.attributeType, c.type);
        EXPECT_EQ(c.attribute.defaultValue, c.defaultValue);
    }

    const AttributeDescription plain = stringType("a", std::nullopt, {});
    EXPECT_FALSE(plain.isIndexed);
    EXPECT_FALSE(plain.isOptional);
    // Attributes drop ordered and keep indexed and optional.
    EXPECT_EQ(propertyOptions(stringType("a", std::nullopt, {O::indexed, O::optional, O::ordered})), (O{O::indexed, O::optional}));
    const AttributeDescription orderedOnly = stringType("a", std::nullopt, O::ordered);
    EXPECT_FALSE(orderedOnly.isIndexed);
    EXPECT_FALSE(orderedOnly.isOptional);

    // Without an explicit choice, the external-storage flag keeps the description's default.
    EXPECT_EQ(binaryDataType("a", std::nullopt, {}, std::nullopt).allowsExternalBinaryDataStorage,
              AttributeDescription{}.allowsExternalBinaryDataStorage);
    EXPECT_TRUE(binaryDataType("a", std::nullopt, {}, true).allowsExternalBinaryDataStorage);
    EXPECT_FALSE(binaryDataType("a", std::nullopt, {}, false).allowsExternalBinaryDataStorage);
}

TEST(ModelBuilder, TransformableAttributesRegisterTheirTransform) {
    // Building the attribute registers pointTransform under its name; the attribute keeps only the
    // transformer name and has no default.
    const AttributeDescription point = transformableType("where", pointTransform(), {});
    EXPECT_EQ(point.attributeType, AttributeType::transformableAttributeType);
    EXPECT_EQ(point.valueTransformerName, "test.point");
    EXPECT_FALSE(objectstore::hasValue(point.defaultValue));

    const auto transformer = objectstore::valueTransformer("test.point");
    ASSERT_TRUE(transformer);
    EXPECT_EQ(transformer->transformedValueClass(), std::type_index(typeid(Bytes)));
    // An absent value stays absent; the reverse always makes a value.
    EXPECT_FALSE(transformer->transformedValue({}).has_value());
    // Reversing an absent value runs the reverse function on nullopt, which gives the zero point.
    EXPECT_EQ(std::any_cast<Point2>(transformer->reverseTransformedValue({})), Point2{});

    // The optional form passes absence through to both functions; the later registration replaces.
    int forwardCalls = 0;
    // It has the same name as before, so registering it takes the place of the point transformer
    // for later lookups.
    const DataTransform<std::optional<Point2>> optionalPoint{
        "test.point",
        [&](const std::optional<Point2>& p) -> std::optional<Bytes> {
            ++forwardCalls;
            // Bytes come back only for an absent point, so a '-' result shows that the forward
            // function received nullopt.
            return p ? std::nullopt : std::optional<Bytes>(Bytes{'-'});
        },
        [](std::optional<Bytes>) -> std::optional<Point2> { return std::nullopt; }};
    (void)transformableType("where", optionalPoint, {});
    EXPECT_EQ(std::any_cast<Bytes>(objectstore::valueTransformer("test.point")->transformedValue({})), Bytes{'-'});
    EXPECT_EQ(forwardCalls, 1);
    // The replacing reverse function ignores its input and returns nothing.
    EXPECT_FALSE(objectstore::valueTransformer("test.point")->reverseTransformedValue(Bytes{'1'}).has_value());
}

TEST(ModelBuilder, AModelBuiltInCodeSavesToSQLiteAndReadsBack) {
    // Registering before the model is built lets the TestShape class name resolve to Shape when
    // objects are inserted or fetched.
    objectstore::registerManagedObjectClass<Shape>("TestShape");
    const auto model = makeModel([] {
        EntityDescription canvas = entityDescription("Canvas", "Canvas");
        // The first argument becomes the class name and the second the entity name, as the checks
        // on managedObjectClassName show.
        EntityDescription shape = entityDescription("TestShape", "Shape");
        canvas.add(stringType("title", "untitled", PropertyOptions::optional));
        shape.add(transformableType("where", pointTransform(), PropertyOptions::optional));
        shape.add(int32Type("z", 0, {}));
        createOneToOrderedManyRelation(canvas, shape, "shapes", "canvas");
        return std::vector<EntityDescription>{canvas, shape};
    });
    EXPECT_EQ(model->entityNamed("Shape").managedObjectClassName(), "TestShape");
    EXPECT_EQ(model->entityNamed("Canvas").managedObjectClassName(), "Canvas");

    objectstore::TemporaryDirectory dir("model-builder");
    const auto url = dir.path() / "built.sqlite";
    // Points the container at the file, fails the test on any load error and returns its view
    // context.
    auto open = [&](objectstore::PersistentContainer& container) {
        container.setPersistentStoreDescriptions({{.url = url}});
        container.loadPersistentStores([](const auto&, const objectstore::ObjectStoreError* e) { ASSERT_EQ(e, nullptr); });
        return &container.viewContext();
    };
    {
        // This container is destroyed at the end of the block, before the second one opens the
        // same file.
        objectstore::PersistentContainer container("built", model);
        objectstore::ManagedObjectContext& context = *open(container);
        objectstore::ManagedObject& canvas = context.insertNewObject("Canvas");
        canvas.setValue("title", std::string("Plan"));
        for (int i = 0; i < 2; ++i) {
            objectstore::ManagedObject& shape = context.insertNewObject("Shape");
            EXPECT_NE(dynamic_cast<Shape*>(&shape), nullptr);
            // z is set to i so the read side can rebuild each point from it: shape 1 stores
            // {1,-10}.
            setTransformableValue(shape, "where", Point2{i, -i * 10});
            shape.setValue("z", std::int64_t{i});
            shape.setToOne("canvas", &canvas);
        }
        context.save();
    }
    objectstore::PersistentContainer container("built", model);
    objectstore::ManagedObjectContext& context = *open(container);
    // Fetch order is not relied on; each shape's point is checked against its own z.
    const auto shapes = context.fetch({.entityName = "Shape"});
    ASSERT_EQ(shapes.size(), 2u);
    for (objectstore::ManagedObject* shape : shapes) {
        EXPECT_NE(dynamic_cast<Shape*>(shape), nullptr);
        const int z = static_cast<int>(*shape->int64Value("z"));
        EXPECT_EQ(std::any_cast<Point2>(transformableValue(*shape, "where")), (Point2{z, -z * 10}));
        ASSERT_NE(shape->toOne("canvas"), nullptr);
        // Both shapes follow their to-one link back to the saved canvas and its title.
        EXPECT_EQ(shape->toOne("canvas")->value("title"), objectstore::AttributeValue(std::string("Plan")));
    }
}
