/*
 * Defines the C4 notation: its texts, its colours, three boundary group types, ten element node
 * types and an edge-type set generated from an adjacency table. It also provides the installer and
 * three quality checks. Colour and id accessors are stamped out by two local macros, each wrapping
 * a function-local static. `addNotation` builds the element tables and boundaries once, installs
 * the elements through the shared installer, then adds each boundary group type and sets its group
 * style. The checks share `warnEach`, which turns every flagged node into a warning that carries
 * the node's label. `isInsideBoundary` answers the boundary questions by walking up the group
 * hierarchy.
 */
#include "notations/c4/c4.hpp"

#include "foundation/diagram_logic.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/shared/notation_installer.hpp"
#include "style/group_style.hpp"
#include "style/node_style.hpp"
#include "style/node_style_layout.hpp"

#include <set>
#include <unordered_set>
#include <utility>

namespace zgraph::Notations {

// ---- Texts ----

NotationId C4::id() {
    return NotationId("C4");
}

std::string C4::description() {
    return "Simon Brown's C4 model: software-architecture diagrams of people, software systems, containers and "
           "components inside nested boundaries, across four levels of zoom.";
}

std::string C4::purpose() {
    return "The C4 model describes a software system's architecture as a hierarchy of four diagrams \u2014 System "
           "Context, Container, Component and Code \u2014 so each audience sees the right level of detail. Elements "
           "are people, software systems, containers (apps/datastores) and components; relationships show how they "
           "collaborate; boundaries group the elements that belong to a system or container.";
}

std::vector<std::string> C4::whenToUse() {
    return {
        "Explaining a system's place in its environment (people and neighbouring systems).",
        "Showing the containers (apps, services, datastores) that make up a system.",
        "Zooming into a container to show its components and their responsibilities.",
        "Onboarding: a map that stays legible from boardroom to code.",
    };
}

std::string C4::history() {
    return "Simon Brown devised the C4 model in the 2010s as a lightweight way to describe software architecture "
           "in four simple levels, independent of any particular diagram notation. It stands in the tradition of "
           "architecture view models such as Philippe Kruchten's 4+1 view model.";
}

// Positional aggregate initialization, so each pair must be given as title first, then link.
std::vector<NotationReference> C4::references() {
    return {
        {"The C4 model for visualising software architecture", "https://c4model.com/"},
        {"C4 model (Simon Brown) \u2014 Wikipedia", "https://en.wikipedia.org/wiki/C4_model"},
    };
}

// ---- Colours ----

#define ZG_C4_COLOR(name, ...)                                                                                      \
    const SemanticColor& C4::name() {                                                                               \
        static const SemanticColor color(__VA_ARGS__);                                                              \
        return color;                                                                                               \
    }
// Each expansion defines an accessor returning a function-local static. The variadic arguments go
// straight to the `SemanticColor` constructor, so most entries pass a key and one value while the
// two boundary colours pass two values. `#undef` keeps the macro name from leaking past these
// lines.
ZG_C4_COLOR(personFill, "c4.person.fill", "#08427b")
ZG_C4_COLOR(systemFill, "c4.system.fill", "#1168bd")
ZG_C4_COLOR(containerFill, "c4.container.fill", "#438dd5")
ZG_C4_COLOR(componentFill, "c4.component.fill", "#85bbf0")
ZG_C4_COLOR(codeFill, "c4.code.fill", "#cfd8e6")
ZG_C4_COLOR(externalFill, "c4.external.fill", "#999999")
ZG_C4_COLOR(onDark, "c4.text.onDark", "#ffffff")
ZG_C4_COLOR(onLight, "c4.text.onLight", "#111111")
ZG_C4_COLOR(boundaryBorder, "c4.boundary.border", "#7a7a7a", "#8f8f8f")
ZG_C4_COLOR(boundaryFill, "c4.boundary.fill", "#00000000", "#00000000")
#undef ZG_C4_COLOR

// ---- Types ----

#define ZG_C4_ID(type, name, text)                                                                                  \
    const type& C4::name() {                                                                                        \
        static const type id(text);                                                                                 \
        return id;                                                                                                  \
    }
ZG_C4_ID(GroupTypeId, enterpriseBoundary, "EnterpriseBoundary")
ZG_C4_ID(GroupTypeId, systemBoundary, "SystemBoundary")
ZG_C4_ID(GroupTypeId, containerBoundary, "ContainerBoundary")
ZG_C4_ID(NodeTypeId, NodeTypes::person, "Person")
ZG_C4_ID(NodeTypeId, NodeTypes::softwareSystem, "SoftwareSystem")
ZG_C4_ID(NodeTypeId, NodeTypes::container, "Container")
ZG_C4_ID(NodeTypeId, NodeTypes::component, "Component")
ZG_C4_ID(NodeTypeId, NodeTypes::codeElement, "CodeElement")
ZG_C4_ID(NodeTypeId, NodeTypes::database, "Database")
ZG_C4_ID(NodeTypeId, NodeTypes::externalPerson, "ExternalPerson")
ZG_C4_ID(NodeTypeId, NodeTypes::externalSoftwareSystem, "ExternalSoftwareSystem")
ZG_C4_ID(NodeTypeId, NodeTypes::externalContainer, "ExternalContainer")
ZG_C4_ID(NodeTypeId, NodeTypes::externalComponent, "ExternalComponent")
#undef ZG_C4_ID

const std::vector<GroupTypeId>& C4::GroupTypes::all() {
    // The order is system, container, enterprise, which differs from the order of the accessors
    // above. The definitions and `addNotation`'s boundaries use this same order.
    static const std::vector<GroupTypeId> types{systemBoundary(), containerBoundary(), enterpriseBoundary()};
    return types;
}

const std::vector<GroupTypeDefinition>& C4::GroupTypes::allDefinitions() {
    // Built once and returned by reference, pairing each boundary type with its text in the same
    // order as `all()`.
    static const std::vector<GroupTypeDefinition> definitions{
        {systemBoundary(), "A software system's own boundary. Unfold it to zoom from Context to Container; folded it "
                           "draws as the Software System card."},
        {containerBoundary(), "A container's boundary. Unfold it to zoom from Container to Component; folded it draws "
                              "as the Container card."},
        {enterpriseBoundary(), "The organisation's own edge. External people and systems belong outside it."},
    };
    return definitions;
}

namespace {

using T = C4::NodeTypes;

} // namespace

const std::vector<NodeTypeId>& C4::NodeTypes::all() {
    // All ten element node types, each external variant listed after the internal ones.
    static const std::vector<NodeTypeId> types{person(),         softwareSystem(), container(),
                                               component(),      codeElement(),    database(),
                                               externalPerson(), externalSoftwareSystem(), externalContainer(),
                                               externalComponent()};
    return types;
}

const EdgeType& C4::EdgeTypes::uses() {
    // Source Person, target SoftwareSystem, under the short id "uses". `all()` puts this type
    // first and makes sure no generated type repeats its pair of ends.
    static const EdgeType type(EdgeTypeId("uses"), T::person(), T::softwareSystem());
    return type;
}

const EdgeType& C4::EdgeTypes::sendsDataTo() {
    // Container to Container under the short id "sends_data_to", the second type `all()` lists
    // before the generated ones.
    static const EdgeType type(EdgeTypeId("sends_data_to"), T::container(), T::container());
    return type;
}

// Not static: the list is rebuilt and returned by value on every call. `addNotation` calls it
// once, while building its static tables.
std::vector<EdgeType> C4::EdgeTypes::all() {
    using List = std::vector<NodeTypeId>;
    const List people{T::person(), T::externalPerson()};
    const List systems{T::softwareSystem(), T::externalSoftwareSystem()};
    const List containers{T::container(), T::externalContainer(), T::database()};
    const List components{T::component(), T::externalComponent()};
    const List code{T::codeElement()};
    // Concatenates the given lists in argument order, so the target lists keep the order written
    // in each row of the adjacency table.
    auto joined = [](std::initializer_list<const List*> lists) {
        List out;
        for (const List* list : lists)
            out.insert(out.end(), list->begin(), list->end());
        return out;
    };
    // Which element types may relate to which: sources, then targets.
    const std::vector<std::pair<List, List>> adjacency{
        {people, joined({&people, &systems, &containers})},
        {systems, joined({&systems, &people, &containers})},
        {containers, joined({&containers, &systems, &people, &components})},
        {components, joined({&components, &containers, &systems})},
        {code, joined({&code, &components})},
    };

    // Seeding `served` with the two named types' ends makes the loop skip those pairs.
    // Person→SoftwareSystem and Container→Container therefore exist only under their short ids,
    // and the result holds 2 + 70 = 72 edge types.
    std::vector<EdgeType> types{uses(), sendsDataTo()};
    // For example, Person to Database gives the key "Person->Database". It serves only to detect
    // repeated pairs and is never stored as an id.
    auto key = [](const NodeTypeId& from, const NodeTypeId& to) { return from.id + "->" + to.id; };
    std::set<std::string> served{key(uses().from, uses().to), key(sendsDataTo().from, sendsDataTo().to)};
    for (const auto& [sources, targets] : adjacency)
        for (const NodeTypeId& source : sources)
            for (const NodeTypeId& target : targets)
                if (served.insert(key(source, target)).second)
                    types.emplace_back(EdgeTypeId("c4rel__" + source.id + "__" + target.id), source, target);
    return types;
}

// ---- Installer ----

namespace {

// The element card: the stereotype line above the node's own text.
NodeStyleLayout card(std::string_view stereotype, const SemanticColor& fill, const SemanticColor& text,
                     NodeShape shape = NodeShape::box) {
    // Forwards to `NodeStyleLayout::c4Element`, with a plain box as the default shape unless the
    // caller passes another one.
    return NodeStyleLayout::c4Element(stereotype, fill, text, shape);
}

NodeTypeLook look(const NodeTypeId& type, const NodeStyleLayout& layout) {
    namespace N = Attributes::Node;
    // Every element type gets the same four attributes: the preset-layout node style, the card as
    // its style, and a fixed font family and size.
    return {type,
            {N::nodeStyle().attribute(NodeStyle::presetLayout), N::style().attribute(layout),
             N::fontname().attribute(FontFamily::dmSans), N::fontsize().attribute(13.0)}};
}

// A boundary's group type and the style that draws it.
struct Boundary {
    GroupTypeId id;
    Attribute style;
};

Boundary boundary(const GroupTypeId& id, const NodeStyleLayout& folded) {
    // The folded layout is how the group draws while folded. The chrome adds the boundary's own
    // border and fill colours.
    const GroupStyle style{folded, BoundaryChrome{8, "8,4", C4::boundaryBorder(), C4::boundaryFill()}};
    return {id, Attributes::Group::groupStyle().attribute(style)};
}

// What C4 installs: the element types and their cards through the shared installer, then the
// boundaries.
struct C4Tables {
    // Handed to the shared installer as a whole.
    NotationTables elements;
    // Installed after the elements, one group type at a time, in this order.
    std::vector<Boundary> boundaries;
};

} // namespace

ZGraph C4::addNotation(ZGraph addTo) {
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const C4Tables c4 = [] {
        // These two cards are reused both for the element types and for the folded system and
        // container boundaries. A folded boundary therefore draws exactly like its element card.
        const NodeStyleLayout systemCard = card("Software System", systemFill(), onDark());
        const NodeStyleLayout containerCard = card("Container", containerFill(), onDark());
        // The designated initializers follow the declaration order of `NotationTables`: nodeTypes,
        // edgeTypes, edgeTypeAttributes, graphAttributes.
        return C4Tables{
            .elements =
                {
                    .nodeTypes =
                        {
                            look(T::person(), card("Person", personFill(), onDark(), NodeShape::person)),
                            look(T::softwareSystem(), systemCard),
                            look(T::container(), containerCard),
                            look(T::component(), card("Component", componentFill(), onLight())),
                            look(T::codeElement(), card("Code", codeFill(), onLight())),
                            look(T::database(),
                                 card("Container: Database", containerFill(), onDark(), NodeShape::cylinder)),
                            look(T::externalPerson(), card("Person", externalFill(), onDark(), NodeShape::person)),
                            look(T::externalSoftwareSystem(), card("Software System", externalFill(), onDark())),
                            look(T::externalContainer(), card("Container", externalFill(), onDark())),
                            look(T::externalComponent(), card("Component", externalFill(), onDark())),
                        },
                    .edgeTypes = EdgeTypes::all(),
                    .edgeTypeAttributes = {},
                    .graphAttributes = {Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)},
                },
            .boundaries =
                {
                    boundary(systemBoundary(), systemCard),
                    boundary(containerBoundary(), containerCard),
                    boundary(enterpriseBoundary(), card("Enterprise", externalFill(), onDark())),
                },
        };
    }();
    // Elements are installed first. The group types are added only after `install` has returned
    // its graph.
    ZGraph graph = install(std::move(addTo), c4.elements);
    for (const Boundary& boundary : c4.boundaries) {
        // Each boundary's group type is added before its style is set on that same id.
        graph = std::move(graph).add(boundary.id);
        graph = std::move(graph).set(boundary.id, boundary.style);
    }
    return graph;
}

