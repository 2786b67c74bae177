// The compact form objects hold their values in: every kind of value survives it unchanged, copies
// own their bytes, borrowed ones do not, and equality and order are those of the values.
#include "objectstore/values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace objectstore;

namespace {

const std::vector<AttributeValue>& everyKind() {
    static const std::vector<AttributeValue> values{
        std::monostate{},
        std::int64_t{-5},
        std::numeric_limits<std::int64_t>::max(),
        2.5,
        false,
        true,
        std::string(),
        std::string("a text too long to be kept inside a string, with \xC3\xA9"),
        Date{-1.5},
        Bytes{},
        Bytes{0, 255, 7},
    };
    return values;
}

} // namespace

TEST(StoredValue, HoldsEveryKindOfValueAsItIsAndCopiesOwnTheirBytes) {
    for (const AttributeValue& value : everyKind()) {
        auto original = std::make_unique<AttributeValue>(value);
        const StoredValue stored(*original);
        StoredValue copy = stored;
        original.reset(); // a stored value keeps nothing of what it was made from
        EXPECT_EQ(stored.value(), value);
        EXPECT_EQ(copy.value(), value);
        EXPECT_EQ(stored.hasValue(), hasValue(value));
        EXPECT_EQ(static_cast<std::size_t>(stored.kind()), value.index());
        EXPECT_TRUE(copy == stored);
        StoredValue moved = std::move(copy);
        EXPECT_EQ(moved.value(), value);
        EXPECT_FALSE(copy.hasValue());
    }
}

TEST(StoredValue, BorrowedBytesStayWhereTheyAreUntilCopied) {
    std::string text = "borrowed";
    const StoredValue borrowed = StoredValue::borrowedText(text);
    const StoredValue copy = borrowed;
    text[0] = 'B';
    EXPECT_EQ(borrowed.text(), "Borrowed");
    EXPECT_EQ(copy.text(), "borrowed");
}

TEST(StoredValue, EqualityAndOrderAreThoseOfTheValues) {
    const auto& values = everyKind();
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values.size(); ++j) {
            const StoredValue a(values[i]), b(values[j]);
            EXPECT_EQ(a == b, values[i] == values[j]) << i << " " << j;
            EXPECT_EQ(compareValues(a, b), compareValues(values[i], values[j])) << i << " " << j;
            // The table lists kinds in their order, and each kind's values in ascending order.
            EXPECT_EQ(compareValues(a, b), i < j ? -1 : (i > j ? 1 : 0)) << i << " " << j;
        }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(StoredValue(AttributeValue(nan)) == StoredValue(AttributeValue(nan)));
    EXPECT_EQ(compareValues(StoredValue(AttributeValue(nan)), StoredValue(AttributeValue(1e300))), 1);
    EXPECT_EQ(compareValues(StoredValue(AttributeValue(nan)), StoredValue(AttributeValue(nan))), 0);
}
