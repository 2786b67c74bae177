/*
 * Supplies the Causal Loop Diagram notation's fixed parts and installs them on a graph. Each type
 * accessor returns a function-local static, so an id is built once and every caller shares the
 * same object; the `all()` lists are built from those accessors. `addNotation` first defines the
 * loop-style attribute module on the graph. It then passes `install` one table, built the first
 * time it runs, holding the stock card, the two edge types, each polarity's attribute values and
 * the graph-wide layout settings. In this file, `addPolarity` is what gives each edge type its
 * loop style.
 */
#include "notations/causal_loop_diagram/causal_loop_diagram.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/edge_style_type.hpp"
#include "notation/loop_style.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"
#include "style/node_style_layout.hpp"

#include <optional>

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& CausalLoopDiagram::NodeTypes::stock() {
    // This string is the node type's id in the graph, and both edge types below use it for both
    // ends, so renaming it changes all three.
    static const NodeTypeId type("Stock");
    return type;
}

// A reference to a static: the vector is built on the first call and shared afterwards, never
// rebuilt.
const std::vector<NodeTypeId>& CausalLoopDiagram::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{stock()};
    return types;
}

// One description per node type, in the same order as `all()`.
const std::vector<NodeTypeDefinition>& CausalLoopDiagram::NodeTypes::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {stock(),
         "A quantity or state in the system. Stock values change over time based on incoming causal links."},
    };
    return definitions;
}

// Both polarities join Stock to Stock, so `same` and `opposite` differ only in id and in the
// values `addPolarity` writes for them.
const EdgeType& CausalLoopDiagram::EdgeTypes::same() {
    static const EdgeType type(EdgeTypeId("same"), NodeTypes::stock(), NodeTypes::stock());
    return type;
}
const EdgeType& CausalLoopDiagram::EdgeTypes::opposite() {
    static const EdgeType type(EdgeTypeId("opposite"), NodeTypes::stock(), NodeTypes::stock());
    return type;
}

// The order is same, then opposite; the entries are copies of the two statics and so equal them by
// value.
const std::vector<EdgeType>& CausalLoopDiagram::EdgeTypes::all() {
    static const std::vector<EdgeType> types{same(), opposite()};
    return types;
}

std::vector<EdgeTypeDefinition> CausalLoopDiagram::EdgeTypes::allDefinitions() {
    // Em dashes; the minus sign is U+2212, not the hyphen.
    return {
        {same(),
         "Positive causal link \u2014 both stocks change in the same direction. If the source increases, the "
         "target increases too. Marked with '+'."},
        {opposite(),
         "Negative causal link \u2014 the stocks change in opposite directions. If the source increases, "
         "the target decreases. Marked with '\u2212'."},
    };
}

namespace {

// The values of one polarity, written in this order; `same` is drawn solid, so it writes no style.
struct Polarity {
    // Written as the loop-style attribute: reinforcing for `same`, balancing for `opposite`.
    LoopStyle loopStyle;
    std::optional<Attributes::Edge::StyleType> style;
    const char* headLabel;
    const char* menuTitle;
};

const Polarity samePolarity{LoopStyle::reinforcing, std::nullopt, "+", "+  more \u2192 more"};
// The mark is the minus sign U+2212, the same one the `opposite` definition text names, and the
// menu arrow is U+2192.
const Polarity oppositePolarity{LoopStyle::balancing, Attributes::Edge::StyleType::dashed, "\u2212",
                                "\u2212  more \u2192 less"};

// The link's length in the force-directed layout, and where its head label sits beside the arrow.
constexpr const char* linkLength = "2.5";
// Shared by both polarities, so `same` and `opposite` edges have the same geometry and differ only
// in loop style, dash, mark and menu title.
constexpr const char* labelAngle = "45";
constexpr const char* labelDistance = "1.7";

// Appends in a fixed order: loop style, the optional style, head label, menu title, length, label
// angle, then label distance. `same` gets six values and `opposite` seven.
void addPolarity(std::vector<EdgeTypeAttribute>& values, const EdgeType& type, const Polarity& polarity) {
    values.push_back({type.id, Attributes::Loop::loopStyle().attribute(polarity.loopStyle)});
    // Only `oppositePolarity` holds a style, so this push runs for `opposite` alone.
    if (polarity.style)
        values.push_back({type.id, Attributes::Edge::style().attribute(*polarity.style)});
    values.push_back({type.id, Attributes::Edge::headLabel().attribute(polarity.headLabel)});
    values.push_back({type.id, Attributes::Edge::menuTitle().attribute(polarity.menuTitle)});
    values.push_back({type.id, Attributes::Edge::len().attribute(linkLength)});
    values.push_back({type.id, Attributes::Edge::labelangle().attribute(labelAngle)});
    values.push_back({type.id, Attributes::Edge::labeldistance().attribute(labelDistance)});
}

constexpr double stockFontSize = 13;

} // namespace

// ---- Identity and documentation ----

NotationId CausalLoopDiagram::id() {
    // The notation's id; anything that looks the notation up by this string needs it unchanged.
    return NotationId("CLD");
}

