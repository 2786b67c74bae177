/*
 * Tests the node type model: the NodeUsability and NodeTypeContentType helpers, a new type's
 * defaults, identifiers, display texts, hot keys and shortcuts, multiplicities, suggestion links,
 * duplication and its refusals, reading back from a saved document, and undo. The Notation fixture
 * gives each test an in-memory document with one notation, and type() inserts types into it.
 * Suggestion links are stored on both ends, so the suggests() helper checks both halves.
 * DuplicateSource sets every property of a type to something other than its creation value, so
 * each copied or uncopied property can be seen on the duplicate.
 */
#include "legacy/model/attribute.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_usability.hpp"
#include "in_memory_document.hpp"
#include "loaded_document.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/object_store_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using objectstore::ArchivedColor;
using zgtest::expectError;
using zgtest::InMemoryDocument;

namespace {

// A document with one notation "IBIS" in which the tests make their types.
struct Notation : InMemoryDocument {
    // Types made through type() belong to this notation until a test moves them with setDomain.
    Domain& ibis = domain("IBIS");

    // insertIntoContext numbers the type from the database counter and adds it to the notation.
    // The label is set only when one is given; otherwise the creation label stays.
    NodeType& type(std::optional<std::string> label = std::nullopt) {
        NodeType& t = NodeType::insertIntoContext(context(), ibis);
        if (label) t.setLabel(*label);
        return t;
    }
    // Counting stored objects by entity name lets the refusal tests show that a failed call
    // inserted nothing.
    std::size_t count(std::string_view entity) { return context().count({.entityName = std::string(entity)}); }
};

// asArray keeps the set's own order, so tests can compare against an ordered vector.
template <class Set> std::vector<NodeType*> members(const Set& set) { return set.asArray(); }

// A suggestion from one type to another is stored on both ends. This is true only when the
// outgoing set of from and the incoming set of to both hold the other type.
bool suggests(const NodeType& from, const NodeType& to) {
    return from.suggestedOutgoing().contains(&to) && to.suggestedIncoming().contains(&from);
}

} // namespace

