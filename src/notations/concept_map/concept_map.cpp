/*
 * Supplies the Concept Map notation and installs it on a graph. Node and edge types are
 * function-local statics built on first use. Each of the four edge types runs between a concept,
 * plain or emphasized, and a Relation node, so a proposition takes two edges: concept to relation,
 * then relation to concept. `addNotation` builds one table of node cards, edge types, arrow values
 * and graph settings on its first call and hands it with the caller's graph to `install`. `step`
 * returns the merge-relations transform step.
 */
#include "notations/concept_map/concept_map.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notation/merge_relations.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"
#include "style/node_style_layout.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& ConceptMap::NodeTypes::concept_() {
    // "Concept", "EmphasizedConcept" and "Relation" are the node types' ids in the graph; the edge
    // types below name them as their ends, so renaming one also changes those edges.
    static const NodeTypeId type("Concept");
    return type;
}
const NodeTypeId& ConceptMap::NodeTypes::emphasizedConcept() {
    static const NodeTypeId type("EmphasizedConcept");
    return type;
}
const NodeTypeId& ConceptMap::NodeTypes::relation() {
    static const NodeTypeId type("Relation");
    return type;
}

// The order is concept, emphasized concept, relation; the entries are copies of the statics.
const std::vector<NodeTypeId>& ConceptMap::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{concept_(), emphasizedConcept(), relation()};
    return types;
}

// One description per node type, in the same order as `all()`.
const std::vector<NodeTypeDefinition>& ConceptMap::NodeTypes::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {concept_(),
         "A noun or term placed in relation to others. Concepts are connected through Relations to form "
         "falsifiable propositions."},
        {emphasizedConcept(),
         "A highlighted concept to draw attention to key terms. Use sparingly for maximum impact."},
        {relation(), "A verb or linking phrase connecting two concepts. Together with source and target, "
                     "forms a falsifiable "
                     "proposition."},
    };
    return definitions;
}

namespace {

using T = ConceptMap::NodeTypes;

// Wraps the id string in an EdgeTypeId; each accessor below keeps the result in its own static.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

// How an edge type's arrow is drawn: a dot at the concept a proposition starts from, an arrow at
// the concept it ends at.
struct Arrows {
    const char* dir;
    const char* arrowhead;
    const char* arrowtail;
};
// With dir "back", only the tail end is decorated, so a concept-to-relation edge gets a dot at its
// concept end and nothing at the relation.
constexpr Arrows fromConcept{.dir = "back", .arrowhead = "none", .arrowtail = "dot"};
// With dir "forward", only the head is decorated, so a relation-to-concept edge ends in a normal
// arrow at the concept.
constexpr Arrows toConcept{.dir = "forward", .arrowhead = "normal", .arrowtail = "none"};

// Pushes three values per call, dir, arrowhead, then arrowtail, so the four calls in `addNotation`
// add twelve.
void addArrows(std::vector<EdgeTypeAttribute>& values, const EdgeType& type, const Arrows& arrows) {
    values.push_back({type.id, Attributes::Edge::dir().attribute(arrows.dir)});
    values.push_back({type.id, Attributes::Edge::arrowHead().attribute(arrows.arrowhead)});
    values.push_back({type.id, Attributes::Edge::arrowTail().attribute(arrows.arrowtail)});
}

// Relations are set smaller than concepts, 11 against 13.
constexpr double conceptFontSize = 13;
constexpr double relationFontSize = 11;

} // namespace

// The start of a proposition, drawn with `fromConcept`.
const EdgeType& ConceptMap::EdgeTypes::conceptToRelation() {
    static const EdgeType type = edgeType("concept_to_relation", T::concept_(), T::relation());
    return type;
}
// The end of a proposition, drawn with `toConcept`.
const EdgeType& ConceptMap::EdgeTypes::relationToConcept() {
    static const EdgeType type = edgeType("relation_to_concept", T::relation(), T::concept_());
    return type;
}
// The same start as `conceptToRelation`, but from an emphasized concept; it also takes
// `fromConcept`.
const EdgeType& ConceptMap::EdgeTypes::emphasizedConceptToRelation() {
    static const EdgeType type =
        edgeType("emphasized_concept_to_relation", T::emphasizedConcept(), T::relation());
    return type;
}
// The same end as `relationToConcept`, but at an emphasized concept; it also takes `toConcept`.
const EdgeType& ConceptMap::EdgeTypes::relationToEmphasizedConcept() {
    static const EdgeType type =
        edgeType("relation_to_emphasized_concept", T::relation(), T::emphasizedConcept());
    return type;
}

// The order affects only listing; `addNotation` attaches arrow values to each type by its id.
const std::vector<EdgeType>& ConceptMap::EdgeTypes::all() {
    static const std::vector<EdgeType> types{conceptToRelation(), relationToConcept(),
                                             emphasizedConceptToRelation(), relationToEmphasizedConcept()};
    return types;
}

// Returned by value, so each call builds a new vector: one description per edge type, in the order
// of `all()`.
std::vector<EdgeTypeDefinition> ConceptMap::EdgeTypes::allDefinitions() {
    return {
        {conceptToRelation(), "A Concept connects to a Relation, forming the source of a proposition."},
        {relationToConcept(), "A Relation points to a Concept, completing the proposition."},
        {emphasizedConceptToRelation(),
         "An Emphasized Concept connects to a Relation, forming the source of a proposition."},
        {relationToEmphasizedConcept(),
         "A Relation points to an Emphasized Concept, completing the proposition."},
    };
}

// ---- Identity and documentation ----

NotationId ConceptMap::id() {
    // The notation's id; lookups by this string need it unchanged.
    return NotationId("ConceptMap");
}

