/*
 * Tests NodeTypeSelectable, the offer of node types to choose from: what its factory functions
 * store, when a single starting type is picked, and the order in which a typed key is matched
 * against hot keys and labels. The Keys fixture builds two notations in an in-memory document. Its
 * type() helper adds a type with an optional label and hot key. The hot-key test builds one offer
 * with recommended types and a starting notation, then checks each key against it. It also checks
 * a plain offer that has neither recommended types nor a starting notation.
 */
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "in_memory_document.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// Two notations whose types carry hot keys and labels, for the key search.
struct Keys : zgtest::InMemoryDocument {
    // Each fixture instance makes its own two notations, and every type the tests create goes into
    // one of them through type().
    Domain& ibis = domain("IBIS");
    Domain& crt = domain("CRT");

    // The hot key defaults to absent, so a type made with a label only can match a key through its
    // label alone.
    NodeType& type(Domain& domain, std::optional<std::string> label, std::optional<std::string> hotkey = {}) {
        NodeType& t = domain.createNewNodeType();
        t.setLabel(std::move(label));
        t.setHotkey(std::move(hotkey));
        return t;
    }
};

// Results are compared by name so that a failure prints readable labels. A null pointer shows as
// "(none)" and an absent label as "(unlabelled)".
std::string nameOf(const NodeType* type) { return type ? type->label().value_or("(unlabelled)") : "(none)"; }

} // namespace

TEST(NodeTypeSelectable, TheShortConstructorsLeaveNothingHidden) {
    Keys doc;
    NodeType& a = doc.type(doc.ibis, "A");
    NodeType* chosen = nullptr;
    // The type is recommended twice but recommended() holds it once, so make drops repeated
    // recommendations. The last argument becomes the onSelection callback.
    const auto cared = NodeTypeSelectable::make({&a, &a}, {&doc.ibis}, &doc.ibis, true, GraphLogic::noLogic,
                                                [&](NodeType& type) { chosen = &type; });
    EXPECT_EQ(cared->recommended(), std::vector<NodeType*>{&a});
    EXPECT_TRUE(cared->dontShow().empty());
    EXPECT_EQ(cared->domains(), std::vector<Domain*>{&doc.ibis});
    EXPECT_EQ(cared->startingDomain(), &doc.ibis);
    EXPECT_TRUE(cared->careAboutRecommendations());
    ASSERT_TRUE(cared->onSelection());
    cared->onSelection()(a);
    EXPECT_EQ(chosen, &a);

    for (const bool ignore : {false, true}) {
        // careAboutRecommendations() is the negation of the ignore flag. Without a callback
        // argument, onSelection() is empty.
        const auto offer =
            NodeTypeSelectable::withIgnoreRecommendations({&a}, {}, nullptr, ignore, GraphLogic::noLogic);
        EXPECT_EQ(offer->careAboutRecommendations(), !ignore);
        EXPECT_TRUE(offer->dontShow().empty());
        EXPECT_FALSE(offer->onSelection());
    }
}

TEST(NodeTypeSelectable, SingleStartingNodeNeedsOneTypeAndRecommendationsCaredFor) {
    Keys doc;
    NodeType& a = doc.type(doc.ibis, "A");
    NodeType& b = doc.type(doc.ibis, "B");
    struct Case {
        std::vector<NodeType*> recommended;
        bool care;
        NodeType* expected;
    };
    // A type is returned only when caring is on and exactly one distinct type is recommended. The
    // duplicated {a, a} still counts as one type. Not caring, two types or none all give null.
    for (const Case& c : {Case{{&a}, true, &a}, Case{{&a}, false, nullptr}, Case{{&a, &b}, true, nullptr},
                          Case{{}, true, nullptr}, Case{{&a, &a}, true, &a}}) {
        const auto offer = NodeTypeSelectable::make(c.recommended, {&doc.ibis}, nullptr, c.care, GraphLogic::noLogic);
        EXPECT_EQ(offer->singleStartingNode(), c.expected) << c.recommended.size() << " care " << c.care;
    }
}

TEST(NodeTypeSelectable, HotKeysAreSearchedInOrder) {
    Keys doc;
    NodeType& recommendedByLabel = doc.type(doc.crt, "Quality");
    NodeType& startingByKey = doc.type(doc.ibis, "Idea", "q");
    NodeType& startingByLabel = doc.type(doc.ibis, "Pro");
    NodeType& otherByKey = doc.type(doc.crt, "Effect", "x");
    NodeType& recommendedByKey = doc.type(doc.crt, "Undesirable", "p");
    NodeType& decomposed = doc.type(doc.crt, "Accent", "e\u0301");
    NodeType& upper = doc.type(doc.crt, "Zebra", "Z");
    (void)doc.type(doc.crt, std::nullopt, "");
    // The crt notation is listed first, but ibis is the starting notation, so ibis is searched
    // before crt. The unlabelled crt type with an empty hot key, made just above, must never
    // match, not even the empty key.
    const auto offer = NodeTypeSelectable::make({&recommendedByLabel, &recommendedByKey}, {&doc.crt, &doc.ibis},
                                                &doc.ibis, true, GraphLogic::noLogic);
    struct Case {
        std::optional<std::string> key;
        NodeType* expected;
    };
    // "e" finds Effect through its label and not Accent, because Accent's hot key is e followed by
    // a combining accent, a single character that a bare "e" does not equal. "pr" finds nothing,
    // not even Pro's label.
    for (const Case& c : {
             // A recommended type's label beats a starting type's hot key.
             Case{"q", &recommendedByLabel},
             // A recommended type's hot key beats another recommended type's label.
             Case{"p", &recommendedByKey},
             // The starting notation before the others, by hot key, then by label.
             Case{"i", &startingByKey},
             Case{"x", &otherByKey},
             Case{"e", &otherByKey},
             // A precomposed key finds a decomposed hot key.
             Case{"\u00e9", &decomposed},
             // An upper-case key matches a hot key, never a lower-cased label.
             Case{"Z", &upper},
             Case{"Q", nullptr},
             Case{std::nullopt, nullptr},
             Case{"", nullptr},
             Case{"pr", nullptr},
         }) {
        // Both sides are passed through nameOf, and the key is printed on failure; an absent key
        // prints as "(none)".
        EXPECT_EQ(nameOf(offer->findFirstNodeTypeWithHotkey(c.key)), nameOf(c.expected)) << c.key.value_or("(none)");
    }
    // This compares the pointer itself, since a name check alone would also pass for another type
    // with the same label.
    EXPECT_EQ(offer->findFirstNodeTypeWithHotkey("\u00e9"), &decomposed);
    // Without a starting notation the notations are asked in list order.
    const auto plain = NodeTypeSelectable::make({}, {&doc.ibis, &doc.crt}, nullptr, true, GraphLogic::noLogic);
    // Ibis comes first in the list, so Pro's label wins over Undesirable's hot key in crt. Here a
    // notation's place in the list outranks the hot-key-before-label rule. "u" matches no ibis
    // type, so Undesirable is found by its label.
    EXPECT_EQ(plain->findFirstNodeTypeWithHotkey("p"), &startingByLabel);
    EXPECT_EQ(plain->findFirstNodeTypeWithHotkey("u"), &recommendedByKey);
}
