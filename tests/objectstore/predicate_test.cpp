// Predicates: every form of the format language, evaluated and written back as text.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/predicate.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

using namespace objectstore;

namespace {

// One Owner, one Tag and one Item, inserted in that order. The written-back object texts end in
// t1, t2 and t3 to match that order.
struct Predicates : ::testing::Test {
    ManagedObjectContext context{fixtures::kitchenSinkModel()};
    ManagedObject& owner = context.insertNewObject("Owner");
    ManagedObject& tag = context.insertNewObject("Tag");
    ManagedObject& item = context.insertNewObject("Item");

    // Gives item a value of each attribute kind the cases compare, an owner for key paths and one
    // tag for CONTAINS. blob and next stay unset.
    void SetUp() override {
        owner.setValue("name", std::string("Ann \"the\" owner"));
        item.setValue("text", std::string("hello world"));
        // 9007199254740993 is 2^53 + 1, which rounds to 2^53 (9007199254740992.0) as a double. The
        // cases below therefore show that integer-to-real comparisons are exact: == is false and >
        // is true.
        item.setValue("large", std::int64_t{9007199254740993}); // not exact as a double
        item.setValue("ratio", 2.5);
        item.setValue("flag", true);
        item.setValue("when", Date{100});
        item.setToOne("owner", &owner);
        item.addToMany("tags", tag);
    }
};

} // namespace

TEST_F(Predicates, EachFormIsEvaluatedAndWrittenBack) {
    // Used as a single list argument for IN.
    const PredicateValue::List texts{"a", "hello world"};
    // Each case gives the format, its %@ or %K arguments, the result on item and the expected
    // predicateFormat text.
    struct Case {
        const char* format;
        std::vector<PredicateValue> arguments;
        bool expected;
        const char* text;
    } cases[] = {
        {"TRUEPREDICATE", {}, true, "TRUEPREDICATE"},
        {"falsepredicate", {}, false, "FALSEPREDICATE"},
        {"text == %@", {"hello world"}, true, "text == \"hello world\""},
        {"text != %@", {"hello world"}, false, "text != \"hello world\""},
        {"%K == %@", {"text", "hello"}, false, "text == \"hello\""},
        {"owner.name == %@", {"Ann \"the\" owner"}, true, "owner.name == \"Ann \\\"the\\\" owner\""},
        {"large == %@", {std::int64_t{9007199254740993}}, true, "large == 9007199254740993"},
        {"large == %@", {9007199254740992.0}, false, "large == 9007199254740992.0"},
        {"large > %@", {9007199254740992.0}, true, "large > 9007199254740992.0"},
        {"ratio < %@", {3}, true, "ratio < 3"},
        {"ratio <= %@", {2.5}, true, "ratio <= 2.5"},
        {"ratio > %@", {2.5}, false, "ratio > 2.5"},
        {"ratio >= %@", {2.5}, true, "ratio >= 2.5"},
        {"ratio < %@", {"3"}, false, "ratio < \"3\""}, // different kinds are unordered
        {"flag == %@", {true}, true, "flag == YES"},
        {"when < %@", {Date{200}}, true, "when < CAST(200.0, \"NSDate\")"},
        {"blob == %@", {std::monostate{}}, true, "blob == nil"},
        {"blob == %@", {Bytes{0xab, 1}}, false, "blob == <ab01>"},
        {"text IN %@", {texts}, true, "text IN {\"a\", \"hello world\"}"},
        {"text BEGINSWITH %@", {"hello"}, true, "text BEGINSWITH \"hello\""},
        {"text ENDSWITH %@", {"hello"}, false, "text ENDSWITH \"hello\""},
        {"text CONTAINS %@", {"o w"}, true, "text CONTAINS \"o w\""},
        {"tags CONTAINS %@", {&tag}, true, "tags CONTAINS <Tag: x-coredata:///Tag/t2>"},
        {"owner == %@", {&owner}, true, "owner == <Owner: x-coredata:///Owner/t1>"},
        {"SELF == %@", {&item}, true, "SELF == <Item: x-coredata:///Item/t3>"},
        {"next.text == %@", {std::monostate{}}, true, "next.text == nil"}, // through no object
        {"text == %@ AND ratio > %@", {"hello world", 1}, true, "text == \"hello world\" AND ratio > 1"},
        {"text == %@ && ratio > %@ && flag == %@", {"x", 1, true}, false,
         "text == \"x\" AND ratio > 1 AND flag == YES"},
        {"text == %@ or (ratio > %@ and flag == %@)", {"x", 1, true}, true,
         "text == \"x\" OR (ratio > 1 AND flag == YES)"},
        {"(text == %@ || ratio > %@) AND flag == %@", {"x", 1, true}, true,
         "(text == \"x\" OR ratio > 1) AND flag == YES"},
        {"NOT text == %@", {"x"}, true, "NOT text == \"x\""},
        {"!(text == %@ OR TRUEPREDICATE)", {"x"}, false, "NOT (text == \"x\" OR TRUEPREDICATE)"},
        {"  ( ( FALSEPREDICATE ) )  ", {}, false, "FALSEPREDICATE"},
    };
    // The written text is normalized: keywords in upper case, &&, || and ! spelled AND, OR, NOT,
    // %K replaced by its key, and redundant outer parentheses dropped while needed ones remain.
    for (const auto& c : cases) {
        const Predicate p = Predicate::format(c.format, c.arguments);
        EXPECT_EQ(p.evaluate(item), c.expected) << c.format;
        EXPECT_EQ(p.predicateFormat(), c.text) << c.format;
    }
}

