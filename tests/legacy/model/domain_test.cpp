/*
 * Tests notations (Domain) and the lookups built on them. Covered are identifiers made from names,
 * the numbering and defaults of new notations, uid lifting on load, and ordinary and hidden node
 * types. The tests also look types and notations up in one notation, in sequences of notations and
 * in the database. Further cases check the always-usable list, the selection offers from
 * selectAnyNodeType and NodeTypeSelectable::make, and uniqueItemsArrayMaintainedOrder. The
 * Notations fixture gives most tests an in-memory document that already holds two notations, plus
 * helpers to make labelled types and count stored objects.
 */
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "legacy/model/unique_items.hpp"
#include "in_memory_document.hpp"
#include "loaded_document.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/object_store_error.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::expectError;
using zgtest::InMemoryDocument;

namespace {

// A document with two notations, and a helper for labelled types.
struct Notations : InMemoryDocument {
    // Both notations are created as the fixture is built, so every test using it starts with
    // exactly these two in the database.
    Domain& ibis = domain("IBIS");
    Domain& crt = domain("CRT");

    // The label is set before the id because the default id reflects it: "Question" in IBIS
    // becomes com.zembrel.domains.ibis.question, as LookupsInOneNotation relies on.
    NodeType& type(Domain& domain, const std::string& label, NodeUsability usability = NodeUsability::normal) {
        NodeType& t = domain.createNewNodeType();
        t.setLabel(label);
        t.setId(t.defaultNodeTypeID());
        t.setUsability(usability);
        return t;
    }
    // Counts objects of one entity in the context; used to prove that a failed creation inserted
    // nothing.
    std::size_t count(std::string_view entity) { return context().count({.entityName = std::string(entity)}); }
};

// Turns types into labels, with "(none)" for an unlabelled one, so failure messages show readable
// names instead of pointers.
std::vector<std::string> labels(const std::vector<NodeType*>& types) {
    std::vector<std::string> texts;
    for (const NodeType* t : types) texts.push_back(t->label().value_or("(none)"));
    return texts;
}

} // namespace

// The cases pin that only the name is lower-cased: blanks, hyphens and non-ASCII letters stay, and
// an empty name leaves just the prefix and the dot.
TEST(Domain, NotationIdentifiersLowerCaseTheNameAndKeepBlanks) {
    struct Case {
        std::optional<std::string> parent;
        std::string name, expected;
    };
    for (const Case& c : {
             Case{std::nullopt, "Basics", "com.zembrel.domains.basics"},
             Case{std::nullopt, "Impact Mapping", "com.zembrel.domains.impact mapping"},
             Case{std::nullopt, " ÄRGER-Baum ", "com.zembrel.domains. ärger-baum "},
             Case{std::nullopt, "", "com.zembrel.domains."},
             Case{"com.zembrel.domains.toc", "CRT", "com.zembrel.domains.toc.crt"},
             Case{"Parent Keeps Case", "Sub Name", "Parent Keeps Case.sub name"},
         }) {
        // With a parent, its identifier string is kept verbatim, case included, and the
        // lower-cased name is joined to it with a dot.
        const Identifier<Domain> id =
            c.parent ? notationID(Identifier<Domain>(*c.parent), c.name) : notationID(c.name);
        EXPECT_EQ(id.string(), c.expected) << c.name;
    }
}

