#include "foundation/attribute_store.hpp"
#include "support/expect_error.hpp"
#include "support/failing_allocations.hpp"
#include "support/invariants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

using Ids = std::vector<std::string>;

AttributeDefinition def(const char* id, const char* type, const char* defaultValue = "",
                        AttributeTarget target = AttributeTarget::node) {
    return AttributeDefinition{.id = id,
                               .name = id,
                               .description = "",
                               .defaultValue = defaultValue,
                               .kind = AttributeKind::persistent,
                               .target = target,
                               .typeAsString = type};
}

const AttributeDefinition label = def("node.label", "String");
const AttributeDefinition weight = def("node.weight", "Double", "5");
const AttributeDefinition color = def("node.color", "Color", "#000000");
const AttributeDefinition edgeLabel = def("edge.label", "String", "", AttributeTarget::edge);

using zgraph::test_support::expectError;

// A catalogue shaped like the standard ones: a module whose only field is its definitions.
struct Catalogue {
    DefinitionTable definitions;
};

} // namespace

static_assert(AttributeModule<AttributeStore> && AttributeModule<Catalogue> &&
              !AttributeModule<DefinitionTable>);

TEST(AttributeStore, OneKeyspaceForEveryElement) {
    const AttributeStore store = AttributeStore().createItem("a");
    // A second registration fails whatever kind of element asks: the store sees only the text.
    expectError([&] { (void)store.createItem("a"); }, ZError::idCollision("a"));
    expectError([&] { (void)store.createItem("\u0061"); }, ZError::idCollision("a"));
    const AttributeStore composed = AttributeStore().createItem("\u00e9");
    expectError([&] { (void)composed.createItem("e\u0301"); }, ZError::idCollision("e\u0301"));

    AttributeStore again = store.deleteItem("a").createItem("a");
    EXPECT_EQ(again, store);
    EXPECT_EQ(store.deleteItem("missing"), store);
    EXPECT_EQ(store.counts().items, 1);
}

TEST(AttributeStore, DefiningIsIdempotentAndRefusesConflicts) {
    const AttributeStore store = AttributeStore().define(label);
    EXPECT_EQ(store.define(label), store);
    AttributeDefinition renamed = label;
    renamed.name = "Other";
    expectError([&] { (void)store.define(renamed); }, ZError::definitionAlreadyExists("node.label"));

    // A table skips its conflicting definition and registers the rest.
    DefinitionTable table = add(add(DefinitionTable(), renamed), weight);
    AttributeStore fromTable = store.define(table);
    EXPECT_EQ(fromTable.find("node.label"), label);
    EXPECT_EQ(fromTable.find("node.weight"), weight);
    EXPECT_EQ(fromTable.find("node.none"), std::nullopt);

    // Modules and typed definitions register the same way.
    Catalogue catalogue;
    add(catalogue, color);
    add(catalogue, TypedAttributeDefinition<bool>{
                       .id = "node.flag", .name = "Flag", .description = "", .defaultValue = true});
    add(catalogue, renamed); // a module's own add replaces without a test
    AttributeStore fromModule = AttributeStore().define(catalogue);
    EXPECT_EQ(fromModule.counts().definitions, 3);
    EXPECT_EQ(fromModule.find("node.flag")->defaultValue, "true");
    EXPECT_EQ(fromModule.find("node.label")->name, "Other");
    EXPECT_EQ(AttributeStore().define(fromTable).definitions, fromTable.definitions);
}

TEST(AttributeStore, SettingGettingDeleting) {
    const AttributeStore store =
        AttributeStore().define(label).define(weight).createItem("n1").createItem("n2");

    // The definition is checked before the element.
    expectError([&] { (void)store.setAttribute("nobody", color.attributeFromString("#fff")); },
                ZError::attributeNotFound("node.color"));
    expectError([&] { (void)store.setAttribute("nobody", label.attributeFromString("x")); },
                ZError::unknownItem("nobody"));
    expectError([&] { (void)store.getAttribute("nobody", "node.label"); }, ZError::unknownItem("nobody"));

    // Texts are stored unchecked, replacing any value.
    AttributeStore set = store.setAttribute("n1", weight.attributeFromString("heavy"))
                             .setAttribute("n1", label.attributeFromString("first"))
                             .setAttribute("n1", label.attributeFromString("One"));
    EXPECT_EQ(set.getAttribute("n1", "node.label"), "One");
    EXPECT_EQ(set.getAttribute("n1", "node.weight"), "heavy");
    EXPECT_EQ(set.getAttribute("n2", "node.label"), std::nullopt);   // no default applies
    EXPECT_EQ(store.getAttribute("n1", "node.label"), std::nullopt); // the receiver is unchanged
    // The values found are those the lookups read; canonically equal ids ("é" precomposed or
    // decomposed) find one element.
    const AttributeStore accented = set.createItem("\xC3\xA9");
    const std::string decomposed = "e\xCC\x81";
    EXPECT_EQ(accented.itemValues("n1"), set.items.find("n1")->second);
    EXPECT_TRUE(accented.itemValues(decomposed).empty());
    expectError([&] { (void)set.itemValues(decomposed); },
                ZError::unknownItem(decomposed));

    // Deleting a value keeps its definition used.
    AttributeStore deleted = set.deleteAttribute("n1", "node.label");
    EXPECT_EQ(deleted.getAttribute("n1", "node.label"), std::nullopt);
    EXPECT_TRUE(deleted.used.contains("node.label"));
    EXPECT_EQ(deleted.getDefinitions(AttributeTarget::node, false),
              (ValueTable{{"node.label", ""}, {"node.weight", "5"}}));
    EXPECT_EQ(deleted.deleteAttribute("n1", "node.none"), deleted);

    // Deleting on an unknown element changes nothing; the element can be created afterwards.
    EXPECT_EQ(store.deleteAttribute("later", "node.label"), store);
    expectError([&] { (void)store.deleteAttribute("later", "node.label").getAttribute("later", "node.label"); },
                ZError::unknownItem("later"));
    EXPECT_NO_THROW((void)store.deleteAttribute("later", "node.label").createItem("later"));
}

