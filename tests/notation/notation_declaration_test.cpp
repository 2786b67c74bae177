// Notation declarations, their defaults, entries and the default installer, with small test
// declarations.
#include "notation/notation_declaration.hpp"

#include "model/attributes_group.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// ---- Test declarations ----

// States only what it must: id and the three tables.
struct Plain {
    // Only `all()` is given, so the traits supply definitions with an empty description for each
    // id, in table order.
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {"Claim", "Reason", "Source"}; }
    };
    struct EdgeTypes {
        // Returns a reference to a function-local static, while Stated returns its table by value;
        // both forms satisfy the concept.
        static const std::vector<EdgeType>& all() {
            static const std::vector<EdgeType> types{edgeType("supported_by", "Claim", "Reason"),
                                                     edgeType("cites", "Reason", "Source")};
            return types;
        }
    };
    using GroupTypes = NoGroupTypes;
    // Plain states nothing beyond its id and its tables, so `entry<Plain>` takes defaults: a
    // notation named after the id, `noLogic`, empty texts and no step.
    static NotationId id() { return "Plain"; }
};

// A group table with only `all()`; its default definitions keep this order and have empty
// descriptions.
struct Lanes {
    static std::vector<GroupTypeId> all() { return {"Lane", "Phase", "Gate"}; }
};

// Global counter that Stated's step lambda increments; a test resets it before reading it, because
// it outlives every test.
int stepRuns = 0;

// Ignores the graph and returns one warning aimed at the whole graph, so two checks can be
// compared by their output.
std::vector<MessageWithSeverity> oneFinding(const ZGraph&) {
    return {MessageWithSeverity("first", Severity::warning, QualityTarget::graph())};
}

// States every member.
struct Stated {
    // States `allDefinitions` alongside `all`, so these descriptions replace the empty defaults.
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {"Goal", "Task"}; }
        static std::vector<NodeTypeDefinition> allDefinitions() {
            return {NodeTypeDefinition("Goal", "What is wanted."), NodeTypeDefinition("Task", "What is done.")};
        }
    };
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {edgeType("achieves", "Task", "Goal")}; }
        static std::vector<EdgeTypeDefinition> allDefinitions() {
            return {EdgeTypeDefinition(edgeType("achieves", "Task", "Goal"), "A task achieves a goal.")};
        }
    };
    using GroupTypes = Lanes;
    static NotationId id() { return "Stated"; }
    // The name differs from the id, so the test can show that the entry's `notation` field comes
    // from here and not from the id.
    static Notation notation() { return Notation("StatedNotation"); }
    // The default installer writes this value to the root group as the text "Necessary Condition".
    static DiagramLogic diagramLogic() { return DiagramLogic::necessaryCondition; }
    static std::string description() { return "Goals and tasks."; }
    static std::string purpose() { return "To plan."; }
    static std::vector<std::string> whenToUse() { return {"Planning", "Reviewing"}; }
    static std::string history() { return "Made for this test."; }
    static std::vector<NotationReference> references() {
        return {{.title = "A book"}, {.title = "A page", .url = "https://example.org/page"}};
    }
    // The step counts its runs and returns the graph unchanged; the counter proves that install
    // never calls it.
    static TransformStep step() {
        return TransformStep(TransformStepId("statedStep"), {}, [](const ZGraph& graph) {
            ++stepRuns;
            return graph;
        });
    }
    // The same check is listed twice, so the count of 2 and the element at index 1 are both
    // observable.
    static std::vector<QualityCheck> qualityChecks() { return {oneFinding, oneFinding}; }
    // The default installer, then a mark of its own.
    static ZGraph addNotation(ZGraph addTo) {
        // Runs the default installer first (node types, edge types, diagram logic), then adds a
        // mark of its own.
        addTo = NotationTraits<Stated>::defaultAddNotation(std::move(addTo));
        // The "stated" label is the evidence that the entry's install used this installer and not
        // the default.
        return std::move(addTo).setGraphAttribute(Attributes::Group::label().attribute(std::string("stated")));
    }
};

// Empty tables; installing this still writes a diagram logic, "None".
struct EmptyTables {
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {}; }
    };
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {}; }
    };
    using GroupTypes = NoGroupTypes;
    static NotationId id() { return "Empty"; }
};