TEST(Domain, ANewNotationIsNumberedAndLabelledButHasNoIdentity) {
    InMemoryDocument doc;
    Domain& first = Domain::insertIntoContext(doc.context(), doc.database());
    Domain& second = Domain::insertIntoContext(doc.context(), doc.database());
    // Uids count on from Database::firstCountNotations, and the database counter then equals the
    // latest uid handed out.
    EXPECT_EQ(first.uid(), Database::firstCountNotations + 1);
    EXPECT_EQ(second.uid(), Database::firstCountNotations + 2);
    EXPECT_EQ(doc.database().countDomains(), second.uid());
    // Label and name both default to "Domain" followed by the uid, while the identifier stays
    // empty until one is set.
    EXPECT_EQ(first.label(), "Domain6666600001");
    EXPECT_EQ(first.name(), "Domain6666600001");
    EXPECT_EQ(first.annotation(), "");
    EXPECT_EQ(first.id().string(), "");
    EXPECT_EQ(first.domainID(), std::nullopt);
    EXPECT_EQ(first.shortName(), std::nullopt);
    EXPECT_EQ(first.domainVersion(), 0);
    EXPECT_EQ(first.database(), &doc.database());
    EXPECT_TRUE(doc.database().domains().contains(&second));
    EXPECT_FALSE(first.isBasicDomain());

    // Object identity orders notations; nothing else does.
    EXPECT_TRUE(first == first);
    EXPECT_FALSE(first == second);
    EXPECT_NE(first < second, second < first);
    EXPECT_TRUE(first <= first && first >= first);

    // A document of another context gets nothing and keeps its counter.
    InMemoryDocument other;
    // A database from another context is refused with an error; neither document gains a notation
    // and the other counter stays at its start.
    EXPECT_THROW((void)Domain::insertIntoContext(doc.context(), other.database()), objectstore::ObjectStoreError);
    EXPECT_EQ(other.database().countDomains(), Database::firstCountNotations);
    EXPECT_EQ(doc.context().count({.entityName = "Domain"}), 2u);
}

TEST(Domain, ASmallUidIsLiftedWhenTheDocumentIsRead) {
    zgtest::LegacyDocumentWriter writer;
    writer.domain("Old").setValue("uid", std::int64_t{3});
    writer.domain("New").setValue("uid", Database::firstCountNotations + 5);
    zgtest::LoadedDocument loaded(writer);
    std::set<std::int64_t> uids;
    for (const Domain* d : loaded.all<Domain>()) uids.insert(d->uid());
    // A stored uid of 3 is raised by firstCountNotations on loading, giving 6'666'600'003, while
    // one already above that base is kept as it is.
    EXPECT_EQ(uids, (std::set<std::int64_t>{6'666'600'003, Database::firstCountNotations + 5}));
}

TEST(Domain, NewAndHiddenNodeTypes) {
    Notations doc;
    NodeType& plain = doc.ibis.createNewNodeType();
    EXPECT_EQ(plain.domain(), &doc.ibis);
    // Node types share the document counter too: a new type's uid is the counter's value after the
    // increment.
    EXPECT_EQ(plain.uid(), doc.database().countNodeTypes());
    EXPECT_EQ(plain.label(), plain.name());
    EXPECT_TRUE(plain.idIsEmpty());

    // Each call makes a fresh hidden type, even though both get the same identifier.
    NodeType& hidden = doc.ibis.addHiddenNodeType();
    NodeType& again = doc.ibis.addHiddenNodeType();
    EXPECT_NE(&hidden, &again);
    const std::string annotation = "It's so small, you won't even see it. It will look like a line. So, use it for "
                                   "situations where you want to merge edges without a connector. ";
    // Pins the length so the trailing blank in the expected annotation cannot be lost unnoticed.
    EXPECT_EQ(annotation.size(), 141u);
    for (const NodeType* t : {&hidden, &again}) {
        EXPECT_EQ(t->id().string(), "com.zembrel.domains.ibis.hidden");
        EXPECT_EQ(t->nodeStyle(), NodeStyle::hidden);
        EXPECT_EQ(t->label(), "Hidden");
        EXPECT_EQ(t->annotation(), annotation);
        EXPECT_EQ(t->dummyText(), "no editor!");
        EXPECT_FALSE(t->showConnectors());
        EXPECT_EQ(t->nodeTypeVersion(), 1);
        // The rest is what every new type gets.
        EXPECT_EQ(t->iconName(), "questionMark");
        EXPECT_EQ(t->color(), objectstore::ArchivedColor::calibratedRGB(0, 0, 1));
        EXPECT_EQ(t->usability(), NodeUsability::normal);
    }
    // Two types share the id: the lookup finds one of them.
    NodeType* found = doc.ibis.getNodeType("com.zembrel.domains.ibis.hidden");
    EXPECT_TRUE(found == &hidden || found == &again);
    // Three types: the plain one and both hidden ones.
    EXPECT_EQ(doc.ibis.nodeTypes().size(), 3u);

    // A notation that left its context makes nothing.
    doc.crt.deleteYourself();
    // Deleting and saving takes CRT out of its context; creation must then throw noCoreDataContext
    // and leave the stored count unchanged.
    doc.context().save();
    ASSERT_EQ(doc.crt.managedObjectContext(), nullptr);
    const std::size_t before = doc.count("NodeType");
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)doc.crt.createNewNodeType(); });
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)doc.crt.addHiddenNodeType(); });
    EXPECT_EQ(doc.count("NodeType"), before);
}