// The edit of a holder that defines on first use: the element is checked before anything is
// registered, a registered definition stays, and ids are matched canonically in every table.
TEST(AttributeStore, DefineAndSetChecksTheElementThenDefinesOnFirstUse) {
    AttributeStore store = AttributeStore().createItem("n1").createItem("\u00e9");
    const AttributeStore before = store;
    expectError([&] { store.defineAndSetInPlace("nobody", label.attributeFromString("x")); },
                ZError::unknownItem("nobody"));
    EXPECT_EQ(store, before);

    store.defineAndSetInPlace("n1", label.attributeFromString("x"));
    EXPECT_EQ(store.find("node.label"), label);
    EXPECT_EQ(store.getAttribute("n1", "node.label"), "x");
    EXPECT_TRUE(store.used.contains("node.label"));

    AttributeDefinition renamed = label;
    renamed.name = "Other";
    store.defineAndSetInPlace("n1", renamed.attributeFromString("y"));
    EXPECT_EQ(store.find("node.label"), label);
    EXPECT_EQ(store.getAttribute("n1", "node.label"), "y");

    // Another spelling of a registered id and of an element's id is the same key.
    const AttributeDefinition cafe = def("node.caf\u00e9", "String");
    const AttributeDefinition cafeDecomposed = def("node.cafe\u0301", "String", "other default");
    store.defineAndSetInPlace("e\u0301", cafe.attributeFromString("1"));
    store.defineAndSetInPlace("\u00e9", cafeDecomposed.attributeFromString("2"));
    store.defineAndSetInPlace("e\u0301", label.attributeFromString("3"));
    EXPECT_EQ(store.find(cafeDecomposed.id), cafe);
    EXPECT_EQ(store.counts(), (AttributeStore::Counts{.definitions = 2, .items = 2, .used = 2, .entries = 3}));
    EXPECT_EQ(store.items.find("\u00e9")->second.table(),
              (ValueTable{{"node.caf\u00e9", "2"}, {"node.label", "3"}}));
}

// Small definition tables are searched by bytes first and larger ones walked: either way a value
// set under another spelling of a registered id lands under the registered definition and marks
// it used once, and an unregistered id is still refused or registered.
TEST(AttributeStore, SettingMatchesDefinitionsCanonicallyInSmallAndLargeTables) {
    const AttributeDefinition cafe = def("node.caf\u00e9", "String");
    const AttributeDefinition cafeDecomposed = def("node.cafe\u0301", "String", "other default");
    for (int others : {0, 6, 7, 8, 20}) {
        SCOPED_TRACE(others);
        // Other definitions, each used by a value on another element.
        AttributeStore store = AttributeStore().define(cafe).createItem("n1").createItem("n2");
        for (int k = 0; k < others; ++k) {
            const AttributeDefinition other = def(("node.other" + std::to_string(k)).c_str(), "String");
            store = std::move(store).define(other).setAttribute("n2", other.attributeFromString("o"));
        }
        const std::int64_t definitions = others + 1;
        const std::int64_t used = others;

        store.setAttributeInPlace("n1", cafeDecomposed.attributeFromString("1"));
        store.defineAndSetInPlace("n1", cafeDecomposed.attributeFromString("2"));
        store.defineAndSetInPlace("n1", cafe.attributeFromString("3"));
        EXPECT_EQ(store.find(cafeDecomposed.id), cafe);
        EXPECT_EQ(store.getAttribute("n1", cafeDecomposed.id), "3");
        EXPECT_EQ(store.counts(), (AttributeStore::Counts{
                                      .definitions = definitions, .items = 2, .used = used + 1, .entries = used + 1}));

        expectError([&] { store.setAttributeInPlace("n1", label.attributeFromString("x")); },
                    ZError::attributeNotFound("node.label"));
        store.defineAndSetInPlace("n1", label.attributeFromString("x"));
        EXPECT_EQ(store.counts(), (AttributeStore::Counts{.definitions = definitions + 1,
                                                          .items = 2,
                                                          .used = used + 2,
                                                          .entries = used + 2}));
    }
}

TEST(AttributeStore, ValuesAndDefinitionsByTarget) {
    AttributeStore store = AttributeStore().define(label).define(edgeLabel).define(weight).createItem("x");
    store = std::move(store)
                .setAttribute("x", label.attributeFromString("L"))
                .setAttribute("x", edgeLabel.attributeFromString("E"));
    // A value under a definition written past `define` and then removed from the table is left out.
    add(store, def("node.gone", "String"));
    store = std::move(store).setAttribute("x", def("node.gone", "String").attributeFromString("G"));
    store.definitions.erase("node.gone");

    EXPECT_EQ(store.getAllAttributes("x", AttributeTarget::node), (ValueTable{{"node.label", "L"}}));
    EXPECT_EQ(store.getAllAttributes("x", AttributeTarget::edge), (ValueTable{{"edge.label", "E"}}));
    EXPECT_EQ(store.getAllAttributes("x", AttributeTarget::graph), ValueTable());
    EXPECT_EQ(store.getAllAttributes("nobody", AttributeTarget::node), ValueTable());

    EXPECT_EQ(store.getDefinitions(AttributeTarget::node, true),
              (ValueTable{{"node.label", ""}, {"node.weight", "5"}}));
    EXPECT_EQ(store.getDefinitions(AttributeTarget::node, false), (ValueTable{{"node.label", ""}}));
    EXPECT_EQ(store.getDefinitions(AttributeTarget::edge, false), (ValueTable{{"edge.label", ""}}));
}

TEST(AttributeStore, Counts) {
    EXPECT_EQ(AttributeStore().counts(), AttributeStore::Counts{});
    AttributeStore store =
        AttributeStore().define(label).define(weight).define(color).createItem("a").createItem("b");
    store = std::move(store)
                .setAttribute("a", label.attributeFromString("x"))
                .setAttribute("a", weight.attributeFromString("1"))
                .setAttribute("a", color.attributeFromString("#fff"));
    EXPECT_EQ(store.counts(),
              (AttributeStore::Counts{.definitions = 3, .items = 2, .used = 3, .entries = 3}));
    store = std::move(store).deleteItem("a");
    EXPECT_EQ(store.counts(),
              (AttributeStore::Counts{.definitions = 3, .items = 1, .used = 3, .entries = 0}));
}

