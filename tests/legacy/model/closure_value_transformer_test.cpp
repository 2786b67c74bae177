/*
 * Tests a transformer built from a forward and a reverse closure, which the object store can look
 * up by name. The first test checks how values of the wrong type reach the closures and how none
 * results come back. The second checks that registering again under a used name changes only what
 * new lookups return.
 */
#include "legacy/model/closure_value_transformer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using namespace ZembrelDataModel;

namespace {

using Counter = ClosureValueTransformer<std::string, int>;
// It cannot be made without its two closures.
static_assert(!std::is_default_constructible_v<Counter>);

struct Calls {
    std::vector<std::optional<std::string>> forward;
};

} // namespace

TEST(ClosureValueTransformer, PassesValuesOfTheWrongTypeAsNone) {
    Calls calls;
    const Counter counter(
        [&](std::optional<std::string> s) -> std::optional<int> {
            calls.forward.push_back(s);
            // A missing and an empty text both answer none, which the transformer returns as an
            // empty std::any.
            if (!s || s->empty()) return std::nullopt;
            return static_cast<int>(s->size());
        },
        [](std::optional<int> n) -> std::optional<std::string> { return n ? std::string(*n, 'x') : "none"; });

    EXPECT_EQ(std::any_cast<int>(counter.transformedValue(std::string("abc"))), 3);
    // An int, or an empty any, is not a string, so the closure is called with none, as the
    // recorded calls below show.
    EXPECT_FALSE(counter.transformedValue(42).has_value());
    EXPECT_FALSE(counter.transformedValue(std::any()).has_value());
    EXPECT_FALSE(counter.transformedValue(std::string()).has_value()); // the function answers none
    const std::vector<std::optional<std::string>> expected{"abc", std::nullopt, std::nullopt, ""};
    EXPECT_EQ(calls.forward, expected);

    EXPECT_EQ(std::any_cast<std::string>(counter.reverseTransformedValue(2)), "xx");
    // A string is the wrong type for the reverse closure, so it receives none and answers "none".
    EXPECT_EQ(std::any_cast<std::string>(counter.reverseTransformedValue(std::string("2"))), "none");

    EXPECT_TRUE(counter.allowsReverseTransformation());
    EXPECT_EQ(counter.transformedValueClass(), std::type_index(typeid(int)));
}

TEST(ClosureValueTransformer, RegisteringUnderAUsedNameReplaces) {
    auto constant = [](int n) {
        return [n](std::optional<std::string>) -> std::optional<int> { return n; };
    };
    auto none = [](std::optional<int>) -> std::optional<std::string> { return std::nullopt; };
    Counter::registerTransformer("test.closure", constant(1), none);
    const auto first = objectstore::valueTransformer("test.closure");
    Counter::registerTransformer("test.closure", constant(2), none);
    ASSERT_TRUE(objectstore::valueTransformer("test.closure"));
    EXPECT_EQ(std::any_cast<int>(objectstore::valueTransformer("test.closure")->transformedValue({})), 2);
    // Holders of the earlier transformer keep it working.
    EXPECT_EQ(std::any_cast<int>(first->transformedValue({})), 1);
    EXPECT_EQ(objectstore::valueTransformer("test.nothing"), nullptr);
}