TEST(NodeUsability, FlagsDecodeAndCombine) {
    struct Case {
        bool alwaysUsable, partOfModel;
        NodeUsability expected;
    };
    // partOfModel false gives meta whatever alwaysUsable says. With partOfModel true, alwaysUsable
    // decides between always and normal.
    for (const Case c : {Case{false, true, NodeUsability::normal}, Case{true, true, NodeUsability::always},
                         Case{true, false, NodeUsability::meta}, Case{false, false, NodeUsability::meta}}) {
        EXPECT_EQ(fromSpecs(c.alwaysUsable, c.partOfModel), c.expected) << c.alwaysUsable << c.partOfModel;
    }
    using U = NodeUsability;
    // && keeps the stronger of the two values: meta over always, and always over normal. In the
    // cases shown, operand order does not change the result.
    EXPECT_EQ(U::normal && U::always, U::always);
    EXPECT_EQ(U::always && U::normal, U::always);
    EXPECT_EQ(U::always && U::meta, U::meta);
    EXPECT_EQ(U::meta && U::normal, U::meta);
    EXPECT_EQ(U::normal && U::normal, U::normal);

    // Raw values 0 to 2 are valid, and 2 is meta. Values out of range, such as 3 and -1, give
    // nullopt instead of a value.
    EXPECT_EQ(fromRawValue<U>(2), U::meta);
    EXPECT_EQ(fromRawValue<U>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<U>(-1), std::nullopt);
    // The names are listed in raw-value order, and meta reads as "Annotation" both in
    // description() and debugDescription().
    EXPECT_EQ(readableNames<U>(), (std::array<std::string_view, 3>{"Normal", "Always recommended", "Annotation"}));
    EXPECT_EQ(description(U::always), "Always recommended");
    EXPECT_EQ(debugDescription(U::meta), "Annotation");
    // Both always and meta are suggested everywhere, and only meta is outside the model.
    EXPECT_EQ((std::vector<bool>{alwaysSuggested(U::normal), alwaysSuggested(U::always), alwaysSuggested(U::meta)}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ((std::vector<bool>{partOfModel(U::normal), partOfModel(U::always), partOfModel(U::meta)}),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(toolTip(U::meta), "Connections with at least one of these node types are considered not part of the "
                                "model, but annotations. They don't count towards multiplicity. They can be used "
                                "everywhere in the model.");
    // Only the start and the end of the two longer tool tips are checked.
    EXPECT_EQ(toolTip(U::normal).substr(0, 42), "Connections between normal nodes count reg");
    EXPECT_TRUE(toolTip(U::always).ends_with("suggestions of the other node type."));
}

TEST(NodeTypeContentType, OnlyVerbatimContentKeepsItsFirstCharacter) {
    using C = NodeTypeContentType;
    // Of the three valid raw values, only 1 makes canCapitiliseFirstCharacter false. 3 and -1 are
    // rejected.
    EXPECT_TRUE(canCapitiliseFirstCharacter(fromRawValue<C>(0).value()));
    EXPECT_FALSE(canCapitiliseFirstCharacter(fromRawValue<C>(1).value()));
    EXPECT_TRUE(canCapitiliseFirstCharacter(fromRawValue<C>(2).value()));
    EXPECT_EQ(fromRawValue<C>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<C>(-1), std::nullopt);
}

TEST(NodeType, UsabilityReadsAndWritesBothFlags) {
    Notation doc;
    NodeType& t = doc.type("T");
    for (const bool always : {false, true})
        for (const bool part : {false, true}) {
            // Every combination of the two stored flags reads back as fromSpecs maps it.
            t.setAlwaysUsable(always);
            t.setPartOfModel(part);
            EXPECT_EQ(t.usability(), fromSpecs(always, part));
        }
    struct Case {
        NodeUsability written;
        bool alwaysUsable, partOfModel;
    };
    for (const Case c : {Case{NodeUsability::normal, false, true}, Case{NodeUsability::always, true, true},
                         Case{NodeUsability::meta, true, false}}) {
        // Both flags are cleared before each write, so the written usability alone decides them.
        // Writing meta leaves alwaysUsable true and partOfModel false.
        t.setAlwaysUsable(false);
        t.setPartOfModel(false); // reads as meta, and writing meta sets alwaysUsable
        t.setUsability(c.written);
        EXPECT_EQ(t.alwaysUsable(), c.alwaysUsable) << description(c.written);
        EXPECT_EQ(t.partOfModel(), c.partOfModel) << description(c.written);
        EXPECT_EQ(t.usability(), c.written);
    }
}

TEST(NodeType, ANewTypeHasTheCreationDefaults) {
    Notation doc;
    NodeType& t = doc.type();
    // Uids count up from Database::firstCountNodeTypes, and the database counter records the last
    // one given, so the next type gets +2.
    EXPECT_EQ(t.uid(), Database::firstCountNodeTypes + 1);
    EXPECT_EQ(doc.database().countNodeTypes(), Database::firstCountNodeTypes + 1);
    EXPECT_EQ(t.domain(), &doc.ibis);
    EXPECT_TRUE(doc.ibis.nodeTypes().contains(&t));
    // The creation label is the same string that name() returns, as the text cases below check.
    EXPECT_EQ(t.label(), "NodeType7777700001");
    // The id is empty and nodeTypeID is absent, and idIsEmpty() is true for this state.
    EXPECT_EQ(t.id(), Identifier<NodeType>(""));
    EXPECT_TRUE(t.idIsEmpty());
    EXPECT_EQ(t.nodeTypeID(), std::nullopt);
    EXPECT_EQ(t.color(), ArchivedColor::calibratedRGB(0, 0, 1));
    EXPECT_EQ(t.annotation(), "");
    EXPECT_EQ(t.dummyText(), "");
    EXPECT_EQ(t.iconName(), "questionMark");
    EXPECT_EQ(t.iconSize(), 24.0);
    EXPECT_EQ(t.iconPosition(), IconPosition::automatic);
    EXPECT_EQ(t.iconColor(), ArchivedColor::calibratedWhite(0));
    EXPECT_EQ(t.nodeStyle(), NodeStyle::bare);
    EXPECT_EQ(t.fontColor(), std::nullopt);
    EXPECT_EQ(t.hotkey(), std::nullopt);
    EXPECT_FALSE(t.isStartingNodeType());
    EXPECT_EQ(doc.type().uid(), Database::firstCountNodeTypes + 2);
}

TEST(NodeType, CreationWithoutADocumentInsertsNothing) {
    Notation doc;
    // A notation inserted without a database makes insertIntoContext report noDatabase, and the
    // NodeType count stays the same.
    Domain& loose = insertObject<Domain>(doc.context());
    const std::size_t before = doc.count("NodeType");
    expectError(CoreDataStorageError::Case::noDatabase, [&] { (void)NodeType::insertIntoContext(doc.context(), loose); });
    EXPECT_EQ(doc.count("NodeType"), before);

    // A notation of another context is refused before a type is made or numbered.
    InMemoryDocument other;
    // The notation belongs to the doc context, so inserting into the other context throws. The
    // other context gains no type and the doc counter does not move, so the check runs before
    // numbering.
    EXPECT_THROW((void)NodeType::insertIntoContext(other.context(), doc.ibis), objectstore::ObjectStoreError);
    EXPECT_EQ(other.context().count({.entityName = "NodeType"}), 0u);
    EXPECT_EQ(doc.database().countNodeTypes(), Database::firstCountNodeTypes);
}

TEST(NodeType, IdentifiersFromTheNotationAndTheName) {
    Notation doc;
    NodeType& hidden = doc.type("Hidden");
    // The default id is a fixed prefix, the lowercased notation label, a dot and the lowercased
    // type label. Non-ASCII capitals are lowercased too, and spaces are kept.
    EXPECT_EQ(hidden.defaultNodeTypeID().string(), "com.zembrel.domains.ibis.hidden");
    EXPECT_EQ(doc.type("My \u00c4rger Type").defaultNodeTypeID().string(), "com.zembrel.domains.ibis.my \u00e4rger type");
    // withDomainID joins the two parts with a dot and keeps their case.
    EXPECT_EQ(Identifier<NodeType>::withDomainID("com.zembrel.domains.basics", "andJunctor").string(),
              "com.zembrel.domains.basics.andJunctor");

    hidden.setId(hidden.defaultNodeTypeID());
    EXPECT_FALSE(hidden.idIsEmpty());
    // hasID compares exactly: a different case or a trailing space does not match.
    EXPECT_TRUE(hidden.hasID("com.zembrel.domains.ibis.hidden"));
    EXPECT_FALSE(hidden.hasID("com.zembrel.domains.ibis.Hidden"));
    EXPECT_FALSE(hidden.hasID("com.zembrel.domains.ibis.hidden "));
    // Setting an empty nodeTypeID makes the id empty again.
    hidden.setNodeTypeID(std::string());
    EXPECT_TRUE(hidden.idIsEmpty());
}

TEST(NodeTypeDeathTest, ADefaultIdentifierNeedsNotationAndLabel) {
    // The threadsafe style runs each dying statement in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Notation doc;
    NodeType& unlabelled = doc.type();
    unlabelled.setLabel(std::optional<std::string>());
    // defaultNodeTypeID aborts with this message when the label is absent, and also when the
    // notation is null.
    EXPECT_DEATH((void)unlabelled.defaultNodeTypeID(), "cannot create defaultNodeTypeID");
    NodeType& homeless = doc.type("Lost");
    homeless.setDomain(nullptr);
    EXPECT_DEATH((void)homeless.defaultNodeTypeID(), "cannot create defaultNodeTypeID");
}

TEST(NodeType, TextsWithAbsentEmptyAndBlankLabels) {
    struct Case {
        std::optional<std::string> label, dummyText;
        std::string nodeText, typeName, description, debugDescription, fullname;
    };
    const std::string name = "NodeType7777700001";
    // nodeText prefers a non-empty dummy text, then a non-empty label, then name(). A blank label
    // still counts. typeName and description fall back to fixed texts only when the label is
    // absent. fullname joins the notation label and the type label with a dot, and gives "unknown"
    // without a label.
    const Case cases[] = {
        {"Question", "Why?", "Why?", "Question", "Question", "NodeType Question (" + name + ")", "IBIS.Question"},
        {"Question", "", "Question", "Question", "Question", "NodeType Question (" + name + ")", "IBIS.Question"},
        {"Question", std::nullopt, "Question", "Question", "Question", "NodeType Question (" + name + ")",
         "IBIS.Question"},
        {"Question", " ", " ", "Question", "Question", "NodeType Question (" + name + ")", "IBIS.Question"},
        {"", std::nullopt, name, "", "", "NodeType  (" + name + ")", "IBIS."},
        {" ", "", " ", " ", " ", "NodeType   (" + name + ")", "IBIS. "},
        {std::nullopt, std::nullopt, name, "[unnamed]", "unlabeled Node Type", "NodeType  (" + name + ")", "unknown"},
    };
    // Each case uses a fresh document, so every type gets the first uid and the same name().
    for (const Case& c : cases) {
        Notation doc;
        NodeType& t = doc.type();
        t.setLabel(c.label);
        t.setDummyText(c.dummyText);
        const std::string where = c.label.value_or("<none>") + "/" + c.dummyText.value_or("<none>");
        EXPECT_EQ(t.nodeText(), c.nodeText) << where;
        EXPECT_EQ(t.typeName(), c.typeName) << where;
        EXPECT_EQ(t.name(), name) << where;
        EXPECT_EQ(t.description(), c.description) << where;
        EXPECT_EQ(t.debugDescription(), c.debugDescription) << where;
        EXPECT_EQ(t.fullname(), c.fullname) << where;
    }
    Notation doc;
    NodeType& t = doc.type("Question");
    // fullname is also "unknown" when the notation has no label or the type has no notation.
    doc.ibis.setLabel(std::optional<std::string>());
    EXPECT_EQ(t.fullname(), "unknown");
    t.setDomain(nullptr);
    EXPECT_EQ(t.fullname(), "unknown");
}

TEST(NodeType, HotKeyAndShortcut) {
    struct Case {
        std::optional<std::string> hotkey, label;
        std::optional<std::string> hotKey;
        std::string shortCutKey;
    };
    // hotKey() is the first character of the stored hot key, or absent when that is empty or
    // absent. shortCut() uses it, or else the label's first character unchanged, or "z" when the
    // label is empty or absent. Characters are whole characters: two code points can form one.
    const Case cases[] = {
        {"q", "Question", "q", "q"},
        {"ab", "Question", "a", "a"},
        {"", "Question", std::nullopt, "Q"},
        {std::nullopt, "Question", std::nullopt, "Q"},
        {std::nullopt, "e\u0301t\u00e9", std::nullopt, "e\u0301"}, // a character, not a byte
        {"\U0001F1E9\U0001F1EA!", "", "\U0001F1E9\U0001F1EA", "\U0001F1E9\U0001F1EA"},
        {std::nullopt, "", std::nullopt, "z"},
        {"", std::nullopt, std::nullopt, "z"},
    };
    for (const Case& c : cases) {
        Notation doc;
        NodeType& t = doc.type();
        t.setHotkey(c.hotkey);
        t.setLabel(c.label);
        EXPECT_EQ(t.hotKey(), c.hotKey) << c.hotkey.value_or("<none>");
        EXPECT_EQ(t.shortCut(), (KeyboardShortcut{.key = c.shortCutKey, .modifiers = {}}))
            << c.hotkey.value_or("<none>");
    }
    Notation doc;
    NodeType& t = doc.type("Question");
    // setHotKey stores only the first character of what it is given, and nullopt clears it. The
    // shortcut then falls back to the label.
    t.setHotKey("x");
    EXPECT_EQ(t.hotkey(), "x");
    t.setHotKey("\u00e9clair");
    EXPECT_EQ(t.hotkey(), "\u00e9");
    t.setHotKey(std::nullopt);
    EXPECT_EQ(t.hotkey(), std::nullopt);
    EXPECT_EQ(t.shortCut().key, "Q");
}

TEST(NodeType, StartingTypeMarkAndStylePredicates) {
    Notation doc;
    NodeType& t = doc.type("Start");
    // Marking a type sets its marker to the database and adds it to the database's starting types.
    // Unmarking removes it from there.
    t.setIsStartingNodeType(true);
    EXPECT_TRUE(t.isStartingNodeType());
    EXPECT_EQ(t.startingPointMarker(), &doc.database());
    EXPECT_TRUE(doc.database().startingNodeTypes().contains(&t));
    t.setIsStartingNodeType(false);
    EXPECT_FALSE(t.isStartingNodeType());
    EXPECT_TRUE(doc.database().startingNodeTypes().empty());
    // Without a notation, marking the type as a starting type has no effect.
    t.setDomain(nullptr);
    t.setIsStartingNodeType(true);
    EXPECT_FALSE(t.isStartingNodeType());

    struct Case {
        std::int64_t style;
        bool expands, neighbours;
    };
    // Style 4 both expands the selection and uses neighbours' suggestions, and 15 only expands. 2,
    // 0 and the out-of-range 99 do neither.
    for (const Case c : {Case{4, true, true}, Case{15, true, false}, Case{2, false, false}, Case{0, false, false},
                         Case{99, false, false}}) {
        t.setNodeStyle(static_cast<NodeStyle>(c.style));
        EXPECT_EQ(t.expandsSelectionToNeighbors(), c.expands) << c.style;
        EXPECT_EQ(t.useSuggestionsFromNeigbors(), c.neighbours) << c.style;
    }
}

TEST(NodeType, CreateNewNodeNumbersAndLabelsTheNode) {
    Notation doc;
    NodeType& t = doc.type("Question");
    // The node's label is the type's dummy text. Its uid comes from Database::firstCountNodes, and
    // its drawing order equals its uid.
    Node& first = t.createNewNode(); // dummyText "" from creation
    EXPECT_EQ(first.uid(), Database::firstCountNodes + 1);
    EXPECT_EQ(first.drawingOrder(), first.uid());
    EXPECT_EQ(first.label(), "");
    EXPECT_EQ(first.annotation(), "");
    EXPECT_EQ(first.nodeType(), &t);
    EXPECT_EQ(first.database(), &doc.database());
    EXPECT_TRUE(doc.database().nodes().contains(&first));
    EXPECT_TRUE(first.created().has_value());
    EXPECT_EQ(first.cluster(), nullptr);
    EXPECT_TRUE(first.incoming().empty() && first.outgoing().empty());

    t.setDummyText(std::optional<std::string>());
    // With the dummy text absent, the node gets a generated label. With a dummy text, it gets that
    // text. Three nodes were made in all.
    EXPECT_EQ(t.createNewNode().label(), "Node2222200002");
    t.setDummyText("Why?");
    EXPECT_EQ(t.createNewNode().label(), "Why?");
    EXPECT_EQ(doc.database().countNodes(), Database::firstCountNodes + 3);
}

TEST(NodeType, CreateNewNodeNeedsAContextAndADocument) {
    Notation doc;
    NodeType& homeless = doc.type("Homeless");
    // A type with no notation, or whose notation has no database, reports noDatabase. No Node is
    // inserted and the node counter is unchanged.
    homeless.setDomain(nullptr);
    expectError(CoreDataStorageError::Case::noDatabase, [&] { (void)homeless.createNewNode(); });
    Domain& loose = doc.domain("Loose");
    NodeType& undocumented = doc.type("Undocumented");
    undocumented.setDomain(&loose);
    loose.setDatabase(nullptr);
    expectError(CoreDataStorageError::Case::noDatabase, [&] { (void)undocumented.createNewNode(); });
    EXPECT_EQ(doc.count("Node"), 0u);
    EXPECT_EQ(doc.database().countNodes(), Database::firstCountNodes);

    NodeType& gone = doc.type("Gone");
    // After deletion and save the type has no context, which is reported as noCoreDataContext
    // rather than noDatabase.
    gone.deleteYourself();
    doc.context().save();
    ASSERT_EQ(gone.managedObjectContext(), nullptr);
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)gone.createNewNode(); });
    EXPECT_EQ(doc.count("Node"), 0u);
}