TEST(AttributeStore, SortByDefinitionType) {
    const AttributeDefinition text = def("node.text", "String", "9.2");
    AttributeStore store = AttributeStore().define(weight).define(text).define(color).define(label);
    for (const char* id : {"ten", "nine", "nineAndHalf", "none", "ten2"})
        store = std::move(store).createItem(id);
    for (auto [id, v] : {std::pair{"ten", "10"}, {"nine", "9"}, {"nineAndHalf", "9.5"}, {"ten2", "10"}}) {
        store = std::move(store)
                    .setAttribute(id, weight.attributeFromString(v))
                    .setAttribute(id, text.attributeFromString(v));
    }
    const Ids all{"ten", "nine", "nineAndHalf", "none", "ten2"};
    // Numerically; the element without a value sorts by the default 5; equal values keep their order.
    EXPECT_EQ(store.sort(all, weight.attributeFromString("")),
              (Ids{"none", "nine", "nineAndHalf", "ten", "ten2"}));
    EXPECT_EQ(store.sort(Ids{"ten2", "ten"}, weight.attributeFromString("")), (Ids{"ten2", "ten"}));
    // As text: "10" < "9" < "9.2" (default) < "9.5".
    EXPECT_EQ(store.sort(all, text.attributeFromString("")),
              (Ids{"ten", "ten2", "nine", "none", "nineAndHalf"}));
    EXPECT_EQ(store.sort(Ids{"nine", "nine"}, weight.attributeFromString("")), (Ids{"nine", "nine"}));
    EXPECT_EQ(store.sort(Ids{}, weight.attributeFromString("")), Ids{});

    expectError([&] { (void)store.sort(Ids{}, edgeLabel.attributeFromString("")); },
                ZError::attributeNotFound("edge.label"));
    expectError(
        [&] {
            (void)store.sort(Ids{"ten", "who", "what"}, weight.attributeFromString(""));
        },
        ZError::unknownItem("who"));
    // Not comparable as soon as two elements meet; a single element needs no comparison.
    expectError(
        [&] {
            (void)store.sort(Ids{"ten", "nine"}, color.attributeFromString(""));
        },
        ZError::attributeTypeNotComparable("Color"));
    EXPECT_EQ(store.sort(Ids{"ten"}, color.attributeFromString("")), Ids{"ten"});
    // A value that does not read as the number type fails the sort.
    AttributeStore broken = store.setAttribute("none", weight.attributeFromString("heavy"));
    expectError(
        [&] {
            (void)broken.sort(Ids{"ten", "none"}, weight.attributeFromString(""));
        },
        ZError::conversionError("heavy", "Double"));
}

TEST(ValueTables, Operations) {
    const ValueTable empty;
    ValueTable one = add(empty, weight);
    EXPECT_EQ(one, (ValueTable{{"node.weight", "5"}}));
    EXPECT_EQ(add(one, weight, "7"), (ValueTable{{"node.weight", "7"}}));

    EXPECT_TRUE(isEqual(empty, ValueTable()));
    EXPECT_FALSE(isEqual(one, empty));
    EXPECT_FALSE(isEqual(one, add(one, label)));
    EXPECT_FALSE(isEqual(one, add(one, weight, "6")));
    EXPECT_TRUE(isEqual(add(one, label, "\u00e9"), add(one, label, "e\u0301")));

    EXPECT_EQ(value(one, "node.weight"), "5");
    EXPECT_EQ(value(one, "node.label"), std::nullopt);

    const TypedAttributeDefinition<double> typed{
        .id = "node.weight", .name = "", .description = "", .defaultValue = 2.5};
    EXPECT_EQ(value(add(one, weight, "7.25"), typed), 7.25);
    EXPECT_EQ(value(add(one, weight, "abc"), typed), 2.5);
    EXPECT_EQ(value(empty, typed), 2.5);

    const ValueTable parent{{"a", "1"}, {"b", "2"}}, child{{"b", "3"}};
    EXPECT_EQ(combine(parent, child), (ValueTable{{"a", "1"}, {"b", "3"}}));

    DefinitionTable definitions = add(DefinitionTable(), label);
    AttributeDefinition relabel = label;
    relabel.defaultValue = "?";
    EXPECT_EQ(add(definitions, relabel).at("node.label"), relabel);
    EXPECT_EQ(combine(definitions, add(DefinitionTable(), relabel)).at("node.label"), relabel);
    EXPECT_EQ(combine(add(definitions, weight), add(DefinitionTable(), relabel)).size(), 2u);
}