// ---- Checks ----

bool C4::isInsideBoundary(const NodeId& node, const GroupTypeId& type, const ZGraph& graph) {
    // The walk goes from the node's innermost group outwards and stops at the first group whose
    // groupType attribute equals `type.id`. A node in no group yields false.
    const AttributeId& groupType = Attributes::Group::groupType().id;
    // The graph keeps groups a forest, so the walk up ends.
    for (std::optional<Group> group = graph.groupStructure().group(node); group; group = graph.parentGroup(*group)) {
        // A group without a groupType attribute reads as empty and is passed over, so the walk
        // continues to its parent.
        const std::optional<std::string> own = graph.ads().getAttribute(group->id.id, groupType);
        if (own && *own == type.id)
            return true;
    }
    return false;
}

// Falls back to the node id both when the label is empty and when reading it throws `ZError`. A
// node "n3" with an empty label thus reads as "n3".
std::string C4::label(const NodeId& node, const ZGraph& graph) {
    try {
        std::string text = get(graph, node, Attributes::Node::label());
        return text.empty() ? node.id : text;
    } catch (const ZError&) {
        return node.id;
    }
}

namespace {

std::vector<MessageWithSeverity> warnEach(const ZGraph& graph, const std::function<bool(const NodeId&)>& flagged,
                                          std::string_view before, std::string_view after) {
    // One warning per flagged node, in the order of `graph.nodes()`. Each reads before + quoted
    // label + after and is aimed at that node.
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : graph.nodes())
        if (flagged(node))
            findings.emplace_back(std::string(before) + "\"" + C4::label(node, graph) + "\"" + std::string(after),
                                  Severity::warning, QualityTarget::node(node.id));
    return findings;
}

