/*
 * Declares the Timeline notation's identifiers, documentation texts, colours and installer. Each
 * type accessor builds its value once in a function-local static and returns it by reference, and
 * the edge types take their endpoints from those node-type accessors. addNotation gathers the
 * types, the looks and the edge and graph attributes into one NotationTables, built on first call.
 * It hands that table to the shared install for every graph it is given.
 */
#include "notations/timeline/timeline.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"
#include "style/node_style.hpp"
#include "style/node_style_layout.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& Timeline::NodeTypes::timePoint() {
    // Function-local static: built on first call and kept until program exit, so the returned
    // reference never dangles.
    static const NodeTypeId type("TimePoint");
    return type;
}
const NodeTypeId& Timeline::NodeTypes::event() {
    static const NodeTypeId type("Event");
    return type;
}

// Lists the types in the same order that addNotation installs them.
const std::vector<NodeTypeId>& Timeline::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{timePoint(), event()};
    return types;
}

const std::vector<NodeTypeDefinition>& Timeline::NodeTypes::allDefinitions() {
    // Each entry pairs a type with its description, built once like the types themselves.
    static const std::vector<NodeTypeDefinition> definitions{
        {timePoint(),
         "A marker on the time axis labelling a point in time (e.g., '1805', 'Q3 2025'). Defines the temporal "
         "structure of the diagram."},
        {event(),
         "A generic event placed at a point in time. Extend with znotation for domain-specific event types."},
    };
    return definitions;
}

namespace {

using T = Timeline::NodeTypes;

} // namespace

const EdgeType& Timeline::EdgeTypes::sequence() {
    // Both ends are TimePoints, so sequence edges only build the axis and never touch events.
    static const EdgeType type(EdgeTypeId("sequence"), T::timePoint(), T::timePoint());
    return type;
}
// Runs only from Event to Event, leaving TimePoints out of causal links.
const EdgeType& Timeline::EdgeTypes::influence() {
    static const EdgeType type(EdgeTypeId("influence"), T::event(), T::event());
    return type;
}

const std::vector<EdgeType>& Timeline::EdgeTypes::all() {
    static const std::vector<EdgeType> types{sequence(), influence()};
    return types;
}

// Unlike the node-type definitions, this list is rebuilt by value on every call, so callers
// receive their own copy.
std::vector<EdgeTypeDefinition> Timeline::EdgeTypes::allDefinitions() {
    return {
        {sequence(),
         "Links TimePoints in chronological order, creating the time axis. Rendered as a thin gray arrow."},
        {influence(),
         "Shows a causal or dependency link between events. Dashed line that does not distort the layout "
         "alignment."},
    };
}

// ---- Identity and documentation ----

NotationId Timeline::id() {
    // A fresh NotationId is built on each call, always from the same text.
    return NotationId("Timeline");
}

// Each documentation text is a plain string returned by value; nothing in the installer reads
// them.
std::string Timeline::description() {
    return "Visualises events across parallel tracks aligned to a shared time axis, with optional influence "
           "connections between events.";
}

std::string Timeline::purpose() {
    return "Timeline diagrams visualise how events across different domains or parallel tracks relate to each "
           "other chronologically and causally. Unlike a list of dates, a Timeline lets you place parallel "
           "tracks side by side \u2014 countries, teams, systems \u2014 so you can see at a glance what "
           "happened simultaneously and what influenced what. The alignGroup attribute is the key mechanism: "
           "nodes sharing the same alignGroup value are placed at the same position, regardless of which "
           "track they belong to.";
}

// Each entry is one scenario sentence, in the order it is shown.
std::vector<std::string> Timeline::whenToUse() {
    return {
        "Historical analysis across multiple countries, regions, or actors to show parallel developments.",
        "Project management with parallel workstreams: surfacing dependencies and milestones that coincide.",
        "Product roadmaps across multiple feature tracks or teams.",
        "Incident timelines showing events across different systems to reconstruct a sequence of failures.",
        "Any narrative where 'what happened at the same time' is as important as 'what happened next'.",
    };
}