// The store's per-element values answer as the map they replace, edit by edit: same entries, same
// order, same spelling of canonically equal ids, and the same answers to lookups. Enough ids that
// an element holds more values than are walked one by one; some canonically equal in other bytes
// (the Kelvin sign is "K").
TEST(ItemValues, AnswersAsAValueTableUnderRandomEdits) {
    const std::vector<AttributeId> ids{"a",          "b",     "node.itemOrder", "node.label", "\u00e9", "e\u0301", "z",
                                       "edge.label", "K",     "\u212a",         "node.x",     "node.y",  "group.a",
                                       "\u00c5",     "A\u030a", "node.w"};
    std::mt19937 random(20261213);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    ItemValues values;
    ValueTable reference;
    auto expectSame = [&](const ItemValues& actual, int step) {
        ASSERT_EQ(actual.size(), reference.size()) << step;
        ASSERT_EQ(actual.empty(), reference.empty()) << step;
        auto expected = reference.begin();
        for (const auto& [id, text] : actual) {
            ASSERT_EQ(id.id, expected->first.id) << step;
            ASSERT_EQ(text, expected->second) << step;
            ++expected;
        }
        EXPECT_TRUE(actual == reference) << step;
        EXPECT_EQ(actual.table(), reference) << step;
    };
    for (int step = 0; step < 5000; ++step) {
        const AttributeId& id = ids[pick(ids.size())];
        const std::string text = std::to_string(pick(4));
        switch (pick(6)) {
        case 0: {
            const auto [at, made] = values.emplace(id, text);
            const auto [expectedAt, expectedMade] = reference.emplace(id, text);
            EXPECT_EQ(made, expectedMade) << step;
            EXPECT_EQ(at->second, expectedAt->second) << step;
            break;
        }
        case 1: {
            const auto [at, made] = values.insert_or_assign(id, text);
            const auto [expectedAt, expectedMade] = reference.insert_or_assign(id, text);
            EXPECT_EQ(made, expectedMade) << step;
            EXPECT_EQ(at->first.id, expectedAt->first.id) << step;
            break;
        }
        case 2:
            EXPECT_EQ(values.erase(id), reference.erase(id)) << step;
            break;
        case 3: {
            const ItemValues copy = values;
            EXPECT_TRUE(copy == values && isEqual(copy, values)) << step;
            expectSame(ItemValues(reference), step);
            break;
        }
        case 4: // room taken ahead, also less than held, changes no value
            values.reserve(pick(values.size() + 4));
            break;
        default:
            EXPECT_EQ(values.contains(id), reference.contains(id)) << step;
            EXPECT_EQ(value(values, id), value(reference, id)) << step;
            break;
        }
        expectSame(values, step);
    }
}

// Values made holding their first entry answer as a table holding it, also after later values
// land before or after it, canonically equal ids replace it and it is erased; the text is made
// once, in its place, short or past a string's inline capacity.
TEST(ItemValues, MadeWithItsFirstValueAnswersAsATableOfIt) {
    const std::vector<AttributeId> ids{"node.itemOrder", "a", "z", "\u00e9", "e\u0301", "K", "\u212a", "node.x"};
    std::mt19937 random(1214);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (const AttributeId& first : ids)
        for (const std::string& text : {std::string("1"), std::string("-9223372036854775808"), std::string(40, 't')}) {
            int made = 0;
            ItemValues values(first, [&] {
                ++made;
                return text;
            });
            ValueTable reference{{first, text}};
            EXPECT_EQ(made, 1);
            ASSERT_TRUE(values == reference) << first.id;
            EXPECT_EQ(values.find(first)->second, text);
            for (int step = 0; step < 40; ++step) {
                const AttributeId& id = ids[pick(ids.size())];
                const std::string other = std::to_string(step);
                if (pick(3) == 0) {
                    EXPECT_EQ(values.erase(id), reference.erase(id)) << first.id << step;
                } else {
                    values.insert_or_assign(id, other);
                    reference.insert_or_assign(id, other);
                }
                ASSERT_TRUE(values == reference) << first.id << step;
                EXPECT_EQ(value(values, first), value(reference, first)) << first.id << step;
            }
        }
}

// A value given as a text the element already holds (its own entry's or another's) is stored
// intact wherever the new entry lands, also when the entries move for it.
TEST(ItemValues, StoresATextItAlreadyHolds) {
    const std::string longText(40, 'v'); // past the inline capacity of a string
    for (const std::size_t held : {1u, 2u, 3u})
        for (const char* id : {"a", "m", "z"}) {
            ValueTable reference;
            ItemValues values;
            for (const char* key : {"b", "n", "y"})
                if (reference.size() < held) {
                    reference.emplace(key, longText + key);
                    values.emplace(key, longText + key);
                }
            for (std::size_t from = 0; from < held; ++from) {
                ItemValues edited = values;
                ValueTable expected = reference;
                const std::string& own = (edited.begin() + static_cast<std::ptrdiff_t>(from))->second;
                expected.insert_or_assign(id, own);
                edited.insert_or_assign(id, own);
                EXPECT_TRUE(edited == expected) << held << id << from;
                const std::string& again = edited.find(id)->second;
                edited.insert_or_assign(id, again); // its own text, in place
                EXPECT_TRUE(edited == expected) << held << id << from;
            }
        }
}

