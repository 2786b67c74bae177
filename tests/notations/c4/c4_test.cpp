// C4: its generated edge types, what its installer writes, its registry row and its three checks.
#include "notations/c4/c4.hpp"

#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/registry/notation_registry.hpp"
#include "style/group_style.hpp"
#include "support/expect_error.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using Notations::C4;
using zgraph::test_support::expectError;

namespace {

// The full style text the SoftwareSystem node type must carry, compared byte for byte. The same
// text reappears inside the SystemBoundary group style, after a prefix giving its length as
// counted by text::characterCount.
const char* const systemCard =
    "bg{a{box|#1168bdff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#1168bdff}|pad{6.0,12.0,8.0,12.0|v{4.0|tlbl{"
    "\u00abSoftware System\u00bb|DM Sans;11.0|#ffffffff},txt{#ffffffff}}}}}}";

// Reads the style stored on the node type itself through the definition form of the style
// attribute, so no node has to exist.
std::string styleOf(const ZGraph& graph, const char* type) {
    return graph.get(NodeTypeId(type), Attributes::Node::style().asDefinition());
}

} // namespace

// The edge list is two fixed types, "uses" and "sends_data_to", followed by seventy generated
// ones, for 72 in all. The generated list below has 6 pairs from Person, 7 each from
// ExternalPerson, SoftwareSystem and ExternalSoftwareSystem, 8 from Container, 9 each from
// ExternalContainer and Database, 7 each from Component and ExternalComponent, and 3 from
// CodeElement.
TEST(C4, TheTenElementTypesAndTheSeventyTwoRelationshipTypes) {
    const auto& nodes = C4::NodeTypes::all();
    ASSERT_EQ(nodes.size(), 10u);
    EXPECT_EQ(nodes.front().id, "Person");
    EXPECT_EQ(nodes.back().id, "ExternalComponent");

    const std::vector<EdgeType> edges = C4::EdgeTypes::all();
    ASSERT_EQ(edges.size(), 72u);
    EXPECT_EQ(edges[0].id.id, "uses");
    EXPECT_EQ(edges[1].id.id, "sends_data_to");
    // The generated ids, in generation order.
    const std::vector<std::string> generated{
        "c4rel__Person__Person",
        "c4rel__Person__ExternalPerson",
        "c4rel__Person__ExternalSoftwareSystem",
        "c4rel__Person__Container",
        "c4rel__Person__ExternalContainer",
        "c4rel__Person__Database",
        "c4rel__ExternalPerson__Person",
        "c4rel__ExternalPerson__ExternalPerson",
        "c4rel__ExternalPerson__SoftwareSystem",
        "c4rel__ExternalPerson__ExternalSoftwareSystem",
        "c4rel__ExternalPerson__Container",
        "c4rel__ExternalPerson__ExternalContainer",
        "c4rel__ExternalPerson__Database",
        "c4rel__SoftwareSystem__SoftwareSystem",
        "c4rel__SoftwareSystem__ExternalSoftwareSystem",
        "c4rel__SoftwareSystem__Person",
        "c4rel__SoftwareSystem__ExternalPerson",
        "c4rel__SoftwareSystem__Container",
        "c4rel__SoftwareSystem__ExternalContainer",
        "c4rel__SoftwareSystem__Database",
        "c4rel__ExternalSoftwareSystem__SoftwareSystem",
        "c4rel__ExternalSoftwareSystem__ExternalSoftwareSystem",
        "c4rel__ExternalSoftwareSystem__Person",
        "c4rel__ExternalSoftwareSystem__ExternalPerson",
        "c4rel__ExternalSoftwareSystem__Container",
        "c4rel__ExternalSoftwareSystem__ExternalContainer",
        "c4rel__ExternalSoftwareSystem__Database",
        "c4rel__Container__ExternalContainer",
        "c4rel__Container__Database",
        "c4rel__Container__SoftwareSystem",
        "c4rel__Container__ExternalSoftwareSystem",
        "c4rel__Container__Person",
        "c4rel__Container__ExternalPerson",
        "c4rel__Container__Component",
        "c4rel__Container__ExternalComponent",
        "c4rel__ExternalContainer__Container",
        "c4rel__ExternalContainer__ExternalContainer",
        "c4rel__ExternalContainer__Database",
        "c4rel__ExternalContainer__SoftwareSystem",
        "c4rel__ExternalContainer__ExternalSoftwareSystem",
        "c4rel__ExternalContainer__Person",
        "c4rel__ExternalContainer__ExternalPerson",
        "c4rel__ExternalContainer__Component",
        "c4rel__ExternalContainer__ExternalComponent",
        "c4rel__Database__Container",
        "c4rel__Database__ExternalContainer",
        "c4rel__Database__Database",
        "c4rel__Database__SoftwareSystem",
        "c4rel__Database__ExternalSoftwareSystem",
        "c4rel__Database__Person",
        "c4rel__Database__ExternalPerson",
        "c4rel__Database__Component",
        "c4rel__Database__ExternalComponent",
        "c4rel__Component__Component",
        "c4rel__Component__ExternalComponent",
        "c4rel__Component__Container",
        "c4rel__Component__ExternalContainer",
        "c4rel__Component__Database",
        "c4rel__Component__SoftwareSystem",
        "c4rel__Component__ExternalSoftwareSystem",
        "c4rel__ExternalComponent__Component",
        "c4rel__ExternalComponent__ExternalComponent",
        "c4rel__ExternalComponent__Container",
        "c4rel__ExternalComponent__ExternalContainer",
        "c4rel__ExternalComponent__Database",
        "c4rel__ExternalComponent__SoftwareSystem",
        "c4rel__ExternalComponent__ExternalSoftwareSystem",
        "c4rel__CodeElement__CodeElement",
        "c4rel__CodeElement__Component",
        "c4rel__CodeElement__ExternalComponent",
    };
    // Offset by two so the generated ids line up after the two fixed types; the index is streamed
    // so a failure names the entry that moved.
    for (std::size_t i = 0; i < generated.size(); ++i)
        EXPECT_EQ(edges[i + 2].id.id, generated[i]) << i;
    // Sets collapse repeats, so the two size checks below fail if any id or any from->to pair
    // appears twice among the 72.
    std::set<std::string> ids, pairs;
    for (const EdgeType& type : edges) {
        ids.insert(type.id.id);
        pairs.insert(type.from.id + "->" + type.to.id);
        // Only generated ids carry the prefix, and each must spell its own ends; the two fixed
        // types are skipped because their ids do not.
        if (type.id.id.starts_with("c4rel__")) {
            EXPECT_EQ(type.id.id, "c4rel__" + type.from.id + "__" + type.to.id);
        }
    }
    EXPECT_EQ(ids.size(), 72u);
    EXPECT_EQ(pairs.size(), 72u) << "one type per ordered pair";
    // Pairs with no type at all, neither generated nor fixed; Person and Component, for instance,
    // are never linked directly.
    for (const char* pair : {"Person->Component", "Component->Person", "SoftwareSystem->Component",
                             "CodeElement->Container", "Container->CodeElement", "CodeElement->Person"})
        EXPECT_FALSE(pairs.contains(pair)) << pair;
    // Person->SoftwareSystem is not in the generated list, so with 72 distinct pairs it must be
    // the pair of one of the two fixed types.
    for (const char* pair : {"Container->Component", "Database->Database", "Person->SoftwareSystem"})
        EXPECT_TRUE(pairs.contains(pair)) << pair;
    // A second call must rebuild the same ids in the same order.
    const std::vector<EdgeType> again = C4::EdgeTypes::all();
    for (std::size_t i = 0; i < edges.size(); ++i)
        EXPECT_EQ(again[i].id, edges[i].id);
}