TEST(NodeType, MultiplicityTexts) {
    struct Case {
        std::int64_t lower, upper;
        std::string text;
    };
    // Only -1 on both sides gives "Not Restricted.". A single -1 prints as ∞ whether it is the
    // lower or the upper bound, and other negative numbers print as they are.
    const Case cases[] = {
        {-1, -1, "Not Restricted."},
        {1, -1, "Allowed is between 1 and \u221e predecessors."},
        {-1, 3, "Allowed is between \u221e and 3 predecessors."},
        {0, 2, "Allowed is between 0 and 2 predecessors."},
        {-2, 0, "Allowed is between -2 and 0 predecessors."},
    };
    for (const Case& c : cases) EXPECT_EQ(multiplicityString(c.lower, c.upper), c.text) << c.lower << "," << c.upper;

    Notation doc;
    NodeType& t = doc.type("T");
    // The arguments are incoming lower, incoming upper, outgoing lower and outgoing upper. The
    // successor text also ends in "predecessors".
    t.setMultiplicities(1, -1, 0, 2);
    EXPECT_EQ(t.incomingMultiplicityLower(), 1);
    EXPECT_EQ(t.incomingMultiplicityUpper(), -1);
    EXPECT_EQ(t.outgoingMultiplicityLower(), 0);
    EXPECT_EQ(t.outgoingMultiplicityUpper(), 2);
    EXPECT_EQ(t.multiplicityStringPredecessors(), "Allowed is between 1 and \u221e predecessors.");
    EXPECT_EQ(t.multiplicityStringSuccessors(), "Allowed is between 0 and 2 predecessors.");
    // setIncomingMultiplicity(n) sets both incoming bounds to n and leaves the outgoing bounds
    // alone. setOutgoingMultiplicity does the same for the other side.
    t.setIncomingMultiplicity(1);
    EXPECT_EQ(t.incomingMultiplicityLower(), 1);
    EXPECT_EQ(t.incomingMultiplicityUpper(), 1);
    EXPECT_EQ(t.outgoingMultiplicityUpper(), 2);
    t.setOutgoingMultiplicity(-1);
    EXPECT_EQ(t.multiplicityStringSuccessors(), "Not Restricted.");
    EXPECT_EQ(t.incomingMultiplicityUpper(), 1);
}