bool hasTypeIn(const ZGraph& graph, const NodeId& node, std::initializer_list<const NodeTypeId*> types) {
    // A node whose type cannot be looked up, which `nodeType` signals by throwing `ZError`, counts
    // as matching none of the given types.
    NodeTypeId type;
    try {
        type = graph.nodeType(node);
    } catch (const ZError&) {
        return false;
    }
    for (const NodeTypeId* candidate : types)
        if (type == *candidate)
            return true;
    return false;
}

} // namespace

std::vector<MessageWithSeverity> C4::externalInsideEnterprise(const ZGraph& graph) {
    // Flags the four external types when any enclosing group, at any depth, has the Enterprise
    // boundary type.
    return warnEach(
        graph,
        [&](const NodeId& node) {
            return hasTypeIn(graph, node,
                             {&T::externalPerson(), &T::externalSoftwareSystem(), &T::externalContainer(),
                              &T::externalComponent()}) &&
                   isInsideBoundary(node, enterpriseBoundary(), graph);
        },
        "External element ", " is inside the Enterprise boundary \u2014 external elements belong outside it");
}

std::vector<MessageWithSeverity> C4::containerOutsideSystem(const ZGraph& graph) {
    return warnEach(
        graph,
        [&](const NodeId& node) {
            // Only Container and Database are checked, so an ExternalContainer outside a system
            // boundary is never flagged. A System boundary at any enclosing depth satisfies the
            // check.
            return hasTypeIn(graph, node, {&T::container(), &T::database()}) &&
                   !isInsideBoundary(node, systemBoundary(), graph);
        },
        "Container ", " is not inside any System boundary \u2014 a container should live in a system");
}

std::vector<MessageWithSeverity> C4::orphanElement(const ZGraph& graph) {
    // The ends of all edges, collected once rather than scanning every edge for every node.
    std::unordered_set<NodeId> related;
    // A self-loop puts its node into the set, so that node counts as related.
    for (const Edge& edge : graph.edges()) {
        related.insert(edge.from);
        related.insert(edge.to);
    }
    return warnEach(
        graph, [&](const NodeId& node) { return !related.contains(node); }, "Element ",
        " has no relationships \u2014 every element should collaborate with at least one other");
}

std::vector<QualityCheck> C4::qualityChecks() {
    // The checks run in this order, so their warnings appear in this order.
    return {externalInsideEnterprise, containerOutsideSystem, orphanElement};
}

} // namespace zgraph::Notations