// The boundary fill has one value for both light and dark, while the border's dark value is pinned
// on its own.
TEST(C4, ColoursKeepTheirDeclaredBoundaryValues) {
    EXPECT_EQ(C4::boundaryBorder().darkHex(), "#8f8f8f");
    EXPECT_EQ(C4::boundaryFill().lightHex(), "#00000000");
    EXPECT_EQ(C4::boundaryFill().darkHex(), "#00000000");
    EXPECT_EQ(C4::personFill().id(), "c4.person.fill");
    EXPECT_EQ(C4::onLight().lightHex(), "#111111");
}

// An install into an empty graph adds the ten node types in declaration order, all 72 edge types
// and the three boundary group types in the order listed.
TEST(C4, InstallsElementCardsEdgeTypesAndBoundaries) {
    const ZGraph graph = C4::addNotation(ZGraph());
    EXPECT_EQ(graph.nodeTypes(), C4::NodeTypes::all());
    EXPECT_EQ(graph.edgeTypes().size(), 72u);
    EXPECT_EQ(graph.groupTypeNames(), (std::vector<std::string>{"SystemBoundary", "ContainerBoundary", "EnterpriseBoundary"}));
    // Exactly two graph attributes: diagramLogic as "None", and graph.groupTypes, whose value is
    // read back from the graph itself, so only its presence and the absence of any other key are
    // checked.
    EXPECT_EQ(graph.getGraphAttributes(), (ValueTable{{AttributeId("graph.diagramLogic"), "None"},
                                                      {AttributeId("graph.groupTypes"),
                                                       graph.getGraphAttributes().at(AttributeId("graph.groupTypes"))}}));
    // Each element type gets exactly four node attributes; three of them are compared here by
    // value.
    for (const NodeTypeId& type : C4::NodeTypes::all()) {
        const ValueTable table = graph.ads().getAllAttributes(type.id, AttributeTarget::node);
        EXPECT_EQ(table.size(), 4u) << type.id;
        EXPECT_EQ(table.at(AttributeId("node.nodeStyle")), "presetLayout");
        EXPECT_EQ(table.at(AttributeId("node.fontname")), "DM Sans");
        EXPECT_EQ(table.at(AttributeId("node.fontsize")), "13.0");
    }
    // SoftwareSystem is compared whole; the other cards are checked only for the shape and colour
    // fragments that set them apart.
    EXPECT_EQ(styleOf(graph, "SoftwareSystem"), systemCard);
    EXPECT_EQ(text::characterCount(systemCard), 162u);
    EXPECT_NE(styleOf(graph, "Person").find("a{person|#08427bff}"), std::string::npos);
    EXPECT_NE(styleOf(graph, "Database").find("a{cylinder|#438dd5ff}"), std::string::npos);
    EXPECT_NE(styleOf(graph, "ExternalComponent").find("#999999ff"), std::string::npos);
    EXPECT_NE(styleOf(graph, "ExternalComponent").find("txt{#ffffffff}"), std::string::npos);
    EXPECT_NE(styleOf(graph, "Component").find("txt{#111111ff}"), std::string::npos);

    // A missing group style becomes an empty string through value_or, so an absent attribute fails
    // the comparisons instead of throwing.
    auto groupStyle = [&](const char* type) {
        return graph.ads().getAttribute(type, Attributes::Group::groupStyle().id).value_or("");
    };
    // The SystemBoundary style is the folded card prefixed by its character count and a colon, 162
    // as checked above, then four more '|'-separated fields. A card whose length changes must
    // change this prefix too.
    EXPECT_EQ(groupStyle("SystemBoundary"), std::string("162:") + systemCard + "8.0|8,4|#7a7a7aff|#00000000");
    // Parsed rather than compared as text: the folded part of the ContainerBoundary style must
    // print exactly as the Container node card does.
    EXPECT_EQ(GroupStyle::fromString(groupStyle("ContainerBoundary")).folded.asString(), styleOf(graph, "Container"));
    EXPECT_NE(groupStyle("EnterpriseBoundary").find("\u00abEnterprise\u00bb"), std::string::npos);
    EXPECT_NE(groupStyle("EnterpriseBoundary").find("#999999ff"), std::string::npos);
    EXPECT_EQ(C4::addNotation(ZGraph()), graph) << "two installs give equal graphs";
}