// The store's edits answer as a plain model of maps does, edit by edit, failures included: the
// same error in the same order of checks, and a failed edit leaves the store as it was. Values
// move between the two inline places and the array as elements gain and lose them; copies and
// moves of element tables and stores keep their own values.
TEST(AttributeStore, EditsAnswerAsAPlainModelUnderRandomEdits) {
    std::vector<AttributeDefinition> pool;
    for (const char* id : {"node.itemOrder", "node.label", "node.a", "node.b", "node.c", "node.d", "\u00e9", "e\u0301",
                           "K", "\u212a", "node.z", "node.unregistered"})
        pool.push_back(def(id, "String"));
    const Ids targets{"n1", "n2", "e1", "g1", "missing"};
    struct Model {
        DefinitionTable definitions;
        std::map<std::string, ValueTable> items;
        std::set<AttributeId> used;
    };
    Model model;
    AttributeStore store;
    for (std::size_t k = 0; k + 1 < pool.size(); k += 2) { // half the pool registered up front
        store = std::move(store).define(pool[k]);
        model.definitions.emplace(pool[k].id, pool[k]);
    }
    for (std::size_t k = 0; k + 1 < targets.size(); ++k) {
        store = std::move(store).createItem(targets[k]);
        model.items[targets[k]];
    }

    std::mt19937 random(20261213);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto expectSame = [&](const AttributeStore& actual, int step) {
        ASSERT_EQ(actual.definitions, model.definitions) << step;
        ASSERT_EQ(actual.used.size(), model.used.size()) << step;
        for (auto a = actual.used.begin(), m = model.used.begin(); a != actual.used.end(); ++a, ++m)
            ASSERT_EQ(a->id, m->id) << step; // the first spelling stays
        ASSERT_EQ(actual.items.size(), model.items.size()) << step;
        for (const auto& [id, table] : model.items) {
            const auto item = actual.items.find(id);
            ASSERT_NE(item, actual.items.end()) << step;
            ASSERT_EQ(item->second.size(), table.size()) << step;
            auto expected = table.begin();
            for (const auto& [key, text] : item->second) {
                ASSERT_EQ(key.id, expected->first.id) << step;
                ASSERT_EQ(text, expected->second) << step;
                ++expected;
            }
        }
    };
    // The error the model expects for setting `attribute` on `target`, checks in the store's order.
    auto failure = [&](const std::string& target, const AttributeDefinition& attribute,
                       bool defines) -> std::optional<ZError> {
        if (defines)
            return model.items.contains(target) ? std::nullopt : std::optional(ZError::unknownItem(target));
        if (!model.definitions.contains(attribute.id))
            return ZError::attributeNotFound(attribute.id);
        if (!model.items.contains(target))
            return ZError::unknownItem(target);
        return std::nullopt;
    };
    for (int step = 0; step < 4000; ++step) {
        const std::string& target = targets[pick(targets.size())];
        const AttributeDefinition& attribute = pool[pick(pool.size())];
        const Attribute edit = attribute.attributeFromString(std::to_string(pick(100)));
        switch (pick(6)) {
        case 0:
        case 1: { // set, in place or as a value, and the definition on first use
            const bool defines = pick(3) == 0;
            const bool inPlace = pick(2) == 0;
            const AttributeStore before = store;
            const std::optional<ZError> expected = failure(target, attribute, defines);
            try {
                if (defines)
                    store.defineAndSetInPlace(target, edit);
                else if (inPlace)
                    store.setAttributeInPlace(target, edit);
                else
                    store = store.setAttribute(target, edit);
                ASSERT_FALSE(expected) << step << " " << expected->description();
            } catch (const ZError& e) {
                ASSERT_TRUE(expected) << step << " " << e.description();
                EXPECT_EQ(e, *expected) << step;
                EXPECT_EQ(store, before) << step;
                break;
            }
            if (defines && !model.definitions.contains(attribute.id))
                model.definitions.emplace(attribute.id, attribute);
            model.items[target].insert_or_assign(attribute.id, edit.stringValue());
            model.used.insert(attribute.id);
            break;
        }
        case 2: {
            const std::optional<std::string> old = value(model.items[targets[0]], attribute.id);
            const AttributeStore before = store;
            store = std::move(store).deleteAttribute(target, attribute.id);
            if (auto item = model.items.find(target); item != model.items.end())
                item->second.erase(attribute.id);
            EXPECT_EQ(before.getAttribute(targets[0], attribute.id), old) << step;
            break;
        }
        case 3: {
            if (!model.items.contains(target)) {
                expectError([&] { (void)store.getAttribute(target, attribute.id); }, ZError::unknownItem(target));
                break;
            }
            EXPECT_EQ(store.getAttribute(target, attribute.id), value(model.items[target], attribute.id)) << step;
            const auto item = store.items.find(target);
            EXPECT_TRUE(item->second == model.items[target]) << step;
            EXPECT_EQ(item->second.table(), model.items[target]) << step;
            break;
        }
        case 4: { // an edited copy leaves the original as it was
            AttributeStore copy = store;
            if (auto item = copy.items.find(targets[pick(targets.size() - 1)]); item != copy.items.end()) {
                ItemValues moved = std::move(item->second);
                moved.insert_or_assign(attribute.id, "copy");
                ItemValues assigned;
                assigned = moved;
                item->second = std::move(assigned);
            }
            expectSame(store, step);
            ASSERT_TRUE(invariantsHold(copy)) << step;
            AttributeStore moved = std::move(copy);
            moved = store;
            EXPECT_EQ(moved, store) << step;
            break;
        }
        default: // an element leaves and comes back without values
            if (!model.items.contains(target))
                break;
            store = std::move(store).deleteItem(target).createItem(target);
            model.items[target].clear();
            break;
        }
        ASSERT_TRUE(invariantsHold(store)) << step;
        expectSame(store, step);
    }
}