// Free text for readers only; no code branches on it.
std::string Timeline::history() {
    return "Drawing history along a scaled line of time goes back to Joseph Priestley's A Chart of Biography "
           "(1765), which set the lives of some two thousand people as bars against a common time axis and is "
           "often named the first modern timeline. Parallel tracks became an everyday tool in the twentieth "
           "century, through the bar charts Henry Gantt devised for planning work in the 1910s and through "
           "historical atlases that set the events of several countries side by side. This notation extends "
           "the idea with the alignGroup attribute, so that any kind of node, not only a time point, can be "
           "pinned to a shared position in time.";
}

// One reference, given as a title and an address.
std::vector<NotationReference> Timeline::references() {
    return {
        {.title = "Timeline (Wikipedia)", .url = "https://en.wikipedia.org/wiki/Timeline"},
    };
}

// ---- Colours ----

const SemanticColor& Timeline::evFill() {
    // A SemanticColor pairs a key with a default hex value; the three event colours share the
    // "timeline.event." prefix.
    static const SemanticColor color("timeline.event.fill", "#e4eef8");
    return color;
}
const SemanticColor& Timeline::evBorder() {
    static const SemanticColor color("timeline.event.border", "#3868a8");
    return color;
}
const SemanticColor& Timeline::evText() {
    static const SemanticColor color("timeline.event.text", "#183058");
    return color;
}
// Parsed once; if the hex string ever failed to parse, value_or would give mid grey with full
// alpha instead.
const ZColor& Timeline::influenceEdgeColor() {
    static const ZColor color = ZColor::fromHexString("#606058").value_or(ZColor(0.5, 0.5, 0.5, 1));
    return color;
}

// ---- Installing ----

namespace {

// A bare label in the shared ink colour, with room below it for the events of its time.
std::vector<Attribute> timePointLook() {
    // Insets of 5 on top, 4 at the sides and 40 below surround text drawn in the shared ink2
    // colour.
    const NodeStyleLayout label = NodeStyleLayout::padded(
        ZEdgeInsets{.top = 5, .left = 4, .bottom = 40, .right = 4}, NodeStyleLayout::nodeText(SemanticColor::ink2()));
    // The preset-layout style comes first, ahead of the layout it uses; install writes these in
    // list order.
    return {
        Attributes::Node::nodeStyle().attribute(NodeStyle::presetLayout),
        Attributes::Node::style().attribute(label),
        Attributes::Node::fontname().attribute(FontFamily::dmSans),
        Attributes::Node::fontsize().attribute(12),
    };
}

} // namespace

// Both types, all five influence values and both graph attributes are fixed, so a second call on a
// graph that already holds them fails at the first node type, TimePoint.
ZGraph Timeline::addNotation(ZGraph addTo) {
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // Points into the static influence EdgeType, so the reference stays valid after the lambda
        // returns.
        const EdgeTypeId& influence = EdgeTypes::influence().id;
        NotationTables tables;
        // TimePoint is listed first, so it is added before Event; the Event card takes the
        // black-circle icon and the type's own id text.
        tables.nodeTypes = {
            {T::timePoint(), timePointLook()},
            // U+25CF BLACK CIRCLE.
            {T::event(), accentStripCard(evFill(), evBorder(), evText(), "\u25CF", T::event().id)},
        };
        // Copies both edge types; sequence gets no edge-type attributes below and so keeps
        // whatever the graph gives edges by default.
        tables.edgeTypes = EdgeTypes::all();
        // Dashed grey, and no pull on the ranks, so influences cross tracks without bending the axis.
        tables.edgeTypeAttributes = {
            {influence, Attributes::Edge::style().attribute(Attributes::Edge::StyleType::dashed)},
            {influence, Attributes::Edge::color().attribute(influenceEdgeColor())},
            {influence, Attributes::Edge::constraint().asDefinition().attributeFromString("false")},
            {influence, Attributes::Edge::dir().asDefinition().attributeFromString("forward")},
            {influence, Attributes::Edge::arrowHead().asDefinition().attributeFromString("normal")},
        };
        // Axis runs left to right, and the diagram carries no logic rules.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic),
        };
        return tables;
    }();
    // The shared static table is only read here, so every call installs an identical set.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