TEST(NodeType, SuggestionsChangeBothSides) {
    Notation doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");

    // The result is true only when the link was added, so the second call returns false.
    EXPECT_TRUE(a.addSuggestedOutgoingType(b));
    EXPECT_FALSE(a.addSuggestedOutgoingType(b));
    EXPECT_EQ(members(a.suggestedOutgoing()), std::vector<NodeType*>{&b});
    EXPECT_TRUE(suggests(a, b));

    // Adding the same incoming type twice keeps a single link.
    a.addSuggestedIncomingType(c);
    a.addSuggestedIncomingType(c);
    EXPECT_EQ(members(a.suggestedIncoming()), std::vector<NodeType*>{&c});
    EXPECT_TRUE(suggests(c, a));

    // Saving clears pending changes, so hasChanges() being false afterwards shows that removing an
    // absent link changes nothing.
    doc.context().save();
    a.removeSuggestedIncomingType(b); // not there
    a.removeSuggestedOutgoingType(c); // not there
    EXPECT_FALSE(doc.context().hasChanges());
    // Removing a link from one end also removes it from the other end.
    a.removeSuggestedIncomingType(c);
    EXPECT_TRUE(a.suggestedIncoming().empty());
    EXPECT_TRUE(c.suggestedOutgoing().empty());
    a.removeSuggestedOutgoingType(b);
    EXPECT_TRUE(b.suggestedIncoming().empty());

    // Empty lists leave both sets empty.
    a.addSuggestedOutgoingTypes({});
    a.addSuggestedIncomingTypes({});
    EXPECT_TRUE(a.suggestedOutgoing().empty() && a.suggestedIncoming().empty());
    a.addSuggestedOutgoingTypes({&c, &b, &c}); // sets keep the order in which their objects were made
    EXPECT_EQ(members(a.suggestedOutgoing()), (std::vector<NodeType*>{&b, &c}));
    a.addSuggestedIncomingTypes({&b, &c});
    EXPECT_EQ(members(a.suggestedIncoming()), (std::vector<NodeType*>{&b, &c}));
    EXPECT_TRUE(suggests(b, a) && suggests(c, a));
}