// Each graph already holds an id the install needs. The install must throw the listed error, and
// the caller's graph must still equal its earlier copy. Installing twice reports Person, the first
// node type, as already existing.
TEST(C4, AnInstallOverTakenIdsFailsAndLeavesTheGraph) {
    const std::vector<std::pair<ZGraph, ZError>> cases = {
        {ZGraph().add(Group("SystemBoundary"), Group::root()), ZError::idCollision("SystemBoundary")},
        {ZGraph().add(NodeTypeId("T")).add(NodeId("Person"), NodeTypeId("T")), ZError::idCollision("Person")},
        {ZGraph().add(NodeTypeId("Person")), ZError::nodeTypeAlreadyExists("Person")},
        {C4::addNotation(ZGraph()), ZError::nodeTypeAlreadyExists("Person")},
    };
    for (const auto& [graph, error] : cases) {
        const ZGraph before = graph;
        // The init-capture names the structured binding explicitly so the lambda can use it; the
        // result is discarded because only the throw matters.
        expectError([&graph = graph] { (void)C4::addNotation(graph); }, error);
        EXPECT_EQ(graph, before);
    }
}

// The built-in C4 row: no diagram logic, three boundary definitions, the 72 edge definitions, node
// definitions whose descriptions are all empty, and three quality checks.
TEST(C4, TheRegistryRowCarriesTheBoundariesAndTheThreeChecks) {
    const auto* row = Notations::NotationRegistry::builtIn().find("C4");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->entry.diagramLogic, DiagramLogic::noLogic);
    ASSERT_EQ(row->entry.groupTypeDefinitions.size(), 3u);
    EXPECT_EQ(row->entry.groupTypeDefinitions[2].description,
              "The organisation's own edge. External people and systems belong outside it.");
    EXPECT_EQ(row->entry.edgeTypeDefinitions.size(), 72u);
    for (const auto& definition : row->entry.nodeTypeDefinitions)
        EXPECT_EQ(definition.description, "");
    EXPECT_EQ(row->qualityChecks.size(), 3u);
}