TEST(Domain, LookupsInOneNotation) {
    Notations doc;
    NodeType& question = doc.type(doc.ibis, "Question");
    NodeType& idea = doc.type(doc.ibis, "Idea");
    NodeType& unnamed = doc.ibis.createNewNodeType();
    EXPECT_EQ(doc.ibis.getNodeType("com.zembrel.domains.ibis.question"), &question);
    EXPECT_EQ(doc.ibis.containsNodeTypeID("com.zembrel.domains.ibis.idea"), &idea);
    // Identifiers match exactly: a different case or a trailing blank finds nothing, and CRT does
    // not see IBIS's types.
    EXPECT_EQ(doc.ibis.getNodeType("com.zembrel.domains.ibis.Question"), nullptr);
    EXPECT_EQ(doc.ibis.getNodeType("com.zembrel.domains.ibis.question "), nullptr);
    EXPECT_EQ(doc.crt.getNodeType("com.zembrel.domains.ibis.question"), nullptr);
    // A type without stored identifier answers to the empty one.
    EXPECT_EQ(doc.ibis.getNodeType(""), &unnamed);

    // countNodesInGraph counts nodes whose types belong to this notation, so CRT stays at zero
    // after IBIS gains three.
    EXPECT_EQ(doc.ibis.countNodesInGraph(), 0);
    (void)question.createNewNode();
    (void)question.createNewNode();
    (void)idea.createNewNode();
    EXPECT_EQ(doc.ibis.countNodesInGraph(), 3);
    EXPECT_EQ(doc.crt.countNodesInGraph(), 0);
}

TEST(Domain, LookupsOverSequencesOfNotations) {
    Notations doc;
    NodeType& a = doc.type(doc.ibis, "A");
    NodeType& b = doc.type(doc.crt, "B");
    // IBIS appears twice, yet allNodeTypes lists its type once, in order of first appearance.
    const std::vector<Domain*> both{&doc.ibis, &doc.crt, &doc.ibis};

    EXPECT_EQ(allNodeTypes(both), (std::vector<NodeType*>{&a, &b}));
    EXPECT_EQ(getNodeType(both, "com.zembrel.domains.crt.b"), &b);
    EXPECT_TRUE(hasNodeType(both, "com.zembrel.domains.crt.b"));
    EXPECT_FALSE(hasNodeType(both, "com.zembrel.domains.crt.B"));
    const std::vector<Identifier<NodeType>> ids{"com.zembrel.domains.ibis.a", "x", "com.zembrel.domains.ibis.a"};
    // Unknown identifiers are skipped while repeated known ones are repeated in the result.
    EXPECT_EQ(getNodesTypes(both, ids), (std::vector<NodeType*>{&a, &a}));
    EXPECT_TRUE(getNodesTypes(std::vector<Domain*>{}, ids).empty());

    EXPECT_TRUE(hasDomain(both, "com.zembrel.domains.crt"));
    EXPECT_EQ(getDomain(both, "com.zembrel.domains.crt"), &doc.crt);
    EXPECT_EQ(getDomain(both, "com.zembrel.domains.CRT"), nullptr);
    // The empty identifier matches none of the notations that have an identity.
    EXPECT_FALSE(hasDomain(both, ""));
    // A notation without identity is found only by the empty identifier.
    Domain& anonymous = Domain::insertIntoContext(doc.context(), doc.database());
    EXPECT_EQ(getDomain(std::vector<Domain*>{&doc.ibis, &anonymous}, ""), &anonymous);

    // The document's set of notations is a sequence too, and its lookups are the same.
    EXPECT_EQ(getDomain(doc.database().domains(), "com.zembrel.domains.ibis"), &doc.ibis);
    EXPECT_EQ(getNodeType(doc.database().domains(), "com.zembrel.domains.ibis.a"), &a);
    // The database forms answer as the sequence functions do over its set of notations.
    EXPECT_EQ(doc.database().allNodeTypes().size(), 2u);
    EXPECT_EQ(doc.database().getNodeType("com.zembrel.domains.crt.b"), &b);
    EXPECT_EQ(doc.database().containsNodeTypeID("com.zembrel.domains.crt.b"), &b);
    EXPECT_TRUE(doc.database().hasNodeType("com.zembrel.domains.ibis.a"));
    EXPECT_EQ(doc.database().getNodesTypes(ids), (std::vector<NodeType*>{&a, &a}));
    EXPECT_TRUE(doc.database().hasNotation("com.zembrel.domains.crt"));
    EXPECT_EQ(doc.database().getNotation("com.zembrel.domains.crt"), &doc.crt);
    EXPECT_EQ(doc.database().containsNotationID("com.zembrel.domains.nope"), nullptr);
}