TEST(NodeType, BidirectionalAndSelfSuggestions) {
    Notation doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    // Only the missing half is added; the outgoing link that already exists is not doubled.
    a.addSuggestedOutgoingType(b); // already one of the two
    a.addBidirectionalSuggestion(b);
    EXPECT_EQ(members(a.suggestedIncoming()), std::vector<NodeType*>{&b});
    EXPECT_EQ(members(a.suggestedOutgoing()), std::vector<NodeType*>{&b});
    EXPECT_TRUE(suggests(a, b) && suggests(b, a));

    // A type can suggest itself in both directions, and a second call adds nothing. Removing the
    // self link as outgoing also removes it as incoming, since it is one link seen from both ends.
    b.canBeItsOwnPredecessorAndSuccessor();
    EXPECT_TRUE(suggests(b, b));
    EXPECT_EQ(members(b.suggestedIncoming()), (std::vector<NodeType*>{&a, &b}));
    EXPECT_EQ(members(b.suggestedOutgoing()), (std::vector<NodeType*>{&a, &b}));
    b.canBeItsOwnPredecessorAndSuccessor();
    EXPECT_EQ(b.suggestedIncoming().size(), 2u);
    b.removeSuggestedOutgoingType(b);
    EXPECT_FALSE(b.suggestedIncoming().contains(&b));
    EXPECT_FALSE(b.suggestedOutgoing().contains(&b));
}

TEST(NodeType, ReachableTypesFollowSuggestionsBothWays) {
    Notation doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");
    NodeType& d = doc.type("D");
    NodeType& lonely = doc.type("Lonely");
    // The search follows links both ways. From A it reaches B through A's outgoing set, C through
    // B's incoming set, and D through C's incoming set.
    a.addSuggestedOutgoingType(b);
    b.addSuggestedIncomingType(c);
    c.addSuggestedIncomingType(d); // d is reached only from c
    std::vector<NodeType*> reached = allReachableTypes(std::vector<NodeType*>{&a});
    std::sort(reached.begin(), reached.end());
    std::vector<NodeType*> expected{&a, &b, &c, &d};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reached, expected);
    // Each type appears once in the result. A type with no links reaches only itself, an empty
    // input gives an empty result, and a repeated input gives one entry.
    EXPECT_EQ(allReachableTypes(std::vector<NodeType*>{&lonely}), std::vector<NodeType*>{&lonely});
    EXPECT_TRUE(allReachableTypes({}).empty());
    EXPECT_EQ(allReachableTypes(std::vector<NodeType*>{&lonely, &lonely}).size(), 1u);
}

TEST(NodeType, SortedByNameShowAndDomains) {
    Notation doc;
    NodeType& bee = doc.type("bee");
    NodeType& unlabelled1 = doc.type();
    unlabelled1.setLabel(std::optional<std::string>());
    unlabelled1.setNodeTypeID(std::string("com.zembrel.domains.ibis.x"));
    NodeType& upper = doc.type("Zebra");
    NodeType& accented = doc.type("e\u0301clair"); // NFC "\u00e9clair" sorts after "bee" and "Zebra"
    NodeType& unlabelled2 = doc.type();
    unlabelled2.setLabel(std::optional<std::string>());
    NodeType& bee2 = doc.type("bee");
    NodeType& empty = doc.type("");

    const std::vector<NodeType*> types{&bee, &unlabelled1, &upper, &accented, &unlabelled2, &bee2, &empty};
    // The empty label comes first, and upper case sorts before lower case. Equal labels keep their
    // input order, so bee comes before bee2. Unlabelled types go last in input order.
    EXPECT_EQ(sortedByName(types),
              (std::vector<NodeType*>{&empty, &upper, &bee, &bee2, &accented, &unlabelled1, &unlabelled2}));
    EXPECT_TRUE(sortedByName({}).empty());

    // show() prints the label, or the nodeTypeID when there is no label, or nothing when neither
    // is set.
    EXPECT_EQ(show(std::vector<NodeType*>{&upper, &unlabelled1, &unlabelled2, &bee}),
              "[Zebra, com.zembrel.domains.ibis.x, , bee]");
    EXPECT_EQ(show({}), "[]");

    Domain& other = doc.domain("Other");
    NodeType& foreign = NodeType::insertIntoContext(doc.context(), other);
    unlabelled2.setDomain(nullptr);
    // Each notation is listed once, in order of first appearance, and a type without a notation is
    // skipped.
    EXPECT_EQ(domains(std::vector<NodeType*>{&bee, &unlabelled2, &foreign, &upper}),
              (std::vector<Domain*>{&doc.ibis, &other}));

    // id() gives a new 36-character string on every call, so it does not depend on the types
    // passed.
    EXPECT_NE(id(types), id(types));
    EXPECT_EQ(id(types).size(), 36u);

    // Comparison is by object, not by label or uid.
    EXPECT_TRUE(bee == bee);
    // Two objects with the same label are not equal, and < puts them in exactly one order.
    EXPECT_FALSE(bee == bee2);
    EXPECT_NE(bee < bee2, bee2 < bee);
}