// Inherits the empty tables, so across the test cases only the diagram logic varies.
template <DiagramLogic L> struct WithLogic : EmptyTables {
    static DiagramLogic diagramLogic() { return L; }
};

// An edge type whose end is in neither the table nor the graph.
struct Dangling : Plain {
    // Hides Plain's edge table. "Missing" is not a node type in Plain, so install throws
    // `nodeTypeNotFound` unless the graph already holds that type.
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {edgeType("points_at", "Claim", "Missing")}; }
    };
};

// An extension whose edge types lead from the graph's "Claim" to its own node types.
struct Notes {
    // Has no id; an extension is refused as a declaration here, but it needs no id to be an
    // extension.
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {"Note", "Warning"}; }
    };
    struct EdgeTypes {
        // Both edge types end at "Claim", which only the base graph supplies, so these need Plain
        // installed first.
        static std::vector<EdgeType> all() {
            return {edgeType("annotates", "Note", "Claim"), edgeType("warns", "Warning", "Claim")};
        }
    };
    using GroupTypes = NoGroupTypes;
};

// An extension with installers of its own: node types mark the graph, edge types fail.
const ZError& edgeFailure() {
    // A function-local static, so the thrown error and the expected error are the same value for
    // `expectError`.
    static const ZError error = ZError::other("no edges here");
    return error;
}
struct OwnInstallers : Notes {
    // Replaces the default node-type step; it adds no node types and only sets the graph label.
    static ZGraph addNodeTypes(ZGraph to) {
        return std::move(to).setGraphAttribute(Attributes::Group::label().attribute(std::string("own nodes")));
    }
    // Always throws, so a full `addExtension<OwnInstallers>` fails at its edge step.
    static ZGraph addEdgeTypes(ZGraph) { throw edgeFailure(); }
};

// ---- What the concepts refuse ----

struct NoId {
    using NodeTypes = Plain::NodeTypes;
    using EdgeTypes = Plain::EdgeTypes;
    using GroupTypes = NoGroupTypes;
};
// Lacks the `GroupTypes` alias but has both other tables and an id.
struct NoGroupTable {
    using NodeTypes = Plain::NodeTypes;
    using EdgeTypes = Plain::EdgeTypes;
    static NotationId id() { return "x"; }
};
// Returns `int` instead of a string, so the declaration is refused.
struct WrongDescription : Plain {
    static int description() { return 1; }
};
struct DescriptionAsData : Plain {
    // A data member where a function is expected is refused as well.
    static inline const int description = 1;
};
struct WrongInstaller : Plain {
    // An installer must return the graph; returning `void` is refused.
    static void addNotation(ZGraph) {}
};
struct Stored : Plain {
    // An instance field makes the declaration fail the concept even though every static member is
    // valid.
    int field = 0;
};
struct WrongTable {
    // Its elements are strings, not `NodeTypeId`s, so it is no node table.
    static std::vector<std::string> all() { return {}; }
};
struct WrongDefinitions {
    static std::vector<NodeTypeId> all() { return {}; }
    // Definitions whose kind does not match the table's kind (edge definitions for node ids) are
    // refused.
    static std::vector<EdgeTypeDefinition> allDefinitions() { return {}; }
};
struct WrongExtensionInstaller : Notes {
    // Takes an extra parameter, so it does not fit the extension installer's shape.
    static ZGraph addEdgeTypes(const ZGraph&, int) { return ZGraph(); }
};

// These are checked at compile time, so if the concept's acceptance changes, the build fails
// before any test runs.
static_assert(NotationDeclaration<Plain>);
static_assert(NotationDeclaration<Stated>);
static_assert(NotationDeclaration<Dangling>);
static_assert(!NotationDeclaration<NoId>);
static_assert(!NotationDeclaration<NoGroupTable>);
static_assert(!NotationDeclaration<WrongDescription>);
static_assert(!NotationDeclaration<DescriptionAsData>);
static_assert(!NotationDeclaration<WrongInstaller>);
static_assert(!NotationDeclaration<Stored>);
// The same concept accepts one table and refuses another in a single assertion.
static_assert(NotationNodeTypes<Plain::NodeTypes> && !NotationNodeTypes<WrongTable>);
static_assert(!NotationNodeTypes<WrongDefinitions>);
static_assert(NotationGroupTypes<NoGroupTypes> && NotationGroupTypes<Lanes>);
static_assert(NotationExtension<Notes> && NotationExtension<OwnInstallers>);
static_assert(!NotationExtension<WrongExtensionInstaller>);
// NoGroupTable has both tables and still fails the extension concept, which Notes, with its
// `GroupTypes`, passes.
static_assert(!NotationExtension<NoGroupTable>);