// Expected order is A, C, b, then the unlabelled type; "C" sorts before "b" as upper case precedes
// lower case, and the Normal type is left out.
TEST(Domain, AlwaysUsableTypesAreAnnotationsAndAlwaysRecommendedOnesSortedByLabel) {
    Notations doc;
    (void)doc.type(doc.ibis, "Normal");
    NodeType& b = doc.type(doc.ibis, "b", NodeUsability::always);
    NodeType& unlabelled = doc.type(doc.crt, "later unlabelled", NodeUsability::always);
    unlabelled.setLabel(std::nullopt);
    NodeType& a = doc.type(doc.crt, "A", NodeUsability::meta);
    // Not part of the model counts, whatever alwaysUsable says.
    NodeType& c = doc.type(doc.ibis, "C");
    c.setAlwaysUsable(false);
    c.setPartOfModel(false);
    const std::vector<NodeType*> expected{&a, &c, &b, &unlabelled};
    // On failure the streamed message prints the labels actually returned.
    EXPECT_EQ(alwaysUsableNodeTypes(std::vector<Domain*>{&doc.ibis, &doc.crt}), expected)
        << testing::PrintToString(labels(alwaysUsableNodeTypes(std::vector<Domain*>{&doc.ibis, &doc.crt})));
    EXPECT_EQ(doc.database().alwaysUsableNodeTypes(), expected);
}

// Only with the Basics notation present is a junctor recommended: And for sufficient cause, Or for
// necessary condition, none for no logic.
TEST(Domain, SelectAnyNodeTypeRecommendsTheJunctorOfTheLogic) {
    struct Case {
        GraphLogic logic;
        bool withBasics;
        std::optional<std::string> recommended; // the junctor's label
    };
    for (const Case& c : {
             Case{GraphLogic::noLogic, false, std::nullopt},
             Case{GraphLogic::sufficientCause, false, std::nullopt},
             Case{GraphLogic::necessaryCondition, false, std::nullopt},
             Case{GraphLogic::noLogic, true, std::nullopt},
             Case{GraphLogic::sufficientCause, true, "Logical 'And' "},
             Case{GraphLogic::necessaryCondition, true, "Logical 'Or'"},
         }) {
        Notations doc;
        (void)doc.type(doc.ibis, "Question");
        // Adds the notation that supplies the junctor types.
        if (c.withBasics) doc.database().addBasicDomain();
        const auto offer = doc.database().selectAnyNodeType(c.logic);
        ASSERT_NE(offer, nullptr);
        const std::string which = std::string(readableName(c.logic)) + (c.withBasics ? " with Basics" : "");
        if (c.recommended) {
            ASSERT_EQ(offer->recommended().size(), 1u) << which;
            EXPECT_EQ(offer->recommended().front()->label(), c.recommended) << which;
        } else {
            EXPECT_TRUE(offer->recommended().empty()) << which;
        }
        // Apart from the recommendation, the offer lists all the document's notations in set order
        // and leaves every other setting at its default.
        EXPECT_EQ(offer->domains(), doc.database().domains().asArray()) << which;
        EXPECT_TRUE(offer->dontShow().empty()) << which;
        EXPECT_EQ(offer->startingDomain(), nullptr) << which;
        EXPECT_FALSE(offer->careAboutRecommendations()) << which;
        EXPECT_EQ(offer->logic(), c.logic) << which;
        EXPECT_FALSE(offer->onSelection()) << which;
    }
}