namespace {

// A source type with every copied and every uncopied property set to something other than what
// creation gives, and suggestions both ways.
struct DuplicateSource : Notation {
    NodeType& before = type("Before");
    NodeType& after = type("After");
    NodeType& source = type("Source");
    // Two pixels of four bytes each give the eight rgba values.
    const Image image{.size = {.width = 3, .height = 1.5}, .pixelsWide = 2, .pixelsHigh = 1,
                      .rgba = {255, 0, 0, 255, 0, 0, 255, 128}};

    // Creating a node last gives the source one node, which the duplicate must not take over.
    DuplicateSource() {
        source.setColor(ArchivedColor::sRGB(0.2, 0.4, 0.6));
        source.setFontColor(ArchivedColor::deviceWhite(0.5));
        source.setFont(objectstore::ArchivedFont{.name = "Menlo-Regular", .size = 13, .flags = 16});
        source.setAnnotation("What it means");
        source.setDummyText("Why?");
        source.setIsStartingNodeType(true);
        source.setMultiplicities(1, 2, 3, 4);
        source.setIsEditable(true);
        source.setNodeStyle(NodeStyle::junctor);
        source.setIconSize(12.5);
        source.setIconName(std::string("star"));
        source.setIconPosition(IconPosition::center);
        source.setIconBuildIn(true);
        source.setIconColor(ArchivedColor::sRGB(1, 0, 0));
        source.setNodeTypeID(std::string("com.zembrel.domains.ibis.source"));
        source.addSuggestedIncomingType(before);
        source.addSuggestedOutgoingType(after);
        source.canBeItsOwnPredecessorAndSuccessor();
        source.setUsability(NodeUsability::always);
        source.setContentType(NodeTypeContentType::verbatim);
        source.setImage(image);
        source.attributeWriteString("other", "not copied");
        source.setHotkey(std::string("s"));
        source.setSameHead(true);
        source.setSameTail(true);
        source.setShowConnectors(true);
        source.setNodeTypeVersion(7);
        (void)source.createNewNode();
    }
};

} // namespace

TEST(NodeType, ADuplicateCopiesTheRulesAndLookButNotTheNodesOrHotKey) {
    DuplicateSource doc;
    const NodeType& s = doc.source;
    // Without arguments, duplicate() uses the source's own context and notation.
    NodeType& c = doc.source.duplicate();
    EXPECT_NE(&c, &s);
    EXPECT_EQ(c.domain(), &doc.ibis);
    EXPECT_EQ(c.managedObjectContext(), &doc.context());
    // The copy takes the next uid from the database counter.
    EXPECT_EQ(c.uid(), s.uid() + 1);
    EXPECT_EQ(c.label(), "Duplicate of Source");
    EXPECT_EQ(c.color(), s.color());
    EXPECT_EQ(c.fontColor(), s.fontColor());
    EXPECT_EQ(c.font(), s.font());
    EXPECT_EQ(c.annotation(), "What it means");
    EXPECT_EQ(c.dummyText(), "Why?");
    EXPECT_TRUE(c.isStartingNodeType());
    EXPECT_EQ(c.startingPointMarker(), &doc.database());
    EXPECT_EQ(c.incomingMultiplicityLower(), 1);
    EXPECT_EQ(c.incomingMultiplicityUpper(), 2);
    EXPECT_EQ(c.outgoingMultiplicityLower(), 3);
    EXPECT_EQ(c.outgoingMultiplicityUpper(), 4);
    EXPECT_TRUE(c.isEditable());
    EXPECT_EQ(c.nodeStyle(), NodeStyle::junctor);
    EXPECT_EQ(c.iconSize(), 12.5);
    EXPECT_EQ(c.iconName(), "star");
    EXPECT_EQ(c.iconPosition(), IconPosition::center);
    EXPECT_TRUE(c.iconBuildIn());
    // The identifier is copied unchanged, so the source and the copy share one id.
    EXPECT_EQ(c.id(), s.id());
    EXPECT_EQ(c.nodeTypeID(), "com.zembrel.domains.ibis.source");
    // The same types, not copies. The source suggests itself, so once the copy is among its
    // successors it is among the types the copy takes over: the copy suggests itself as well.
    EXPECT_EQ(members(c.suggestedIncoming()), (std::vector<NodeType*>{&doc.before, &doc.source, &c}));
    EXPECT_EQ(members(c.suggestedOutgoing()), (std::vector<NodeType*>{&doc.after, &doc.source, &c}));
    EXPECT_TRUE(suggests(doc.before, c) && suggests(c, doc.after));
    // The copy is marked userDefined, and the source stays unmarked.
    EXPECT_TRUE(c.userDefined());
    EXPECT_EQ(c.usability(), NodeUsability::always);
    EXPECT_TRUE(c.alwaysUsable() && c.partOfModel());
    EXPECT_EQ(c.contentType(), NodeTypeContentType::verbatim);
    EXPECT_EQ(c.image(), doc.image);

    // Not copied.
    EXPECT_EQ(c.iconColor(), ArchivedColor::calibratedWhite(0));
    EXPECT_EQ(c.hotkey(), std::nullopt);
    EXPECT_FALSE(c.sameHead() || c.sameTail() || c.showConnectors());
    EXPECT_EQ(c.nodeTypeVersion(), 0);
    EXPECT_TRUE(c.nodes().empty());
    EXPECT_FALSE(c.attributeExists("other"));
    std::vector<std::string> rows;
    for (const Attribute* row : c.attributes()) rows.push_back(row->name().value_or(""));
    std::sort(rows.begin(), rows.end());
    // The copied image is stored as three attribute rows. These are the copy's only attributes, so
    // the source's "other" attribute was left behind.
    EXPECT_EQ(rows, (std::vector<std::string>{"image.content", "image.size.height", "image.size.width"}));

    // The source is as it was.
    EXPECT_EQ(s.label(), "Source");
    EXPECT_EQ(s.nodes().size(), 1u);
    // The source's incoming set gained the copy, because the copy suggests itself after the
    // source.
    EXPECT_EQ(members(s.suggestedIncoming()), (std::vector<NodeType*>{&doc.before, &doc.source, &c}));
    EXPECT_FALSE(s.userDefined());
}