// Setting and reading answer as the plain model also when the public tables are written directly
// between edits (definitions and used ids erased, added, cleared) and when an id's text is
// rewritten in place, at the same address, to other bytes of the same length: whatever an edit
// remembers of an id or of where a table held it must be checked against what is there now.
// The same attribute objects are used again and again, as callers do; some ids are longer than
// sixteen bytes, some canonically equal in other bytes.
TEST(AttributeStore, SettingAndReadingAnswerAsAPlainModelWhenTablesAndIdsChangeUnderThem) {
    std::vector<AttributeDefinition> pool;
    for (const char* id : {"node.aaaa", "node.bbbb", "node.cccc", "edge.aaaa", "node.first.long.attribute",
                           "node.other.long.attribute", "group.sixteen.xx", "group.sixteen.yy", "\u00e9", "e\u0301",
                           "K", "\u212a"})
        pool.push_back(def(id, "String"));
    std::vector<Attribute> edits;
    for (const AttributeDefinition& definition : pool)
        edits.push_back(definition.attributeFromString("v"));
    // Ids whose bytes are rewritten in place; each starts as a pool id.
    std::vector<AttributeId> probes;
    for (const AttributeDefinition& definition : pool)
        probes.push_back(definition.id);
    const Ids targets{"n1", "n2", "n3", "e1", "e2", "g1", "missing"};

    DefinitionTable modelDefinitions;
    std::set<AttributeId> modelUsed;
    std::map<std::string, ValueTable> modelItems;
    AttributeStore store;
    for (std::size_t k = 0; k + 1 < targets.size(); ++k) {
        store = std::move(store).createItem(targets[k]);
        modelItems[targets[k]];
    }
    std::mt19937 random(64);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto expectSame = [&](int step) {
        ASSERT_EQ(store.definitions, modelDefinitions) << step;
        ASSERT_EQ(store.used.size(), modelUsed.size()) << step;
        for (auto a = store.used.begin(), m = modelUsed.begin(); a != store.used.end(); ++a, ++m)
            ASSERT_EQ(a->id, m->id) << step;
        for (const auto& [id, table] : modelItems)
            ASSERT_TRUE(store.items.find(id)->second == table) << step;
    };
    // An entry erased or added, or (now and then) the table cleared, in the store and the model.
    auto writeDirectly = [&](auto& actual, auto& model, const AttributeId& id, auto&& add) {
        switch (pick(3)) {
        case 0:
            actual.erase(id);
            model.erase(id);
            break;
        case 1:
            add(actual);
            add(model);
            break;
        default:
            if (pick(4) == 0) {
                actual.clear();
                model.clear();
            }
        }
    };
    for (int step = 0; step < 4000; ++step) {
        const std::size_t at = pick(pool.size());
        const Attribute& edit = edits[at];
        const std::string& target = targets[pick(targets.size())];
        switch (pick(10)) {
        case 0:
        case 1: { // set, defining on first use
            if (!modelItems.contains(target)) {
                expectError([&] { store.defineAndSetInPlace(target, edit); }, ZError::unknownItem(target));
                break;
            }
            store.defineAndSetInPlace(target, edit);
            modelDefinitions.try_emplace(edit.id(), edit.definition());
            modelItems[target].insert_or_assign(edit.id(), edit.stringValue());
            modelUsed.insert(edit.id());
            break;
        }
        case 2: { // set under a registered definition
            std::optional<ZError> expected;
            if (!modelDefinitions.contains(edit.id()))
                expected = ZError::attributeNotFound(edit.id());
            else if (!modelItems.contains(target))
                expected = ZError::unknownItem(target);
            if (expected) {
                expectError([&] { store.setAttributeInPlace(target, edit); }, *expected);
                break;
            }
            store.setAttributeInPlace(target, edit);
            modelItems[target].insert_or_assign(edit.id(), edit.stringValue());
            modelUsed.insert(edit.id());
            break;
        }
        case 3: // the definitions written directly
            writeDirectly(store.definitions, modelDefinitions, edit.id(),
                          [&](DefinitionTable& table) { table.try_emplace(edit.id(), edit.definition()); });
            break;
        case 4: // the used ids written directly
            writeDirectly(store.used, modelUsed, edit.id(), [&](std::set<AttributeId>& table) { table.insert(edit.id()); });
            break;
        case 5: { // an id rewritten in place to another pool id of its length
            AttributeId& probe = probes[at];
            const text::SmallText& other = pool[pick(pool.size())].id.id;
            if (other.size() == probe.id.size()) {
                // A short id is held in the object: rewritten, its bytes stay where they were.
                const char* before = probe.id.data();
                probe.id = std::string_view(other);
                if (other.size() <= text::SmallText::inlineCapacity) {
                    ASSERT_EQ(probe.id.data(), before);
                }
            }
            break;
        }
        case 6: // an element leaves (the last entry takes its place) and comes back without values
            if (modelItems.contains(target)) {
                store = std::move(store).deleteItem(target).createItem(target);
                modelItems[target].clear();
            }
            break;
        case 7: // every element read in the table's order, as a walk over a graph reads them
            for (const auto& entry : store.items) {
                const std::string id = entry.first;
                EXPECT_TRUE(store.itemValues(id) == modelItems.at(id)) << step;
                EXPECT_EQ(store.getAttribute(id, edit.id()), value(modelItems.at(id), edit.id())) << step;
            }
            expectError([&] { (void)store.itemValues(targets.back()); },
                        ZError::unknownItem(targets.back()));
            break;
        default: { // reads, under the pool's ids and the rewritten ones
            if (!modelItems.contains(target))
                break;
            const ItemValues& values = store.items.find(target)->second;
            for (const AttributeId* id : {&edit.id(), static_cast<const AttributeId*>(&probes[at])}) {
                EXPECT_EQ(value(values, *id), value(modelItems[target], *id)) << step << " " << id->id;
                EXPECT_EQ(store.getAttribute(target, *id), value(modelItems[target], *id)) << step;
                EXPECT_EQ(store.hasDefinition(*id), modelDefinitions.contains(*id)) << step;
            }
            break;
        }
        }
        ASSERT_TRUE(invariantsHold(store)) << step;
        expectSame(step);
    }
}

// The item table iterates in registration order; a removal moves the last entry into the hole,
// one removal after another, also for a batch that names an element twice or not at all.
TEST(ItemTable, KeepsRegistrationOrderAndFillsAHoleWithTheLastEntry) {
    AttributeStore store;
    for (const char* id : {"a", "b", "c", "d", "e"})
        store = std::move(store).createItem(id);
    auto order = [](const AttributeStore& s) {
        Ids ids;
        for (const auto& [id, values] : s.items)
            ids.push_back(id);
        return ids;
    };
    store = std::move(store).deleteItem("b");
    EXPECT_EQ(order(store), (Ids{"a", "e", "c", "d"}));
    EXPECT_EQ(store.items.find("c") - store.items.begin(), 2);
    const Ids batch{"a", "x", "a", "c"};
    EXPECT_EQ(store.items.eraseEach(batch.size(), [&](std::size_t k) -> std::string_view { return batch[k]; }), 2u);
    EXPECT_EQ(order(store), (Ids{"d", "e"}));
    store = std::move(store).createItem("a");
    store.items.erase("a");
    EXPECT_EQ(order(store), (Ids{"d", "e"}));
}

// A check that finds an id free hands its key to the insertion, which then finds the entry by
// any spelling of the id; an id held, also in another canonically equal spelling, is not free.
TEST(ItemTable, AnIdFoundFreeIsEnteredWithoutLookingAgain) {
    ItemTable items;
    const std::string composed = "caf\u00e9";
    const std::string decomposed = "cafe\u0301";
    const IdKey key(composed);
    ASSERT_TRUE(items.isFree(key));
    const auto made = items.emplaceNew(key);
    EXPECT_EQ(made - items.begin(), 0);
    EXPECT_EQ(items.size(), 1u);
    for (const std::string& id : {composed, decomposed}) {
        EXPECT_FALSE(items.isFree(IdKey(id))) << id;
        EXPECT_EQ(items.find(id), made) << id;
    }
    EXPECT_TRUE(items.isFree(IdKey("other")));
    items.erase(decomposed);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(items.isFree(IdKey(decomposed)));
}