// ---- Helpers ----

using Described = std::vector<std::pair<std::string, std::string>>;

// Turns definitions into (id, description) pairs so that `EXPECT_EQ` can compare them and print
// them on a mismatch.
Described described(const std::vector<NodeTypeDefinition>& definitions) {
    Described result;
    for (const auto& definition : definitions)
        result.emplace_back(definition.nodeType.id, definition.description);
    return result;
}
Described described(const std::vector<GroupTypeDefinition>& definitions) {
    Described result;
    for (const auto& definition : definitions)
        result.emplace_back(definition.groupType.id, definition.description);
    return result;
}
Described described(const std::vector<EdgeTypeDefinition>& definitions) {
    Described result;
    for (const auto& definition : definitions) {
        const EdgeType& type = definition.edgeType;
        // The key includes the ends, e.g. "cites:Reason->Source", so a wrong end or order shows up
        // in the comparison.
        result.emplace_back(type.id.id + ":" + type.from.id + "->" + type.to.id, definition.description);
    }
    return result;
}

// Lists ids in the order the typed graph yields them; the tests expect installation order.
std::vector<std::string> nodeTypeIds(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const auto& type : graph.typedGraph().nodeTypes())
        ids.push_back(type.id);
    return ids;
}
std::vector<std::string> edgeTypeIds(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const auto& type : graph.typedGraph().edgeTypes())
        ids.push_back(type.id.id);
    return ids;
}

// Reads the raw text on the root group, or nullopt if it is absent, so tests compare strings like
// "None".
std::optional<std::string> ownDiagramLogic(const ZGraph& graph) {
    return graph.ads().getAttribute(rootGroup, Attributes::Group::diagramLogic().id);
}

// The caller's graph: the install fails with exactly `expected` and leaves it as it was.
void expectInstallFails(const NotationEntry& entry, const ZGraph& graph, const ZError& expected) {
    // The copy is taken before the install; comparing with it afterwards shows the failed install
    // left the caller's graph unchanged.
    const ZGraph before = graph;
    expectError([&] { (void)entry.install(graph); }, expected);
    EXPECT_EQ(graph, before);
}

} // namespace

// ---- Type tables ----

TEST(NotationDeclaration, DefaultDefinitionsFollowTheTableWithEmptyDescriptions) {
    // Defaults follow `all()` one to one, keep its order and give each entry an empty description.
    EXPECT_EQ(described(NotationNodeTypesTraits<Plain::NodeTypes>::allDefinitions()),
              (Described{{"Claim", ""}, {"Reason", ""}, {"Source", ""}}));
    EXPECT_EQ(described(NotationEdgeTypesTraits<Plain::EdgeTypes>::allDefinitions()),
              (Described{{"supported_by:Claim->Reason", ""}, {"cites:Reason->Source", ""}}));
    EXPECT_EQ(described(NotationGroupTypesTraits<Lanes>::allDefinitions()),
              (Described{{"Lane", ""}, {"Phase", ""}, {"Gate", ""}}));
    EXPECT_TRUE(NotationNodeTypesTraits<EmptyTables::NodeTypes>::allDefinitions().empty());
    EXPECT_TRUE(NotationEdgeTypesTraits<EmptyTables::EdgeTypes>::allDefinitions().empty());
    EXPECT_TRUE(NotationGroupTypesTraits<NoGroupTypes>::allDefinitions().empty());
    EXPECT_TRUE(NoGroupTypes::all().empty());
}