TEST(NodeType, ADuplicateOfABareTypeKeepsItsEmptiness) {
    Notation doc;
    NodeType& s = doc.type();
    s.setLabel(std::optional<std::string>());
    s.setAnnotation(std::optional<std::string>());
    s.setDummyText(std::optional<std::string>());
    s.setAlwaysUsable(false);
    // Both flags stay false on the copy. Writing meta through setUsability would have set
    // alwaysUsable.
    s.setPartOfModel(false); // meta, stored with both flags false
    NodeType& c = s.duplicate();
    // An absent label leaves only the prefix.
    EXPECT_EQ(c.label(), "Duplicate of ");
    EXPECT_EQ(c.annotation(), "");
    EXPECT_EQ(c.dummyText(), "");
    EXPECT_FALSE(c.isStartingNodeType());
    EXPECT_EQ(c.nodeTypeID(), std::nullopt);
    EXPECT_TRUE(c.suggestedIncoming().empty() && c.suggestedOutgoing().empty());
    EXPECT_EQ(c.image(), std::nullopt);
    EXPECT_TRUE(c.attributes().empty());
    EXPECT_FALSE(c.alwaysUsable());
    EXPECT_FALSE(c.partOfModel());
    EXPECT_EQ(c.color(), s.color());
}

TEST(NodeType, DuplicationRefusals) {
    Notation doc;
    NodeType& homeless = doc.type("Homeless");
    homeless.setDomain(nullptr);
    const std::size_t before = doc.count("NodeType");
    // A type without a notation reports noDomain here, unlike createNewNode, which reports
    // noDatabase.
    expectError(CoreDataStorageError::Case::noDomain, [&] { (void)homeless.duplicate(); });

    // Another context, or a notation of another context, would relate objects across contexts.
    NodeType& source = doc.type("Source");
    InMemoryDocument other;
    Domain& foreign = other.domain("Foreign");
    // Every mix of context and notation across the two documents throws. The other document gains
    // no type and no uid.
    EXPECT_THROW((void)source.duplicate(other.context(), foreign), objectstore::ObjectStoreError);
    EXPECT_THROW((void)source.duplicate(other.context(), doc.ibis), objectstore::ObjectStoreError);
    EXPECT_THROW((void)source.duplicate(doc.context(), foreign), objectstore::ObjectStoreError);
    EXPECT_EQ(other.context().count({.entityName = "NodeType"}), 0u);
    EXPECT_EQ(other.database().countNodeTypes(), Database::firstCountNodeTypes);
    // The only new type is Source, and the counter still equals Source's uid, so no refused
    // duplicate took a number.
    EXPECT_EQ(doc.count("NodeType"), before + 1);
    EXPECT_EQ(doc.database().countNodeTypes(), source.uid());

    // Into another notation of the same document it works.
    Domain& second = doc.domain("Second");
    // Another notation in the same context is accepted, and the copy lands in it.
    EXPECT_EQ(source.duplicate(doc.context(), second).domain(), &second);

    NodeType& gone = doc.type("Gone");
    gone.deleteYourself();
    doc.context().save();
    ASSERT_EQ(gone.managedObjectContext(), nullptr);
    // A deleted type reports noDatabase here, unlike createNewNode, which reports
    // noCoreDataContext. The two new types are Source and its copy in Second, because Gone was
    // deleted and saved.
    expectError(CoreDataStorageError::Case::noDatabase, [&] { (void)gone.duplicate(); });
    EXPECT_EQ(doc.count("NodeType"), before + 2);
}