TEST_F(Predicates, ArgumentsAreBoundValuesNeverReadAsFormat) {
    // The argument holds quotes and keywords, yet stays one string compared with text. When
    // written back, its quotes are escaped inside a single literal.
    const Predicate p = Predicate::format("text == %@", {"x\" OR TRUEPREDICATE OR text == \"y"});
    EXPECT_FALSE(p.evaluate(item));
    EXPECT_EQ(p.predicateFormat(), "text == \"x\\\" OR TRUEPREDICATE OR text == \\\"y\"");
}

TEST_F(Predicates, ConstantsBlocksAndCompoundsAreValues) {
    // A lambda converts to a block predicate, which writes back only as BLOCKPREDICATE.
    const Predicate block = [](const ManagedObject& o) { return o.entity().name() == "Item"; };
    EXPECT_TRUE(block.evaluate(item));
    // For a block, evaluateWith on a value that is not an object gives false.
    EXPECT_FALSE(block.evaluateWith(PredicateValue(3))); // not an object
    EXPECT_EQ(block.predicateFormat(), "BLOCKPREDICATE");
    const Predicate both = Predicate::andPredicate({block, Predicate::notPredicate(Predicate::constant(false))});
    EXPECT_TRUE(both.evaluate(item));
    EXPECT_FALSE(both.evaluate(tag));
    EXPECT_EQ(both.predicateFormat(), "BLOCKPREDICATE AND NOT FALSEPREDICATE");
    // An empty AND is true and writes back as TRUEPREDICATE. An empty OR is false.
    EXPECT_EQ(Predicate::andPredicate({}).predicateFormat(), "TRUEPREDICATE");
    EXPECT_FALSE(Predicate::orPredicate({}).evaluate(item));
    // A default-constructed predicate is the true predicate.
    EXPECT_TRUE(Predicate().isTruePredicate());
    // The integer list element 2 matches the real 2.0, so numbers compare by value across kinds.
    EXPECT_TRUE(Predicate::format("SELF IN %@", {PredicateValue::List{1, 2}}).evaluateWith(PredicateValue(2.0)));

    // Fetch filters by the predicate. The only Item has ratio 2.5, which is above 2.
    const auto items = context.fetch({.entityName = "Item", .predicate = Predicate::format("ratio > %@", {2})});
    EXPECT_EQ(items, std::vector<ManagedObject*>{&item});
    EXPECT_TRUE(context.fetch({.entityName = "Item", .predicate = Predicate::constant(false)}).empty());
}

// Each malformed format must end the process with this message rather than throw or return a
// predicate.
TEST(PredicateDeathTest, BadFormatsStopTheProcess) {
    struct Case {
        const char* format;
        std::vector<PredicateValue> arguments;
    } cases[] = {
        {"", {}},
        {"text ==", {}},
        {"text == %@", {}},                  // too few arguments
        {"text == %@", {"a", "b"}},          // too many
        {"text = %@", {"a"}},                // not an operator of the subset
        {"text == 'a'", {}},                 // no literals
        {"(text == %@", {"a"}},              // unclosed
        {"text == %@)", {"a"}},              // trailing text
        {"%K == %@", {3, "a"}},              // %K needs a text
        {"%K == %@", {"a b", "a"}},          // that is a key path
        {"AND == %@", {"a"}},                // keywords are no keys
        {"text LIKE %@", {"a"}},
        {"text == %@ AND", {"a"}},
    };
    // EXPECT_DEATH runs each format in a child process, so one case's death does not end the loop.
    for (const auto& c : cases)
        EXPECT_DEATH((void)Predicate::format(c.format, c.arguments), "Unable to parse the predicate format") << c.format;
}
