/*
 * Checks the built-in Basics notation and its eight node types: the identifiers' texts, every
 * stored value of each type, and how the Database getters find or create them. A table of expected
 * values, one row per getter, is compared field by field against types made in a fresh in-memory
 * document and against types read back after a written document is reloaded. Further tests pin
 * down several rules. Getters create only what is missing and number new objects from the database
 * counters. They look only inside the notation whose identifier matches exactly. They throw a
 * storage error once the database has lost its context.
 */
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/system_color.hpp"
#include "in_memory_document.hpp"
#include "loaded_document.hpp"
#include "objectstore/archive/archive.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using objectstore::ArchivedColor;
using zgtest::expectError;
using zgtest::InMemoryDocument;

namespace {

// Counts every stored object of one entity in the context, since the request names only the
// entity.
std::size_t count(InMemoryDocument& doc, const char* entity) { return doc.context().count({.entityName = entity}); }

// What each Basics type holds once made; the creation defaults of every new type and the model's
// defaults where the getter sets nothing.
struct Expected {
    // The Database member that returns this type, creating it when missing; it is called through
    // this member pointer.
    NodeType& (Database::*getter)();
    const Identifier<NodeType>& id;
    std::string label, annotation, dummyText;
    // Types without a hotkey expect no value at all, not an empty text.
    std::optional<std::string> hotkey;
    NodeStyle nodeStyle;
    std::optional<ArchivedColor> color, fontColor;
    std::string iconName;
    double iconSize;
    std::optional<ArchivedColor> iconColor;
    bool iconBuildIn;
    IconPosition iconPosition;
    bool showConnectors;
    std::array<std::int64_t, 4> bounds; // incoming lower, upper, outgoing lower, upper
    bool alwaysUsable, partOfModel;
    NodeUsability usability;
    std::int64_t nodeTypeVersion;
    // starting: whether the type's startingPointMarker is the database; suggestsItself: whether
    // the type's only suggested incoming type is itself.
    bool starting, suggestsItself;
};

// Built on the first call and kept for the whole run. The row order matches the order in which
// addBasicDomain numbers the types, and the uid test relies on that.
const std::vector<Expected>& expectedTypes() {
    // The colours are local values copied into the rows, so they need not outlive this call.
    const auto white95 = ArchivedColor::calibratedWhite(0.95);
    const auto blue = ArchivedColor::calibratedRGB(0, 0, 1); // a new type's colour
    const auto black = ArchivedColor::calibratedWhite(0);    // a new type's icon colour
    const std::string noEditor = "no editor, no meaningful dummy text";
    const std::array<std::int64_t, 4> open{-1, -1, -1, -1};
    const std::array<std::int64_t, 4> optional{0, -1, 0, -1};
    using S = NodeStyle;
    using P = IconPosition;
    using U = NodeUsability;
    // Each row follows the member order of Expected positionally, so a value shifted by one column
    // is checked against the wrong field.
    static const std::vector<Expected> rows{
        {&Database::getGenericNodeType, genericNodeTypeID(), "Generic", "For all purposes", "Please change me", "g",
         S::simpleRoundedBox, white95, std::nullopt, "questionMark", 24, black, false, P::automatic, false, open,
         true, true, U::always, 1, true, true},
        {&Database::getNoteNodeType, noteNodeTypeID(), "Note", "Simple Note", "Nota bene:", "n",
         S::roundedBoxWithIcon, white95, std::nullopt, "info", 30, systemColor("systemYellowColor", 255, 204, 0),
         true, P::left, false, optional, true, false, U::meta, 1, false, false},
        {&Database::getProblemNodeType, problemNodeTypeID(), "Problem",
         "A note to highlight to yourself that you want to look at this again", "I should remember that", "p",
         S::roundedBoxWithIcon, white95, ArchivedColor::calibratedRGB(0.9, 0, 0), "warning", 30,
         systemColor("systemRedColor", 255, 59, 48), true, P::left, false, optional, true, false, U::meta, 1, false,
         false},
        {&Database::getURL, urlNodeTypeID(), "A URL", "Just to highlight that there is a link", "https://",
         std::nullopt, S::junctor, blue, std::nullopt, "link", 32, std::nullopt, true, P::center, false, open, true,
         false, U::meta, 1, false, false},
        {&Database::getOrJunctorNodeType, orJunctorNodeTypeID(), "Logical 'Or'",
         "Only one of the predecessors has to be true", noEditor, std::nullopt, S::junctor, blue, std::nullopt, "or",
         32, std::nullopt, true, P::center, false, open, false, true, U::normal, 2, false, false},
        {&Database::getAndJunctorNodeType, andJunctorNodeTypeID(), "Logical 'And' ",
         "All predecessors need to be true", noEditor, std::nullopt, S::junctor, blue, std::nullopt, "and", 32,
         std::nullopt, true, P::center, false, open, false, true, U::normal, 2, false, false},
        {&Database::getSmallCircle, smallCircle(), "Small Circle", "Just a dot", noEditor, std::nullopt, S::junctor,
         blue, std::nullopt, "or", 16, std::nullopt, true, P::center, false, open, false, true, U::normal, 2, false,
         false},
        {&Database::getTask, taskNodeTypeID(), "Task",
         "A task should be: Specific, Measurable, Assignable, Realistic, Time-related (see "
         "https://en.wikipedia.org/wiki/SMART_criteria)",
         "Specific, Measurable, Assignable, Realistic, Time-related", std::nullopt, S::task,
         systemColor("systemBlueColor", 0, 122, 255), std::nullopt, "link", 32, std::nullopt, true, P::center, true,
         open, true, true, U::always, 1, false, false},
    };
    return rows;
}

// Every value of a Basics type against its row.
void expectValues(const NodeType& t, const Expected& e, const Database& database) {
    // Prefixes every failure below with the type's label, since the same checks run for all eight
    // types.
    SCOPED_TRACE(e.label);
    EXPECT_EQ(t.id(), e.id);
    // The domain is tested for null before it is asked, so an unlinked type fails the check
    // instead of crashing.
    EXPECT_TRUE(t.domain() && t.domain()->isBasicDomain());
    EXPECT_EQ(t.label(), e.label);
    EXPECT_EQ(t.annotation(), e.annotation);
    EXPECT_EQ(t.dummyText(), e.dummyText);
    EXPECT_EQ(t.hotkey(), e.hotkey);
    EXPECT_EQ(t.nodeStyle(), e.nodeStyle);
    EXPECT_EQ(t.color(), e.color);
    EXPECT_EQ(t.fontColor(), e.fontColor);
    EXPECT_EQ(t.iconName(), e.iconName);
    EXPECT_EQ(t.iconSize(), e.iconSize);
    EXPECT_EQ(t.iconColor(), e.iconColor);
    EXPECT_EQ(t.iconBuildIn(), e.iconBuildIn);
    EXPECT_EQ(t.iconPosition(), e.iconPosition);
    EXPECT_EQ(t.showConnectors(), e.showConnectors);
    // The four bounds are packed into one array so a single comparison reports them together.
    EXPECT_EQ((std::array<std::int64_t, 4>{t.incomingMultiplicityLower(), t.incomingMultiplicityUpper(),
                                           t.outgoingMultiplicityLower(), t.outgoingMultiplicityUpper()}),
              e.bounds);
    EXPECT_EQ(t.alwaysUsable(), e.alwaysUsable);
    EXPECT_EQ(t.partOfModel(), e.partOfModel);
    EXPECT_EQ(t.usability(), e.usability);
    EXPECT_EQ(t.nodeTypeVersion(), e.nodeTypeVersion);
    // A starting type must mark the given database as its starting point; every other type must
    // have no marker.
    EXPECT_EQ(t.startingPointMarker(), e.starting ? &database : nullptr);
    // Together with the size check, this requires a self-suggesting type to suggest exactly itself
    // and every other type to suggest nothing.
    EXPECT_EQ(t.suggestedIncoming().contains(&t), e.suggestsItself);
    EXPECT_EQ(t.suggestedIncoming().size(), e.suggestsItself ? 1u : 0u);
}

// The Basics notation's fixed label, short name, annotation, identifier and version.
void expectBasicsNotation(const Domain& basics) {
    EXPECT_EQ(basics.label(), "Basics");
    EXPECT_EQ(basics.shortName(), "BAS");
    EXPECT_EQ(basics.annotation(), "Basic Node Types");
    EXPECT_EQ(basics.id(), domainBasicsID());
    EXPECT_EQ(basics.domainVersion(), 1);
    EXPECT_TRUE(basics.isBasicDomain());
}

} // namespace