// Adjacent literals join with nothing between them, so each piece keeps its own trailing space.
std::string ConceptMap::description() {
    return "Defines and connects concepts using labelled relations, forming falsifiable propositions that "
           "align "
           "vocabulary and reveal knowledge structure.";
}

std::string ConceptMap::purpose() {
    // En dashes join the triple; em dashes set off the inserted clause.
    return "Concept Maps define a domain's vocabulary by placing key terms (Concepts) in relation to each "
           "other "
           "through labelled linking phrases (Relations). Each Concept\u2013Relation\u2013Concept triple "
           "forms a "
           "falsifiable proposition \u2014 a sentence you can verify or dispute \u2014 which makes "
           "misalignments "
           "in team vocabulary visible and addressable. This makes them superior to a traditional glossary, "
           "where long lists of definitions are rarely read critically.";
}

// A split literal with no comma between its pieces stays one element, so the list has five
// entries.
std::vector<std::string> ConceptMap::whenToUse() {
    return {
        "Defining the vocabulary of a new project or domain so all stakeholders share the same meaning for "
        "key "
        "terms.",
        "Onboarding new team members: walk through each proposition together and surface any disagreements.",
        "Detecting conceptual misalignment early: a disputed proposition reveals a hidden assumption before "
        "it "
        "causes problems.",
        "Structuring your own understanding of an unfamiliar field before writing, presenting, or designing.",
        "Answering a focused question by mapping out all concepts that are relevant to the answer.",
    };
}

std::string ConceptMap::history() {
    return "Joseph D. Novak and his research group at Cornell University developed concept mapping in the "
           "1970s "
           "to follow how children's understanding of science concepts changed over the years of a long-term "
           "study. The method builds on David Ausubel's assimilation theory of cognitive learning, in which "
           "new "
           "knowledge is learned by relating it to concepts the learner already holds. From classrooms it "
           "has "
           "spread into knowledge management, systems engineering and knowledge representation.";
}

std::vector<NotationReference> ConceptMap::references() {
    return {
        {.title = "Joseph D. Novak and Alberto J. Ca\u00f1as: The Theory Underlying Concept Maps and How to "
                  "Construct and Use Them (Technical Report IHMC CmapTools 2006-01 Rev 01-2008, Florida "
                  "Institute for Human and Machine Cognition, 2008)",
         .url = "https://cmap.ihmc.us/Publications/ResearchPapers/TheoryUnderlyingConceptMaps.pdf"},
        {.title = "Concept map (Wikipedia)", .url = "https://en.wikipedia.org/wiki/Concept_map"},
    };
}

// ---- Colours ----

const SemanticColor& ConceptMap::conceptFill() {
    // The key names the colour in the theme and the hex is its light value; the Concept card in
    // `addNotation` takes fill, border and text together.
    static const SemanticColor color("conceptmap.concept.fill", "#e8f5f3");
    return color;
}
const SemanticColor& ConceptMap::conceptBorder() {
    static const SemanticColor color("conceptmap.concept.border", "#1a9488");
    return color;
}
const SemanticColor& ConceptMap::conceptText() {
    static const SemanticColor color("conceptmap.concept.text", "#0a5048");
    return color;
}
// The three emphasis colours feed the EmphasizedConcept card the same way, under their own
// "conceptmap.emphasis" keys.
const SemanticColor& ConceptMap::emphFill() {
    static const SemanticColor color("conceptmap.emphasis.fill", "#fdeef1");
    return color;
}
const SemanticColor& ConceptMap::emphBorder() {
    static const SemanticColor color("conceptmap.emphasis.border", "#c84060");
    return color;
}
const SemanticColor& ConceptMap::emphText() {
    static const SemanticColor color("conceptmap.emphasis.text", "#8a1830");
    return color;
}

// ---- Installing ----

ZGraph ConceptMap::addNotation(ZGraph addTo) {
    using E = EdgeTypes;
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // Filled in a lambda so the table can be a const static, initialised once on the first
        // call and reused for every later graph.
        NotationTables tables;
        // Both concept kinds are content cards at size 13 in their own colours, while Relation is
        // a ghost pill at size 11, so linking phrases differ in shape from terms.
        tables.nodeTypes = {
            {T::concept_(),
             presetCard(NodeStyleLayout::contentNode(conceptFill(), conceptBorder(), conceptText()),
                        conceptFontSize)},
            {T::emphasizedConcept(),
             presetCard(NodeStyleLayout::contentNode(emphFill(), emphBorder(), emphText()), conceptFontSize)},
            {T::relation(), presetCard(NodeStyleLayout::ghostPill(), relationFontSize)},
        };
        // Each edge type then gets its arrows: a dot where an edge leaves a concept, an arrowhead
        // where it arrives at one.
        tables.edgeTypes = E::all();
        addArrows(tables.edgeTypeAttributes, E::conceptToRelation(), fromConcept);
        addArrows(tables.edgeTypeAttributes, E::relationToConcept(), toConcept);
        addArrows(tables.edgeTypeAttributes, E::emphasizedConceptToRelation(), fromConcept);
        addArrows(tables.edgeTypeAttributes, E::relationToEmphasizedConcept(), toConcept);
        // Only the layout direction, top to bottom, and "no logic" are written at graph level.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic),
        };
        return tables;
    }();
    // The caller's graph is moved in, and the same tables are written on it whatever it already
    // holds.
    return install(std::move(addTo), notationTables);
}

// Returns whatever `mergeRelationsStep` builds, with nothing added.
TransformStep ConceptMap::step() {
    return mergeRelationsStep();
}

} // namespace zgraph::Notations
