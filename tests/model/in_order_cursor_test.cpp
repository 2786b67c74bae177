// The cursor finds what the table finds, whatever order the keys are asked in: in the table's
// order, skipping entries, going back, past the end, or in other bytes of a canonically equal id.
#include "model/in_order_cursor.hpp"

#include "foundation/attribute_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;

namespace {

TEST(InOrderCursor, FindsWhatTheTableFindsInAnyOrder) {
    ItemTable table;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "\u00e9"}) (void)table.try_emplace(id);
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c", "d", "e", "f", "g", "h"},         // in order
        {"a", "c", "f", "g", "h"},                         // skipping fewer than the look-ahead
        {"a", "g", "h", "b"},                              // skipping more, then back
        {"h", "a", "h", "h"},                              // the last, the first, the last again
        {"e", "x", "f", "", "a"},                          // keys the table lacks
        {"g", "h", "e\u0301", "c"},                        // past the end; an id in other bytes
        {"\u00e9", "e\u0301", "a"},                        // the same id in both spellings
    };
    for (const auto& order : orders) {
        InOrderCursor<const ItemTable&> cursor(table);
        for (const std::string& key : order) {
            const auto found = table.find(key);
            const ItemValues* expected = found == table.end() ? nullptr : &found->second;
            EXPECT_EQ(cursor.find(key), expected) << "key '" << key << "' in order starting '" << order.front() << "'";
        }
    }
}

} // namespace