TEST(BasicsNotation, IdentifierTexts) {
    struct Case {
        const std::string& text;
        const char* expected;
    };
    // Each case compares an identifier's text with the dotted name it must have.
    for (const Case& c : {
             Case{domainBasicsID().string(), "com.zembrel.domains.basics"},
             Case{genericNodeTypeID().string(), "com.zembrel.domains.basics.generic"},
             Case{noteNodeTypeID().string(), "com.zembrel.domains.basics.note"},
             Case{problemNodeTypeID().string(), "com.zembrel.domains.basics.problem"},
             Case{andJunctorNodeTypeID().string(), "com.zembrel.domains.basics.andJunctor"},
             Case{orJunctorNodeTypeID().string(), "com.zembrel.domains.basics.orJunctor"},
             Case{smallCircle().string(), "com.zembrel.domains.basics.smallCircle"},
             Case{urlNodeTypeID().string(), "com.zembrel.domains.basics.url"},
             Case{taskNodeTypeID().string(), "com.zembrel.domains.basics.task"},
         })
        EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(&domainBasicsID(), &domainBasicsID()); // made once
}

TEST(BasicsNotation, EveryTypeHoldsItsValuesAlsoAfterSavingAndReopening) {
    InMemoryDocument doc;
    // In a fresh document each getter creates its type on the first call, so this checks the
    // creation values.
    for (const Expected& e : expectedTypes()) expectValues((doc.database().*e.getter)(), e, doc.database());
    expectBasicsNotation(doc.database().getBasicDomain());

    // The second document is written with all eight types and read back into a separate loaded
    // copy, so the checks below see only what survived storage.
    zgtest::LegacyDocumentWriter writer;
    auto& written = dynamic_cast<Database&>(writer.database());
    written.addBasicDomain();
    zgtest::LoadedDocument loaded(writer);
    Database& database = loaded.database();
    const Domain* basics = database.getNotation(domainBasicsID());
    ASSERT_NE(basics, nullptr);
    expectBasicsNotation(*basics);
    // Exactly the eight types and nothing more.
    ASSERT_EQ(basics->nodeTypes().size(), 8u);
    // Recorded before the getters run, so the later comparison proves none of them created a type.
    const std::int64_t countNodeTypes = database.countNodeTypes();
    for (const Expected& e : expectedTypes()) {
        NodeType* t = basics->getNodeType(e.id);
        ASSERT_NE(t, nullptr) << e.label;
        expectValues(*t, e, database);
        EXPECT_EQ(&(database.*e.getter)(), t) << e.label; // found, not made again
    }
    EXPECT_EQ(database.countNodeTypes(), countNodeTypes);
    // One notation in the loaded database: the getters did not create a second Basics notation.
    EXPECT_EQ(database.count(), 1u);
}

