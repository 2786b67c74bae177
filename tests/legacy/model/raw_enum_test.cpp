/*
 * Runs one typed suite over twelve stored enumeration types and checks the shared raw-value
 * helpers against each type's allCases table. Those helpers are fromRawValue, rawValue, caseIndex
 * and encodeRawValue with decodeRawValue. Readable names and tool tips are checked only for types
 * that declare them.
 */
#include "legacy/model/coding_error.hpp"
#include "legacy/model/edge_type.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/node_style.hpp"
#include "legacy/model/node_usability.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace ZembrelDataModel;

namespace {

template <typename E> class LegacyRawEnumTable : public testing::Test {};

using RawEnums = testing::Types<ModelDirection, GraphLogic, GraphType, EdgeStyle, Layouter, ZGraphBias,
                                NodeStyle, NodeStyleSize, IconPosition, EdgeType, NodeUsability,
                                NodeTypeContentType>;
TYPED_TEST_SUITE(LegacyRawEnumTable, RawEnums);

// The table rows are the only list of cases: each must round-trip through its stored number, stand
// at its own index, and follow the ascending raw order the readers rely on.
TYPED_TEST(LegacyRawEnumTable, EveryCaseRoundTripsThroughItsRawValue) {
    using E = TypeParam;
    const auto& cases = allCases<E>();
    ASSERT_FALSE(cases.empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const E c = cases[i];
        EXPECT_EQ(fromRawValue<E>(rawValue(c)), std::optional<E>(c)) << rawValue(c);
        EXPECT_EQ(caseIndex(c), std::optional<std::size_t>(i)) << rawValue(c);
        EXPECT_EQ(decodeRawValue<E>(encodeRawValue(c)), c) << rawValue(c);
        if (i > 0) {
            // Strict less-than also means no two cases in a table may share a raw value.
            EXPECT_LT(rawValue(cases[i - 1]), rawValue(c));
        }
    }
    // Just past the largest case is no case, and decoding it names the type.
    const std::int64_t beyond = rawValue(cases.back()) + 1;
    EXPECT_EQ(fromRawValue<E>(beyond), std::nullopt);
    // If decoding succeeds, ADD_FAILURE records the failure without stopping the test. For
    // NodeStyle, whose last case is 1010, the number tried is 1011 and the expected text is
    // "Cannot initialize NodeStyle from invalid Int64 value 1011".
    try {
        (void)decodeRawValue<E>(objectstore::PropertyList(beyond));
        ADD_FAILURE() << "decoded " << beyond;
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.case_(), DecodingError::Case::dataCorrupted);
        EXPECT_EQ(error.description(), "Cannot initialize " +
                                           std::string(zgraph::ReadableNames<E>::typeName) +
                                           " from invalid Int64 value " + std::to_string(beyond));
    }
}

TYPED_TEST(LegacyRawEnumTable, NamedTablesNameEveryCase) {
    using E = TypeParam;
    // Because of if constexpr, types without names or tool tips still compile and simply skip
    // these checks.
    if constexpr (HasReadableNames<E>) {
        const auto& names = readableNames<E>();
        // The names table may be longer than the case list, so only its first allCases().size()
        // entries are matched against the cases.
        ASSERT_GE(names.size(), allCases<E>().size());
        for (std::size_t i = 0; i < allCases<E>().size(); ++i) {
            EXPECT_FALSE(names[i].empty()) << i;
            EXPECT_EQ(readableName(allCases<E>()[i]), names[i]);
        }
    }
    if constexpr (HasToolTips<E>) {
        for (E c : allCases<E>()) {
            EXPECT_FALSE(toolTip(c).empty()) << rawValue(c);
        }
    }
}

} // namespace
