#pragma once
// What the Current Reality, Future Reality and Transition Trees share: the same six node types
// and 23 edge types, the same cards and junctor, the same installer. Each tree reads the types in
// its own way, so it brings its own descriptions, texts and colours and nothing else; and since
// the ids are the same, no two of the three can be installed into one graph.
//
//     struct CurrentRealityTree : CauseEffectTree<CurrentRealityTree> {
//         static const CauseEffectTreeTable& table();   // "CRT", its texts, descriptions, colours
//     };
//     CurrentRealityTree::addNotation(graph);            // the shared installer in its colours
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notations/shared/notation_installer.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph::Notations {

struct CauseEffectTrees {
    /// Five kinds of statement and the junctor that joins causes into one conjunctive cause.
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& undesirableEffect();
        [[nodiscard]] static const NodeTypeId& intermediateEffect();
        [[nodiscard]] static const NodeTypeId& desirableEffect();
        [[nodiscard]] static const NodeTypeId& given();
        [[nodiscard]] static const NodeTypeId& changeable();
        [[nodiscard]] static const NodeTypeId& andJunctor();
        /// The six above, in this order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();

        /// One definition per type of `all`, in order, with the given descriptions.
        [[nodiscard]] static std::vector<NodeTypeDefinition>
        describedAs(const std::array<std::string_view, 6>& descriptions);
    };

    /// Every kind causes every effect kind and feeds the junctor, and the junctor causes every
    /// effect kind: nothing ends at a Given or a Changeable, nothing joins the junctor to itself.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& undesirableCausesUndesirable();
        [[nodiscard]] static const EdgeType& undesirableCausesIntermediate();
        [[nodiscard]] static const EdgeType& undesirableCausesDesirable();
        [[nodiscard]] static const EdgeType& intermediateCausesUndesirable();
        [[nodiscard]] static const EdgeType& intermediateCausesIntermediate();
        [[nodiscard]] static const EdgeType& intermediateCausesDesirable();
        [[nodiscard]] static const EdgeType& desirableCausesUndesirable();
        [[nodiscard]] static const EdgeType& desirableCausesIntermediate();
        [[nodiscard]] static const EdgeType& desirableCausesDesirable();
        [[nodiscard]] static const EdgeType& givenCausesUndesirable();
        [[nodiscard]] static const EdgeType& givenCausesIntermediate();
        [[nodiscard]] static const EdgeType& givenCausesDesirable();
        [[nodiscard]] static const EdgeType& changeableCausesUndesirable();
        [[nodiscard]] static const EdgeType& changeableCausesIntermediate();
        [[nodiscard]] static const EdgeType& changeableCausesDesirable();
        [[nodiscard]] static const EdgeType& undesirableToAndJunctor();
        [[nodiscard]] static const EdgeType& intermediateToAndJunctor();
        [[nodiscard]] static const EdgeType& desirableToAndJunctor();
        [[nodiscard]] static const EdgeType& givenToAndJunctor();
        [[nodiscard]] static const EdgeType& changeableToAndJunctor();
        [[nodiscard]] static const EdgeType& andJunctorCausesUndesirable();
        [[nodiscard]] static const EdgeType& andJunctorCausesIntermediate();
        [[nodiscard]] static const EdgeType& andJunctorCausesDesirable();
        /// The 23 above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();

        /// One definition per type of `all`, in order, with the given descriptions.
        [[nodiscard]] static std::vector<EdgeTypeDefinition>
        describedAs(const std::array<std::string_view, 23>& descriptions);
    };

    /// The three colours of one kind's card.
    struct CardColors {
        const SemanticColor& fill;
        const SemanticColor& border;
        const SemanticColor& text;
    };

    /// A tree's cards, one per kind of statement; the junctor has no colours.
    struct Colors {
        CardColors undesirableEffect;
        CardColors intermediateEffect;
        CardColors desirableEffect;
        CardColors given;
        CardColors changeable;
    };

    /// Adds the six node types; draws the five kinds of statement as accent-strip cards ("!" UDE,
    /// "→" IME, "★" DE, "◆" Given, "↻" CHG) in the given colours and marks AndJunctor as the "and"
    /// junctor; adds the 23 edge types without attributes; sets "group.layoutDirection" to
    /// "Bottom to Top", then "graph.diagramLogic" to the logic. ZError nodeTypeAlreadyExists,
    /// idCollision, edgeTypeAlreadyExists, at the first failure, and the caller keeps its graph.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo, const Colors& colors, DiagramLogic logic);
    /// What `addNotation` installs, in its writing order.
    [[nodiscard]] static NotationTables tables(const Colors& colors, DiagramLogic logic);
};