TEST(NotationDeclaration, StatedDefinitionsReplaceTheDefault) {
    EXPECT_EQ(described(NotationNodeTypesTraits<Stated::NodeTypes>::allDefinitions()),
              (Described{{"Goal", "What is wanted."}, {"Task", "What is done."}}));
    EXPECT_EQ(described(NotationEdgeTypesTraits<Stated::EdgeTypes>::allDefinitions()),
              (Described{{"achieves:Task->Goal", "A task achieves a goal."}}));
}

// ---- Entries ----

TEST(NotationEntry, DefaultsOfADeclarationThatStatesOnlyItsTables) {
    const NotationEntry plain = entry<Plain>();
    EXPECT_EQ(plain.id, NotationId("Plain"));
    EXPECT_EQ(plain.notation, Notation(NotationId("Plain")));
    EXPECT_EQ(plain.diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(plain.description, "");
    EXPECT_EQ(plain.purpose, "");
    EXPECT_TRUE(plain.whenToUse.empty());
    EXPECT_EQ(plain.history, "");
    EXPECT_TRUE(plain.references.empty());
    EXPECT_EQ(described(plain.nodeTypeDefinitions), (Described{{"Claim", ""}, {"Reason", ""}, {"Source", ""}}));
    EXPECT_EQ(described(plain.edgeTypeDefinitions),
              (Described{{"supported_by:Claim->Reason", ""}, {"cites:Reason->Source", ""}}));
    EXPECT_TRUE(plain.groupTypeDefinitions.empty());
    // `install` is set even though Plain declares no installer, because the default installer
    // fills it.
    EXPECT_TRUE(plain.install);
    EXPECT_FALSE(plain.step.has_value());
    EXPECT_FALSE(plain.baseId.has_value());
    EXPECT_FALSE(plain.isDynamic);
    // Quality checks are read from the traits, and a declaration without them yields none.
    EXPECT_TRUE(NotationTraits<Plain>::qualityChecks().empty());
}

TEST(NotationEntry, EveryStatedMemberReachesItsField) {
    const NotationEntry stated = entry<Stated>();
    EXPECT_EQ(stated.id, NotationId("Stated"));
    EXPECT_EQ(stated.notation, Notation(NotationId("StatedNotation")));
    EXPECT_EQ(stated.diagramLogic, DiagramLogic::necessaryCondition);
    EXPECT_EQ(stated.description, "Goals and tasks.");
    EXPECT_EQ(stated.purpose, "To plan.");
    EXPECT_EQ(stated.whenToUse, (std::vector<std::string>{"Planning", "Reviewing"}));
    EXPECT_EQ(stated.history, "Made for this test.");
    EXPECT_EQ(stated.references,
              (std::vector<NotationReference>{{.title = "A book", .url = std::nullopt},
                                              {.title = "A page", .url = "https://example.org/page"}}));
    EXPECT_EQ(described(stated.nodeTypeDefinitions), (Described{{"Goal", "What is wanted."}, {"Task", "What is done."}}));
    EXPECT_EQ(described(stated.edgeTypeDefinitions), (Described{{"achieves:Task->Goal", "A task achieves a goal."}}));
    EXPECT_EQ(described(stated.groupTypeDefinitions), (Described{{"Lane", ""}, {"Phase", ""}, {"Gate", ""}}));
    ASSERT_TRUE(stated.step.has_value());
    EXPECT_EQ(stated.step->id, TransformStepId("statedStep"));
    EXPECT_FALSE(stated.baseId.has_value());
    EXPECT_FALSE(stated.isDynamic);
    // Quality checks stay with the declaration; the entry has no field for them.
    const auto checks = NotationTraits<Stated>::qualityChecks();
    ASSERT_EQ(checks.size(), 2u);
    // Running the second check on an empty graph gives the same findings as `oneFinding`.
    EXPECT_EQ(checks[1](ZGraph()), oneFinding(ZGraph()));
}

TEST(NotationEntry, InstallRunsTheOwnInstallerAndNeverTheStep) {
    // Reset because the counter is global and other code may have run the step.
    stepRuns = 0;
    const NotationEntry stated = entry<Stated>();
    const ZGraph installed = stated.install(ZGraph());
    EXPECT_EQ(nodeTypeIds(installed), (std::vector<std::string>{"Goal", "Task"}));
    EXPECT_EQ(installed.getGraphAttribute(Attributes::Group::label()), "stated");
    // The diagram logic comes from the default installer, which Stated's own installer calls
    // first.
    EXPECT_EQ(ownDiagramLogic(installed), "Necessary Condition");
    EXPECT_EQ(stepRuns, 0);
    // No completed steps are recorded, so install neither ran nor logged the step.
    EXPECT_TRUE(completedSteps(installed).empty());
    // Building the entry installed nothing either, and the step runs only when asked.
    (void)callAsFunction(*stated.step, installed);
    EXPECT_EQ(stepRuns, 1);
}

// ---- The default installer ----

TEST(DefaultInstaller, AddsNodeTypesThenEdgeTypesThenTheDiagramLogic) {
    const ZGraph installed = entry<Plain>().install(ZGraph());
    EXPECT_EQ(nodeTypeIds(installed), (std::vector<std::string>{"Claim", "Reason", "Source"}));
    EXPECT_EQ(edgeTypeIds(installed), (std::vector<std::string>{"supported_by", "cites"}));
    EXPECT_EQ(ownDiagramLogic(installed), "None");
    // Building the graph by hand in the same order and comparing equal shows that the installer
    // adds exactly these elements and nothing else.
    const ZGraph byHand = ZGraph()
                              .add(NT("Claim"))
                              .add(NT("Reason"))
                              .add(NT("Source"))
                              .add(edgeType("supported_by", "Claim", "Reason"))
                              .add(edgeType("cites", "Reason", "Source"))
                              .setGraphAttribute(Attributes::Group::diagramLogic().attributeFromString("None"));
    EXPECT_EQ(installed, byHand);
    // No styles: the types carry no values.
    EXPECT_TRUE(installed.getAllAttributes(NT("Claim")).empty());
    EXPECT_TRUE(installed.getAllAttributes(ET("cites")).empty());
}

TEST(DefaultInstaller, WritesEachDiagramLogicAlsoForEmptyTables) {
    // Each case pairs an entry with the text its diagram logic should produce.
    const struct {
        NotationEntry entry;
        const char* text;
    } cases[] = {
        {entry<EmptyTables>(), "None"},
        {entry<WithLogic<DiagramLogic::noLogic>>(), "None"},
        {entry<WithLogic<DiagramLogic::sufficientCause>>(), "Sufficient Cause"},
        {entry<WithLogic<DiagramLogic::necessaryCondition>>(), "Necessary Condition"},
    };
    for (const auto& c : cases) {
        const ZGraph installed = c.entry.install(ZGraph());
        EXPECT_EQ(ownDiagramLogic(installed), c.text);
        EXPECT_TRUE(installed.typedGraph().nodeTypes().empty());
        // The typed read of the same attribute gives back the entry's enum value.
        EXPECT_EQ(installed.getAttribute(Attributes::Group::diagramLogic()), c.entry.diagramLogic);
    }
}

TEST(DefaultInstaller, TakesTheGraphItIsGiven) {
    // The base already holds a node type and a node, so the install must add to it rather than
    // replace it.
    const ZGraph base = ZGraph().add(NT("Existing")).add(N("n"), NT("Existing"));
    const ZGraph installed = entry<Plain>().install(base);
    EXPECT_EQ(nodeTypeIds(installed), (std::vector<std::string>{"Existing", "Claim", "Reason", "Source"}));
    EXPECT_TRUE(installed.typedGraph().has(N("n")));
    // `base` still has only "Existing": the install returned a new graph and left its input
    // unchanged.
    EXPECT_EQ(nodeTypeIds(base), (std::vector<std::string>{"Existing"}));
}

TEST(DefaultInstaller, ASecondInstallFailsOnTheFirstNodeType) {
    const NotationEntry plain = entry<Plain>();
    const ZGraph once = plain.install(ZGraph());
    // "Claim" comes first in the table, so the error names it.
    expectInstallFails(plain, once, ZError::nodeTypeAlreadyExists(NT("Claim")));
}

TEST(DefaultInstaller, AnIdUsedByAnotherElementCollides) {
    const NotationEntry plain = entry<Plain>();
    const ZGraph typed = ZGraph().add(NT("T"));
    // A node, an edge, an edge type and a group each hold an id a type of the notation needs.
    expectInstallFails(plain, typed.add(N("Reason"), NT("T")), ZError::idCollision("Reason"));
    // The edge is named "Source", which is also a node type of Plain.
    const ZGraph withEdge = typed.add(edgeType("t_t", "T", "T"))
                                .add(N("a"), NT("T"))
                                .add(N("b"), NT("T"))
                                .add(edge("Source", "a", "b"), edgeType("t_t", "T", "T"));
    expectInstallFails(plain, withEdge, ZError::idCollision("Source"));
    expectInstallFails(plain, typed.add(edgeType("Claim", "T", "T")), ZError::idCollision("Claim"));
    // A group with an edge type's id collides as well.
    expectInstallFails(plain, typed.add(G("cites")), ZError::idCollision("cites"));
    expectInstallFails(plain, typed.add(N("supported_by"), NT("T")), ZError::idCollision("supported_by"));
}

TEST(DefaultInstaller, AnEdgeTypeEndingNowhereFails) {
    expectInstallFails(entry<Dangling>(), ZGraph(), ZError::nodeTypeNotFound(NT("Missing")));
    // An end the graph already has is enough.
    const ZGraph withEnd = ZGraph().add(NT("Missing"));
    // Once "Missing" exists in the graph, the same edge type installs.
    EXPECT_EQ(edgeTypeIds(entry<Dangling>().install(withEnd)), (std::vector<std::string>{"points_at"}));
}

// ---- Extensions ----

TEST(NotationExtension, DefaultsAddTheTablesWithoutGraphValues) {
    const ZGraph base = entry<Plain>().install(ZGraph());
    const ZGraph extended = addExtension<Notes>(base);
    EXPECT_EQ(nodeTypeIds(extended), (std::vector<std::string>{"Claim", "Reason", "Source", "Note", "Warning"}));
    EXPECT_EQ(edgeTypeIds(extended), (std::vector<std::string>{"supported_by", "cites", "annotates", "warns"}));
    // Graph attributes are unchanged, because an extension's defaults write no diagram logic.
    EXPECT_EQ(extended.getGraphAttributes(), base.getGraphAttributes());
    // `addExtension` equals running the node step and then the edge step on the same base.
    EXPECT_EQ(ExtensionTraits<Notes>::addEdgeTypes(ExtensionTraits<Notes>::addNodeTypes(base)), extended);
}

TEST(NotationExtension, EdgeTypesBeforeNodeTypesFail) {
    const ZGraph base = entry<Plain>().install(ZGraph());
    // Edge types first fail, because "Note", the first end not yet in the graph, is missing.
    expectError([&] { (void)ExtensionTraits<Notes>::addEdgeTypes(base); }, ZError::nodeTypeNotFound(NT("Note")));
    const ExtensionEntry notes = extensionEntry<Notes>("Notes");
    expectError([&] { (void)notes.addEdgeTypes(base); }, ZError::nodeTypeNotFound(NT("Note")));
    const ZGraph withNodes = notes.addNodeTypes(base);
    // Running the node step twice fails on its first type, "Note".
    expectError([&] { (void)notes.addNodeTypes(withNodes); }, ZError::nodeTypeAlreadyExists(NT("Note")));
    // The two steps run by hand in order give the same graph as `addExtension`.
    EXPECT_EQ(notes.addEdgeTypes(withNodes), addExtension<Notes>(base));
}

TEST(NotationExtension, EntriesPassResultsAndFailuresThrough) {
    const ExtensionEntry own = extensionEntry<OwnInstallers>("Own");
    EXPECT_EQ(own.id, "Own");
    const ZGraph marked = own.addNodeTypes(ZGraph());
    // The entry passes on the own installer's result unchanged.
    EXPECT_EQ(marked, OwnInstallers::addNodeTypes(ZGraph()));
    EXPECT_EQ(marked.getGraphAttribute(Attributes::Group::label()), "own nodes");
    // Failures pass through the entry and `addExtension` as the very error that was thrown.
    expectError([&] { (void)own.addEdgeTypes(marked); }, edgeFailure());
    expectError([&] { (void)addExtension<OwnInstallers>(ZGraph()); }, edgeFailure());
}