namespace {

// Root ⊃ enterprise (EnterpriseBoundary) ⊃ system (SystemBoundary) ⊃ box (ContainerBoundary);
// plain (no type) under the root.
ZGraph architecture() {
    ZGraph graph = C4::addNotation(ZGraph().defineStandardAttributes());
    graph = std::move(graph).add(Group("enterprise"), Group::root()).add(Group("system"), Group("enterprise"));
    graph = std::move(graph).add(Group("box"), Group("system")).add(Group("plain"), Group::root());
    // The three nested groups get their boundary types through the groupType attribute; "plain"
    // stays untyped, so elements in it are inside no boundary.
    for (const auto& [group, type] : {std::pair{"enterprise", "EnterpriseBoundary"}, {"system", "SystemBoundary"},
                                      {"box", "ContainerBoundary"}})
        graph = set(std::move(graph), std::optional<Group>(Group(group)), Attributes::Group::groupType(), GroupTypeId(type));
    // Adds a node of the given type into a group and sets a label only when one is passed. "loose"
    // gets an empty label and "db" none; the messages below show the empty label falling back to
    // the id and the unset one to "Change Me".
    auto add = [&](const char* id, const char* type, const char* group, std::optional<std::string> label) {
        graph = std::move(graph).add(NodeId(id), NodeTypeId(type), Group(group));
        if (label)
            graph = set(std::move(graph), NodeId(id), Attributes::Node::label(), *label);
    };
    add("inner", "ExternalSoftwareSystem", "system", "Mail");
    // The std::string temporary lives until the end of the full expression, so the c_str pointer
    // stays valid for the whole add call.
    add("outer", "ExternalSoftwareSystem", std::string(rootGroup).c_str(), "Bank");
    add("app", "Container", "box", "App");
    add("loose", "Container", "plain", "");
    add("db", "Database", std::string(rootGroup).c_str(), std::nullopt);
    add("ext", "ExternalContainer", "plain", "Partner");
    // The self-loop on app and the edge from inner to outer give those three nodes a relationship,
    // so the orphan check flags only loose, db and ext.
    graph = std::move(graph).add(Edge(EdgeId("loop"), NodeId("app"), NodeId("app")), *graph.get(EdgeTypeId("sends_data_to")));
    graph = std::move(graph).add(Edge(EdgeId("e1"), NodeId("inner"), NodeId("outer")),
                                 *graph.get(EdgeTypeId("c4rel__ExternalSoftwareSystem__ExternalSoftwareSystem")));
    return graph;
}

// Every finding must be a warning aimed at a node; each becomes "id: message" so a whole list
// compares in one assertion.
std::vector<std::string> texts(const std::vector<MessageWithSeverity>& findings) {
    std::vector<std::string> out;
    for (const MessageWithSeverity& finding : findings) {
        EXPECT_EQ(finding.severity, Severity::warning);
        out.push_back(finding.target.asNode()->id + ": " + finding.message);
    }
    return out;
}

} // namespace

// inner sits directly in system, which is nested in enterprise, and is flagged while outer at the
// root is not, so membership counts through nesting. app, inside box inside system, passes. A
// Database counts as a container here, while ext, an ExternalContainer, is not flagged.
TEST(C4, TheThreeChecks) {
    const ZGraph graph = architecture();
    EXPECT_EQ(texts(C4::externalInsideEnterprise(graph)),
              (std::vector<std::string>{"inner: External element \"Mail\" is inside the Enterprise boundary \u2014 "
                                        "external elements belong outside it"}));
    EXPECT_EQ(texts(C4::containerOutsideSystem(graph)),
              (std::vector<std::string>{
                  "loose: Container \"loose\" is not inside any System boundary \u2014 a container should live in a system",
                  "db: Container \"Change Me\" is not inside any System boundary \u2014 a container should live in a system"}));
    const std::string orphan = " has no relationships \u2014 every element should collaborate with at least one other";
    EXPECT_EQ(texts(C4::orphanElement(graph)), (std::vector<std::string>{"loose: Element \"loose\"" + orphan,
                                                                         "db: Element \"Change Me\"" + orphan,
                                                                         "ext: Element \"Partner\"" + orphan}));
    // A graph with the notation installed but no elements yields no orphan findings.
    EXPECT_TRUE(C4::orphanElement(C4::addNotation(ZGraph())).empty());
}