// Adjacent literals are joined at compile time with nothing added between them, so each piece must
// keep its own trailing space.
std::string CausalLoopDiagram::description() {
    return "Models feedback systems using stocks and causal links to reveal reinforcing and balancing loops "
           "over "
           "time.";
}

std::string CausalLoopDiagram::purpose() {
    return "Causal Loop Diagrams describe a system through stocks (variables) and directed causal links "
           "labelled "
           "\"same\" (positive) or \"opposite\" (negative). The key insight is automatic loop detection: "
           "reinforcing loops (even number of negative links) drive exponential growth or collapse, while "
           "balancing loops (odd number of negative links) create plateaus and oscillations. This makes CLDs "
           "uniquely suited for explaining long-term system behaviour that snapshot analyses miss entirely.";
}

// A split literal with no comma between its pieces stays one element, so the list has five
// entries.
std::vector<std::string> CausalLoopDiagram::whenToUse() {
    return {
        "Understanding why a system behaves the way it does over time \u2014 especially when the behaviour "
        "feels "
        "counterintuitive.",
        "Identifying unintended consequences before an intervention: trace what happens when you push on one "
        "variable.",
        "Finding leverage points: reinforcing loops that amplify change and balancing loops that resist it.",
        "Communicating feedback dynamics to stakeholders who need to understand a systemic problem, not just "
        "its "
        "symptoms.",
        "Modelling business or organisational systems: growth engines, death spirals, arms races, and "
        "goal-seeking "
        "behaviour.",
    };
}

std::string CausalLoopDiagram::history() {
    return "Causal loop diagrams come from system dynamics, which Jay W. Forrester founded at MIT in the "
           "late "
           "1950s and applied in the 1960s to industrial firms and to cities (Industrial Dynamics, 1961; "
           "Urban "
           "Dynamics, 1969). Peter Senge's The Fifth Discipline (1990) brought the diagrams and the "
           "vocabulary of "
           "reinforcing and balancing loops to a wide management audience, and Donella Meadows' Thinking in "
           "Systems (2008) did the same for general readers. Loop structures that recur across organisations "
           "were collected as system archetypes, such as Limits to Growth and Shifting the Burden, to be "
           "reused "
           "as templates.";
}

// Designated initialisers must follow the struct's declaration order, so title comes before url.
std::vector<NotationReference> CausalLoopDiagram::references() {
    return {
        {.title = "Peter M. Senge: The Fifth Discipline: The Art and Practice of the Learning Organization "
                  "(Doubleday, 1990)",
         .url = "https://search.worldcat.org/search?q=The+Fifth+Discipline+Senge"},
        {.title = "System archetype (Wikipedia)", .url = "https://en.wikipedia.org/wiki/System_archetype"},
        {.title = "Donella H. Meadows: Thinking in Systems: A Primer (Chelsea Green Publishing, 2008)",
         .url = "https://search.worldcat.org/search?q=Thinking+in+Systems+A+Primer+Meadows"},
    };
}

// ---- Colours ----

const SemanticColor& CausalLoopDiagram::stockFill() {
    // The key names the colour in the theme and the hex is its light value; the stock card in
    // `addNotation` uses these three colours together.
    static const SemanticColor color("cld.stock.fill", "#f0f0ec");
    return color;
}
const SemanticColor& CausalLoopDiagram::stockBorder() {
    static const SemanticColor color("cld.stock.border", "#707068");
    return color;
}
const SemanticColor& CausalLoopDiagram::stockText() {
    static const SemanticColor color("cld.stock.text", "#303028");
    return color;
}

// ---- Installing ----

ZGraph CausalLoopDiagram::addNotation(ZGraph addTo) {
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // Filled inside a lambda so the table can be a const static; C++ runs that initialisation
        // once, even if the first calls are concurrent, and later graphs reuse it.
        NotationTables tables;
        // Stock is drawn as a content node in the three stock colours with font size 13.
        tables.nodeTypes = {
            {NodeTypes::stock(),
             presetCard(NodeStyleLayout::contentNode(stockFill(), stockBorder(), stockText()),
                        stockFontSize)},
        };
        // Copies both edge types; their attribute values are appended next, `same` before
        // `opposite`.
        tables.edgeTypes = EdgeTypes::all();
        addPolarity(tables.edgeTypeAttributes, EdgeTypes::same(), samePolarity);
        addPolarity(tables.edgeTypeAttributes, EdgeTypes::opposite(), oppositePolarity);
        // Graph-wide values: the neato force-directed engine, no diagram logic, overlap "scale",
        // separation "+20" and curved splines.
        tables.graphAttributes = {
            Attributes::Group::layoutEngine().attribute("neato"),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic),
            Attributes::Group::overlap().attribute("scale"),
            Attributes::Group::sep().attribute("+20"),
            Attributes::Group::splines().attribute("curved"),
        };
        return tables;
    }();
    // The loop-style values below are written under this definition; one the graph already has
    // under its id is kept, and the values go in all the same.
    return install(std::move(addTo).defineAll(Attributes::Loop::Module()), notationTables);
}

} // namespace zgraph::Notations