// The checks name the rule a caller breaks that enters an id the table holds already, or writes
// a definition under another id into the open table.
TEST(AttributeStore, ChecksNameAnEntryHeldTwiceAndADefinitionUnderAnotherId) {
    ItemTable items;
    (void)items.try_emplace("a");
    ASSERT_TRUE(invariantsHold(items));
    (void)items.emplaceNew(IdKey("a")); // without asking `isFree` first
    const ::testing::AssertionResult held = invariantsHold(items);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.message(), std::string("ItemTable: entry a is held twice"));

    AttributeStore store = AttributeStore().define(label);
    ASSERT_TRUE(invariantsHold(store));
    store.definitions.emplace(AttributeId("node.other"), label);
    EXPECT_EQ(invariantsHold(store).message(),
              std::string("AttributeStore: the definition under node.other has the id node.label"));
}

namespace {

// A store with values in place and in an array, and ids and texts long enough to take
// allocations of their own.
AttributeStore allocationFixture() {
    const std::string longText(40, 't');
    AttributeStore store = AttributeStore().define(label).define(weight).define(color);
    for (const char* id : {"n1", "n2", "an.element.with.a.long.id", "n3"})
        store = std::move(store).createItem(id);
    return std::move(store)
        .setAttribute("n1", label.attributeFromString(longText))
        .setAttribute("n1", color.attributeFromString("#fff"))
        .setAttribute("n2", label.attributeFromString("x"))
        .setAttribute("n2", weight.attributeFromString("1"))
        .setAttribute("n2", color.attributeFromString(longText));
}

// The entries in their order with their ids' and values' bytes: what equality, which finds the
// entries by id, does not compare.
std::vector<std::string> layout(const AttributeStore& store) {
    std::vector<std::string> entries;
    for (const auto& [id, values] : store.items) {
        std::string entry = id;
        for (const auto& [key, text] : values)
            entry += " " + key.id + "=" + text;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

// An edit that runs out of memory at any of its allocations leaves the store as it was: the
// definitions, the used ids and every element's entry, in their order.
TEST(AttributeStore, AnEditThatRunsOutOfMemoryChangesNothing) {
    using test_support::FailingAllocations;
    const AttributeStore fixture = allocationFixture();
    const AttributeDefinition longId = def("node.a.definition.with.a.long.id", "String");
    const std::string longText(40, 'v');
    const DefinitionTable table = add(add(add(DefinitionTable(), longId), def("node.b", "String")), label);
    const AttributeStore other = fixture.createItem("n4").define(longId);
    const std::vector<std::pair<const char*, std::function<void(AttributeStore&)>>> edits{
        {"createItem", [](AttributeStore& s) { s = std::move(s).createItem("another.element.with.a.long.id"); }},
        {"define", [&](AttributeStore& s) { s = std::move(s).define(longId); }},
        {"define a table", [&](AttributeStore& s) { s = std::move(s).define(table); }},
        {"a value into the array", [&](AttributeStore& s) { s.setAttributeInPlace("n1", weight.attributeFromString(longText)); }},
        {"a value replaced", [&](AttributeStore& s) { s.setAttributeInPlace("n2", label.attributeFromString(longText)); }},
        {"a value on a copy", [&](AttributeStore& s) { s = s.setAttribute("n3", label.attributeFromString("y")); }},
        {"a definition on first use", [&](AttributeStore& s) { s.defineAndSetInPlace("n2", longId.attributeFromString(longText)); }},
        {"assigned", [&](AttributeStore& s) { s = other; }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        std::int64_t failures = 0;
        for (std::int64_t after = 0;; ++after) {
            AttributeStore store = fixture;
            bool failed = false;
            try {
                FailingAllocations failing(after);
                edit(store);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            if (!failed)
                break;
            ++failures;
            EXPECT_TRUE(invariantsHold(store)) << after;
            EXPECT_EQ(store, fixture) << after;
            EXPECT_EQ(layout(store), layout(fixture)) << after;
        }
        EXPECT_GT(failures, 0);
    }
}

// Removals take no memory: an element just registered goes again, an element leaves from the
// middle. An entry prepared aside is committed without memory, and one dropped changes nothing.
TEST(AttributeStore, RemovalsNeedNoMemory) {
    using test_support::FailingAllocations;
    const AttributeStore fixture = allocationFixture();
    for (const char* id : {"n9", "a.new.element.with.a.long.id"}) {
        AttributeStore store = fixture.createItem(id);
        {
            FailingAllocations failing(0);
            store = std::move(store).deleteItem(id);
        }
        EXPECT_TRUE(invariantsHold(store)) << id;
        EXPECT_EQ(layout(store), layout(fixture)) << id;
        AttributeStore made = store;
        made.items.try_emplace(id, label.id, [] { return std::string(40, 'x'); });
        (void)store.items.prepareNew(IdKey(id), label.id, [] { return std::string(40, 'x'); });
        EXPECT_TRUE(invariantsHold(store)) << id;
        EXPECT_EQ(layout(store), layout(fixture)) << id;
        ItemTable::PreparedEntry prepared = store.items.prepareNew(IdKey(id), label.id, [] { return std::string(40, 'x'); });
        {
            FailingAllocations failing(0);
            store.items.commit(std::move(prepared));
        }
        EXPECT_TRUE(invariantsHold(store)) << id;
        EXPECT_EQ(layout(store), layout(made)) << id;
    }
    AttributeStore store = fixture;
    {
        FailingAllocations failing(0);
        store = std::move(store).deleteItem("n1").deleteAttribute("n2", weight.id);
    }
    EXPECT_TRUE(invariantsHold(store));
    EXPECT_EQ(layout(store), (std::vector<std::string>{"n3", "n2 node.color=" + std::string(40, 't') + " node.label=x",
                                                       "an.element.with.a.long.id"}));
}

// Steps that must not fail do not hash an id again: one whose canonical form takes memory to
// compute (a decomposed accent) is entered like any other by a prepared entry, and goes again by
// a prepared erasure.
TEST(ItemTable, RemovalsNeedNoMemoryToHashAnId) {
    using test_support::FailingAllocations;
    const AttributeStore fixture = allocationFixture();
    const std::string id = "an.element.cafe\u0301.with.a.long.id";
    AttributeStore store = fixture;
    ItemTable::PreparedEntry entry = store.items.prepareNew(IdKey(id));
    {
        FailingAllocations failing(0);
        store.items.commit(std::move(entry));
    }
    EXPECT_EQ(layout(store), layout(fixture.createItem(id)));
    store = fixture.createItem(id).createItem("n5");
    const ItemTable::PreparedErasure prepared =
        store.items.prepareEraseEach(1, [&](std::size_t) -> std::string_view { return id; });
    std::size_t erased = 0;
    {
        FailingAllocations failing(0);
        erased = store.items.commit(prepared);
    }
    EXPECT_TRUE(invariantsHold(store));
    EXPECT_EQ(erased, 1u);
    EXPECT_EQ(layout(store), layout(fixture.createItem("n5")));
}

// Elements registered one after another, some removed in between, each registration failing at
// every allocation in turn before it succeeds: the item table grows under the same guarantee, and
// every entry is found where it lies.
TEST(ItemTable, GrowsWhenMemoryRunsOutWithoutBreaking) {
    using test_support::FailingAllocations;
    auto id = [](int k) { return "element." + std::to_string(k) + ".with.a.long.id"; };
    AttributeStore store;
    for (int k = 0; k < 200; ++k) {
        for (std::int64_t after = 0;; ++after) {
            const std::vector<std::string> before = layout(store);
            try {
                FailingAllocations failing(after);
                store = std::move(store).createItem(id(k));
                break;
            } catch (const std::bad_alloc&) {
                ASSERT_TRUE(invariantsHold(store)) << k << " " << after;
                ASSERT_EQ(layout(store), before) << k << " " << after;
            }
        }
        if (k % 3 == 2)
            store = std::move(store).deleteItem(id(k - 1));
        ASSERT_TRUE(invariantsHold(store)) << k;
    }
    EXPECT_EQ(store.items.size(), 200u - 66u);
    for (auto entry = store.items.begin(); entry != store.items.end(); ++entry)
        EXPECT_EQ(store.items.find(entry->first), entry);
}

TEST(AttributesModule, StartsEmptyTakesDefinitionsAndRegistersLikeAnyModule) {
    Attributes::Module module;
    EXPECT_TRUE(module.definitions.empty());
    EXPECT_EQ(AttributeStore().define(module), AttributeStore());

    add(module, label);
    add(module, weight);
    AttributeDefinition relabel = label;
    relabel.defaultValue = "?";
    add(module, relabel); // no conflict test: the later one replaces
    ASSERT_EQ(module.definitions.size(), 2u);
    EXPECT_EQ(module.definitions.at("node.label"), relabel);

    const AttributeStore store = AttributeStore().define(module);
    EXPECT_EQ(store.counts().definitions, 2);
    EXPECT_EQ(store.find("node.label"), relabel);
    // The store is a module too: its table registers in another store.
    EXPECT_EQ(AttributeStore().define(store).counts().definitions, 2);
}

// Several entries made as one change (a placeholder edge type with its two end types): dropped,
// they leave the table as it was; committed, they come in the order given. A table takes one
// prepared change at a time, and a second one committed after the first stops the program.
TEST(ItemTable, SeveralEntriesPreparedAsOneChange) {
    const AttributeStore fixture = allocationFixture();
    const std::string ids[] = {"first.of.the.three.with.a.long.id", "second", "third.cafe\u0301.of.a.long.id"};
    const IdKey keys[] = {IdKey(ids[0]), IdKey(ids[1]), IdKey(ids[2])};
    AttributeStore store = fixture;
    (void)store.items.prepareNewEach(keys, [](std::size_t) { return ItemValues(); });
    EXPECT_TRUE(invariantsHold(store));
    EXPECT_EQ(layout(store), layout(fixture));
    ItemTable::PreparedEntry made = store.items.prepareNewEach(keys, [&](std::size_t k) {
        return k == 2 ? ItemValues(label.id, [] { return std::string(40, 'x'); }) : ItemValues();
    });
    {
        test_support::FailingAllocations failing(0);
        store.items.commit(std::move(made));
    }
    EXPECT_TRUE(invariantsHold(store));
    AttributeStore expected = fixture.createItem(ids[0]).createItem(ids[1]).createItem(ids[2]);
    expected.items.at(ids[2]).insert_or_assign(label.id, std::string(40, 'x'));
    EXPECT_EQ(layout(store), layout(expected));
}

TEST(ItemTableDeathTest, RefusesAPreparedChangeCommittedAfterAnother) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AttributeStore store = allocationFixture();
    {
        ItemTable::PreparedEntry first = store.items.prepareNew(IdKey(std::string_view("one")));
        ItemTable::PreparedEntry second = store.items.prepareNew(IdKey(std::string_view("two")));
        store.items.commit(std::move(first));
        EXPECT_DEATH(store.items.commit(std::move(second)), "ItemTable: a prepared change was committed after another");
    } // the second entry, dropped, unmakes its entry
    EXPECT_TRUE(invariantsHold(store));
    const ItemTable::PreparedErasure erasure =
        store.items.prepareEraseEach(1, [](std::size_t) -> std::string_view { return "n1"; });
    store.items.commit(store.items.prepareNew(IdKey(std::string_view("three"))));
    EXPECT_DEATH((void)store.items.commit(erasure), "ItemTable: a prepared change was committed after another");
    EXPECT_TRUE(invariantsHold(store));
    EXPECT_EQ(layout(store), layout(allocationFixture().createItem("one").createItem("three")));
}