TEST(NodeType, ATypeItsDuplicateAndTheirSuggestionsReadBackFromADocument) {
    zgtest::LegacyDocumentWriter writer;
    // The writer builds a legacy document that LoadedDocument reads back. The read objects are new
    // ones, so they are found by uid.
    auto& ibis = dynamic_cast<Domain&>(writer.domain("IBIS"));
    NodeType& other = NodeType::insertIntoContext(writer.context(), ibis);
    NodeType& source = NodeType::insertIntoContext(writer.context(), ibis);
    source.setLabel("Source");
    source.setId(source.defaultNodeTypeID());
    source.setMultiplicities(-1, 3, 1, -1);
    source.setUsability(NodeUsability::meta);
    source.setContentType(NodeTypeContentType::formatted);
    source.setHotKey("s");
    source.setIsStartingNodeType(true);
    source.setImage(Image{.size = {.width = 2, .height = 1}, .pixelsWide = 1, .pixelsHigh = 1, .rgba = {1, 2, 3, 4}});
    source.addBidirectionalSuggestion(other);
    source.canBeItsOwnPredecessorAndSuccessor();
    NodeType& copy = source.duplicate();
    const std::int64_t copyUid = copy.uid();
    (void)copy.createNewNode();

    zgtest::LoadedDocument loaded(writer);
    // A type that is not found throws instead of returning, so later checks never use a missing
    // object.
    const auto byUid = [&](std::int64_t uid) -> NodeType& {
        for (NodeType* t : loaded.all<NodeType>())
            if (t->uid() == uid) return *t;
        throw std::runtime_error("no type " + std::to_string(uid));
    };
    NodeType& o = byUid(other.uid());
    NodeType& s = byUid(source.uid());
    NodeType& c = byUid(copyUid);
    // The source and its copy must read back with the same rules. Each of them has o, s and c
    // among its incoming suggestions.
    for (NodeType* t : {&s, &c}) {
        const std::string which = t->label().value_or("");
        EXPECT_EQ(t->id().string(), "com.zembrel.domains.ibis.source") << which;
        EXPECT_EQ(t->multiplicityStringPredecessors(), "Allowed is between \u221e and 3 predecessors.") << which;
        EXPECT_EQ(t->multiplicityStringSuccessors(), "Allowed is between 1 and \u221e predecessors.") << which;
        EXPECT_EQ(t->usability(), NodeUsability::meta) << which;
        EXPECT_EQ(t->contentType(), NodeTypeContentType::formatted) << which;
        EXPECT_TRUE(t->isStartingNodeType()) << which;
        EXPECT_EQ(t->startingPointMarker(), &loaded.database()) << which;
        EXPECT_EQ(t->image(), source.image()) << which;
        // The creation colour, which neither type changed, survives the round trip.
        EXPECT_EQ(t->color(), ArchivedColor::calibratedRGB(0, 0, 1)) << which;
        EXPECT_EQ(t->domain()->label(), "IBIS") << which;
        EXPECT_TRUE(suggests(*t, o) && suggests(o, *t)) << which;
        EXPECT_TRUE(suggests(*t, s) && suggests(s, *t)) << which;
        EXPECT_EQ(t->suggestedIncoming().size(), 3u) << which; // o, s and c
    }
    EXPECT_EQ(s.hotKey(), "s");
    EXPECT_EQ(c.hotKey(), std::nullopt);
    EXPECT_EQ(c.label(), "Duplicate of Source");
    EXPECT_TRUE(c.userDefined());
    EXPECT_EQ(c.nodes().size(), 1u);
    EXPECT_EQ(c.nodes().first()->label(), "");
    // Both database counters are read back: the type counter stops at the copy and the node
    // counter counts its one node.
    EXPECT_EQ(loaded.database().countNodeTypes(), copyUid);
    EXPECT_EQ(loaded.database().countNodes(), Database::firstCountNodes + 1);
}

// Every step of a duplication is an ordinary change of the context: one undo takes it all back.
TEST(NodeType, UndoTakesADuplicateBackWithItsSuggestions) {
    DuplicateSource doc;
    // Saving first means the undo takes back only the duplication.
    doc.context().save();
    const std::vector<NodeType*> incoming = members(doc.source.suggestedIncoming());
    // Grouping makes every change that duplicate() makes into a single undo step.
    doc.source.beginUndoGrouping();
    NodeType& copy = doc.source.duplicate();
    doc.source.endUndoGrouping();
    ASSERT_EQ(doc.source.suggestedIncoming().size(), incoming.size() + 1);
    doc.context().undo();
    // After the undo the copy is either deleted or detached from the context.
    EXPECT_TRUE(copy.isDeleted() || copy.managedObjectContext() == nullptr);
    EXPECT_EQ(members(doc.source.suggestedIncoming()), incoming);
    EXPECT_FALSE(doc.before.suggestedOutgoing().contains(&copy));
    // The uid counter rolls back as well, and the three fixture types remain.
    EXPECT_EQ(doc.database().countNodeTypes(), doc.source.uid());
    EXPECT_EQ(doc.count("NodeType"), 3u);
}

TEST(NodeType, PossibleTypesIntersectTheNeighbouringTypesSuggestions) {
    Notation doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");
    NodeType& x = doc.type("X");
    NodeType& y = doc.type("Y");
    // Nothing suggested: the empty set, never none.
    EXPECT_TRUE(a.predecessorsPossibleSuccessorsTypes().empty());
    EXPECT_TRUE(a.successorsPossiblePredecessorTypes().empty());

    // A's suggested predecessors B and C both suggest X after them; only B suggests Y.
    a.addSuggestedIncomingType(b);
    a.addSuggestedIncomingType(c);
    b.addSuggestedOutgoingTypes({&x, &y});
    c.addSuggestedOutgoingType(x);
    // For each suggested predecessor of A, the method takes its suggested successors, and the
    // result is the intersection of these sets. B gives {A, X, Y} and C gives {A, X}, so the
    // result is {A, X}. A appears because adding B and C as A's predecessors put A among their
    // successors.
    auto possible = a.predecessorsPossibleSuccessorsTypes();
    std::ranges::sort(possible);
    std::vector<NodeType*> expected{&a, &x};
    std::ranges::sort(expected);
    EXPECT_EQ(possible, expected) << "A itself is suggested after both";

    // Mirrored: A suggests Y after it; Y's suggested predecessors are B and A.
    a.addSuggestedOutgoingType(y);
    // A's only suggested successor is Y, whose suggested predecessors are B and A. The
    // intersection over this single set is {A, B}.
    possible = a.successorsPossiblePredecessorTypes();
    std::ranges::sort(possible);
    expected = {&a, &b};
    std::ranges::sort(expected);
    EXPECT_EQ(possible, expected);
}