TEST(BasicsNotation, TheFirstRequestMakesTheNotationAndTheType) {
    InMemoryDocument doc;
    Database& database = doc.database();
    // In an empty document the first getter call creates the Basics notation and only the Generic
    // type, each taking the next value of its counter: first count plus one.
    NodeType& generic = database.getGenericNodeType();
    EXPECT_EQ(database.countDomains(), Database::firstCountNotations + 1);
    EXPECT_EQ(database.countNodeTypes(), Database::firstCountNodeTypes + 1);
    // One object of each entity in the context, so the other seven types are not created as a side
    // effect.
    EXPECT_EQ(count(doc, "Domain"), 1u);
    EXPECT_EQ(count(doc, "NodeType"), 1u);
    EXPECT_EQ(generic.domain(), database.first());
    // Generic is registered among the database's starting types.
    EXPECT_TRUE(database.startingNodeTypes().contains(&generic));

    // A second call returns the same object and leaves both counters and the stored count
    // unchanged.
    EXPECT_EQ(&database.getGenericNodeType(), &generic);
    EXPECT_EQ(&database.getBasicDomain(), generic.domain());
    EXPECT_EQ(database.countDomains(), Database::firstCountNotations + 1);
    EXPECT_EQ(database.countNodeTypes(), Database::firstCountNodeTypes + 1);
    EXPECT_EQ(count(doc, "NodeType"), 1u);
}