/// What one tree states in its own words and colours: its texts, one description per node type
/// and per edge type in table order, and the fill, border and text colour of each kind's card.
struct CauseEffectTreeTable {
    std::string id;
    std::string description;
    std::string purpose;
    std::vector<std::string> whenToUse;
    std::string history;
    std::vector<NotationReference> references;
    std::array<std::string_view, 6> nodeTypeDescriptions;
    std::array<std::string_view, 23> edgeTypeDescriptions;
    SemanticColor udeFill, udeBorder, udeText;
    SemanticColor imeFill, imeBorder, imeText;
    SemanticColor deFill, deBorder, deText;
    SemanticColor givFill, givBorder, givText;
    SemanticColor chgFill, chgBorder, chgText;
};

/// A tree's declaration, read from `Tree::table()`, its `CauseEffectTreeTable` built once.
template <typename Tree> struct CauseEffectTree {
    struct NodeTypes : CauseEffectTrees::NodeTypes {
        [[nodiscard]] static std::vector<NodeTypeDefinition> allDefinitions() {
            return describedAs(Tree::table().nodeTypeDescriptions);
        }
    };
    struct EdgeTypes : CauseEffectTrees::EdgeTypes {
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions() {
            return describedAs(Tree::table().edgeTypeDescriptions);
        }
    };
    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static NotationId id() { return NotationId(Tree::table().id); }
    [[nodiscard]] static std::string description() { return Tree::table().description; }
    [[nodiscard]] static DiagramLogic diagramLogic() { return DiagramLogic::sufficientCause; }
    [[nodiscard]] static std::string purpose() { return Tree::table().purpose; }
    [[nodiscard]] static std::vector<std::string> whenToUse() { return Tree::table().whenToUse; }
    [[nodiscard]] static std::string history() { return Tree::table().history; }
    [[nodiscard]] static std::vector<NotationReference> references() { return Tree::table().references; }

    [[nodiscard]] static const SemanticColor& udeFill() { return Tree::table().udeFill; }
    [[nodiscard]] static const SemanticColor& udeBorder() { return Tree::table().udeBorder; }
    [[nodiscard]] static const SemanticColor& udeText() { return Tree::table().udeText; }
    [[nodiscard]] static const SemanticColor& imeFill() { return Tree::table().imeFill; }
    [[nodiscard]] static const SemanticColor& imeBorder() { return Tree::table().imeBorder; }
    [[nodiscard]] static const SemanticColor& imeText() { return Tree::table().imeText; }
    [[nodiscard]] static const SemanticColor& deFill() { return Tree::table().deFill; }
    [[nodiscard]] static const SemanticColor& deBorder() { return Tree::table().deBorder; }
    [[nodiscard]] static const SemanticColor& deText() { return Tree::table().deText; }
    [[nodiscard]] static const SemanticColor& givFill() { return Tree::table().givFill; }
    [[nodiscard]] static const SemanticColor& givBorder() { return Tree::table().givBorder; }
    [[nodiscard]] static const SemanticColor& givText() { return Tree::table().givText; }
    [[nodiscard]] static const SemanticColor& chgFill() { return Tree::table().chgFill; }
    [[nodiscard]] static const SemanticColor& chgBorder() { return Tree::table().chgBorder; }
    [[nodiscard]] static const SemanticColor& chgText() { return Tree::table().chgText; }

    /// `CauseEffectTrees::addNotation` in the tree's colours, with its diagram logic.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo) {
        // Nothing here depends on the graph: built once, written on every graph installed.
        static const NotationTables tables = CauseEffectTrees::tables(
            {
                .undesirableEffect = {udeFill(), udeBorder(), udeText()},
                .intermediateEffect = {imeFill(), imeBorder(), imeText()},
                .desirableEffect = {deFill(), deBorder(), deText()},
                .given = {givFill(), givBorder(), givText()},
                .changeable = {chgFill(), chgBorder(), chgText()},
            },
            diagramLogic());
        return install(std::move(addTo), tables);
    }

    /// The hook for a graph's own configuration; the trees have none, so the graph comes back as
    /// it was. Nothing calls it.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

} // namespace zgraph::Notations