// make drops repeated types keeping first occurrences, and appends the And junctor for sufficient
// cause unless the given list already holds it.
TEST(NodeTypeSelectable, RecommendationsDropRepeatsAndListTheJunctorOnce) {
    Notations doc;
    NodeType& a = doc.type(doc.ibis, "A");
    NodeType& b = doc.type(doc.ibis, "B");
    // After this call the document holds an And junctor but no Or junctor, which the last case
    // relies on.
    NodeType& andJunctor = doc.database().getAndJunctorNodeType();
    const std::vector<Domain*> domains = doc.database().domains().asArray();
    struct Case {
        std::vector<NodeType*> given;
        GraphLogic logic;
        std::vector<NodeType*> expected;
    };
    for (const Case& c : {
             Case{{&a, &b, &a}, GraphLogic::noLogic, {&a, &b}},
             Case{{&b, &a, &b}, GraphLogic::sufficientCause, {&b, &a, &andJunctor}},
             Case{{&andJunctor, &a, &andJunctor}, GraphLogic::sufficientCause, {&andJunctor, &a}},
             // No Or-junctor in the document: nothing to append.
             Case{{&a}, GraphLogic::necessaryCondition, {&a}},
         }) {
        const auto offer = NodeTypeSelectable::make(
            {.recommended = c.given, .domains = domains, .careAboutRecommendations = true, .logic = c.logic});
        // Labels are compared so that a failure prints names instead of addresses.
        EXPECT_EQ(labels(offer->recommended()), labels(c.expected)) << readableName(c.logic);
        EXPECT_TRUE(offer->careAboutRecommendations());
    }

    // The action can be replaced after the offer was made; the offer is shared, not copied.
    const auto offer = NodeTypeSelectable::make({.domains = domains, .startingDomain = &doc.ibis});
    // held copies the shared pointer, so an action set through offer is what held then calls.
    const auto held = offer;
    NodeType* chosen = nullptr;
    offer->setOnSelection([&](NodeType& type) { chosen = &type; });
    ASSERT_TRUE(held->onSelection());
    held->onSelection()(b);
    EXPECT_EQ(chosen, &b);
    EXPECT_EQ(held->startingDomain(), &doc.ibis);
}

TEST(Domain, TheDocumentsNotations) {
    Notations doc;
    // count is the number of notations, and first may return either of the two.
    EXPECT_EQ(doc.database().count(), 2u);
    Domain* first = doc.database().first();
    EXPECT_TRUE(first == &doc.ibis || first == &doc.crt);
    EXPECT_TRUE(doc.database().containsNotation(doc.crt));

    NodeType& question = doc.type(doc.ibis, "Question");
    EXPECT_TRUE(doc.database().containsNodeType(question));
    // Clearing a type's notation takes it out of the database's view, even though it still exists.
    question.setDomain(nullptr);
    EXPECT_FALSE(doc.database().containsNodeType(question));

    InMemoryDocument other;
    Domain& foreign = other.domain("Foreign");
    EXPECT_FALSE(doc.database().containsNotation(foreign));
    // A type created in another document's notation is never contained here.
    EXPECT_FALSE(doc.database().containsNodeType(NodeType::insertIntoContext(other.context(), foreign)));

    EXPECT_EQ(other.database().count(), 1u);
    InMemoryDocument empty;
    EXPECT_EQ(empty.database().count(), 0u);
    EXPECT_EQ(empty.database().first(), nullptr);
    EXPECT_TRUE(empty.database().allNodeTypes().empty());
    // An empty document has no first notation and no types, so lookups return null.
    EXPECT_EQ(empty.database().getNodeType(genericNodeTypeID()), nullptr);
}

TEST(UniqueItems, FirstOccurrencesInOrder) {
    // Each value is kept at its first position; a string is treated as a sequence of its
    // characters.
    EXPECT_EQ(uniqueItemsArrayMaintainedOrder(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(uniqueItemsArrayMaintainedOrder(std::vector<std::string>{}).empty());
    EXPECT_EQ(uniqueItemsArrayMaintainedOrder(std::string("banana")), (std::vector<char>{'b', 'a', 'n'}));
}