TEST(BasicsNotation, AddBasicDomainMakesEightTypesInGetterOrderOnce) {
    InMemoryDocument doc;
    Database& database = doc.database();
    // Creates all eight types in one call.
    database.addBasicDomain();
    ASSERT_EQ(database.count(), 1u);
    const Domain& basics = *database.first();
    // The notation takes the next notation number, first count plus one.
    EXPECT_EQ(basics.uid(), Database::firstCountNotations + 1);
    ASSERT_EQ(basics.nodeTypes().size(), 8u);
    // Types are numbered consecutively in table order: the first row gets firstCountNodeTypes + 1
    // and the eighth firstCountNodeTypes + 8.
    std::int64_t uid = Database::firstCountNodeTypes;
    for (const Expected& e : expectedTypes()) {
        const NodeType* t = basics.getNodeType(e.id);
        ASSERT_NE(t, nullptr) << e.label;
        EXPECT_EQ(t->uid(), ++uid) << e.label;
    }
    // Or junctor and Small Circle share style and icon, yet they are separate objects.
    EXPECT_NE(&database.getOrJunctorNodeType(), &database.getSmallCircle());

    // A second call adds no notation or type and leaves the counters where the first call left
    // them.
    database.addBasicDomain();
    EXPECT_EQ(database.count(), 1u);
    EXPECT_EQ(basics.nodeTypes().size(), 8u);
    EXPECT_EQ(database.countNodeTypes(), uid);
    EXPECT_EQ(database.countDomains(), Database::firstCountNotations + 1);
}

TEST(BasicsNotation, GettersReturnWhatTheyFindAndLookOnlyInTheBasicsNotation) {
    InMemoryDocument doc;
    Database& database = doc.database();
    NodeType& note = database.getNoteNodeType();
    // Getters return the stored type with the user's edits and do not restore its creation values.
    note.setLabel(std::string("My notes"));
    note.setNodeStyle(NodeStyle::bare);
    EXPECT_EQ(&database.getNoteNodeType(), &note);
    EXPECT_EQ(note.label(), "My notes");
    EXPECT_EQ(note.nodeStyle(), NodeStyle::bare);

    // A Generic identifier in another notation does not count.
    Domain& ibis = doc.domain("IBIS");
    // A type holding Generic's identifier inside another notation; the getter passes over it
    // because it searches the Basics notation only.
    NodeType& impostor = NodeType::insertIntoContext(doc.context(), ibis);
    impostor.setId(genericNodeTypeID());
    NodeType& generic = database.getGenericNodeType();
    EXPECT_NE(&generic, &impostor);
    EXPECT_TRUE(generic.domain()->isBasicDomain());

    // A deleted type is made anew, with a new uid.
    const std::int64_t oldUid = note.uid();
    note.deleteYourself();
    // Flushing pending changes makes the deletion take effect before the getter looks again.
    doc.context().processPendingChanges();
    NodeType& newNote = database.getNoteNodeType();
    // The counter is not rewound, so the replacement gets a higher uid along with the creation
    // label.
    EXPECT_GT(newNote.uid(), oldUid);
    EXPECT_EQ(newNote.label(), "Note");
}

TEST(BasicsNotation, IsBasicDomainComparesTheIdentifierExactly) {
    InMemoryDocument doc;
    // A notation made by the document helper from the label Basics starts out recognised as basic.
    Domain& lookalike = doc.domain("Basics");
    EXPECT_TRUE(lookalike.isBasicDomain());
    // A capitalised variant and one with a trailing space are refused, as is the last case: only
    // the exact identifier counts.
    for (const char* id : {"com.zembrel.domains.Basics", "com.zembrel.domains.basics ", ""}) {
        lookalike.setId(Identifier<Domain>(id));
        EXPECT_FALSE(lookalike.isBasicDomain()) << id;
    }
    // Not a Basics notation by its id: the getter makes the real one.
    const Domain& basics = doc.database().getBasicDomain();
    EXPECT_NE(&basics, &lookalike);
    // The lookalike stays, so the database now holds two notations.
    EXPECT_EQ(doc.database().count(), 2u);
}

TEST(BasicsNotation, NothingIsMadeWithoutAContext) {
    InMemoryDocument doc;
    Database& database = doc.database();
    // Deleting the database and saving detaches it from its context.
    database.deleteYourself();
    doc.context().save();
    ASSERT_EQ(database.managedObjectContext(), nullptr);
    // Each getter and addBasicDomain throws the no-context error instead of creating anything.
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)database.getBasicDomain(); });
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)database.getTask(); });
    expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { database.addBasicDomain(); });
    // None of the failed calls stored a notation.
    EXPECT_EQ(count(doc, "Domain"), 0u);
}
