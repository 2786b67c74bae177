/*
 * Defines the Benefits Breakdown Structure notation: its four node types, seven edge types, texts,
 * twelve colours and installer. Every type and colour accessor returns a reference to a
 * function-local static, which is built on the first call and then shared by all callers. The
 * `all()` lists are assembled from those same accessors, so their ids match exactly. `addNotation`
 * builds one `NotationTables` a single time, pairing each node type with an accent-strip card made
 * from its three colours. It then hands that table, the edge list and two graph attributes to the
 * shared `install` for every graph it is given.
 */
#include "notations/bbs/bbs.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& Bbs::NodeTypes::investmentObjective() {
    // The static is constructed on the first call and lives until program exit. The returned
    // reference therefore stays valid, and every call yields the same object.
    static const NodeTypeId type("InvestmentObjective");
    return type;
}
const NodeTypeId& Bbs::NodeTypes::benefit() {
    static const NodeTypeId type("Benefit");
    return type;
}
const NodeTypeId& Bbs::NodeTypes::businessChange() {
    static const NodeTypeId type("BusinessChange");
    return type;
}
const NodeTypeId& Bbs::NodeTypes::enabler() {
    static const NodeTypeId type("Enabler");
    return type;
}

const std::vector<NodeTypeId>& Bbs::NodeTypes::all() {
    // Built from the accessors above, so the list holds the same ids in the order documented in
    // the header. Like them, it is built once and shared.
    static const std::vector<NodeTypeId> types{investmentObjective(), benefit(), businessChange(), enabler()};
    return types;
}

const std::vector<NodeTypeDefinition>& Bbs::NodeTypes::allDefinitions() {
    // Static like the type list: built once and returned by reference. This differs from
    // `EdgeTypes::allDefinitions`, which builds a fresh vector on every call.
    static const std::vector<NodeTypeDefinition> definitions{
        {investmentObjective(),
         "The strategic intent of the initiative, linked to the organisation's strategy \u2014 the 'why' of "
         "the investment."},
        {benefit(),
         "An advantage gained by a stakeholder. Benefits are realised through changed business processes, "
         "not directly by the project."},
        {businessChange(),
         "A changed process that creates the expected benefit each time it is executed. The mechanism "
         "through which benefits are delivered."},
        {enabler(),
         "A one-off project deliverable that enables the business process to change. The tangible output of "
         "the project."},
    };
    return definitions;
}

namespace {
using T = Bbs::NodeTypes;
} // namespace

const EdgeType& Bbs::EdgeTypes::investmentObjectiveToBenefit() {
    // The arguments are the id, then the source type, then the target type. The edge therefore
    // runs from a Benefit up to the Investment Objective it serves, opposite to the order in which
    // the accessor's name reads.
    static const EdgeType type(EdgeTypeId("requires_benefit"), T::benefit(), T::investmentObjective());
    return type;
}
const EdgeType& Bbs::EdgeTypes::benefitToBusinessChange() {
    // Source is BusinessChange and target is Benefit, again from the lower level to the one it
    // serves.
    static const EdgeType type(EdgeTypeId("requires_business_change"), T::businessChange(), T::benefit());
    return type;
}
const EdgeType& Bbs::EdgeTypes::businessChangeToEnabler() {
    static const EdgeType type(EdgeTypeId("requires_enabler"), T::enabler(), T::businessChange());
    return type;
}
const EdgeType& Bbs::EdgeTypes::investmentObjectiveToInvestmentObjective() {
    // Both ends are the same type, so one Investment Objective can point at another. The three
    // accessors below follow the same same-level pattern for their own types.
    static const EdgeType type(EdgeTypeId("objective_requires_objective"), T::investmentObjective(),
                               T::investmentObjective());
    return type;
}
const EdgeType& Bbs::EdgeTypes::benefitToBenefit() {
    static const EdgeType type(EdgeTypeId("benefit_requires_benefit"), T::benefit(), T::benefit());
    return type;
}
const EdgeType& Bbs::EdgeTypes::businessChangeToBusinessChange() {
    static const EdgeType type(EdgeTypeId("change_requires_change"), T::businessChange(),
                               T::businessChange());
    return type;
}
const EdgeType& Bbs::EdgeTypes::enablerToEnabler() {
    static const EdgeType type(EdgeTypeId("enabler_requires_enabler"), T::enabler(), T::enabler());
    return type;
}

const std::vector<EdgeType>& Bbs::EdgeTypes::all() {
    // Copies the seven static edge types into one static list. `addNotation` passes exactly this
    // list as its edge types, so its order is the order they are installed in.
    static const std::vector<EdgeType> types{investmentObjectiveToBenefit(),
                                             benefitToBusinessChange(),
                                             businessChangeToEnabler(),
                                             investmentObjectiveToInvestmentObjective(),
                                             benefitToBenefit(),
                                             businessChangeToBusinessChange(),
                                             enablerToEnabler()};
    return types;
}

std::vector<EdgeTypeDefinition> Bbs::EdgeTypes::allDefinitions() {
    // Returned by value and rebuilt on each call, with the same content and in the same order as
    // `all()`.
    return {
        {investmentObjectiveToBenefit(), "A Benefit is necessary for achieving the Investment Objective."},
        {benefitToBusinessChange(), "A Business Change enables the realisation of a Benefit."},
        {businessChangeToEnabler(), "An Enabler is a prerequisite for implementing the Business Change."},
        {investmentObjectiveToInvestmentObjective(), "One Investment Objective supports another."},
        {benefitToBenefit(), "One Benefit depends on another Benefit."},
        {businessChangeToBusinessChange(), "One Business Change is a prerequisite for another."},
        {enablerToEnabler(), "One Enabler is a prerequisite for another."},
    };
}

// ---- Identity and documentation ----

NotationId Bbs::id() {
    // A fresh `NotationId` is constructed on each call rather than kept as a static.
    return NotationId("BBS");
}

std::string Bbs::description() {
    // The adjacent string literals are joined at compile time, so the trailing space on each piece
    // is what separates the words.
    return "Plans project execution backwards from investment objectives through benefits and business "
           "changes to enabling deliverables.";
}

std::string Bbs::purpose() {
    return "The Benefits Breakdown Structure plans a project or investment backwards from the strategic "
           "outcomes you want. Starting with Investment Objectives (the why), it traces forward to Benefits "
           "(the value delivered), then to Business Changes (what the organisation must do differently), and "
           "finally to Enabling Deliverables (what the project builds). This chain makes every deliverable "
           "traceable to a benefit and every benefit traceable to a strategic objective \u2014 exposing "
           "deliverables that don't connect to real value.";
}

std::vector<std::string> Bbs::whenToUse() {
    return {
        "Justifying a project investment by making the path from deliverables to strategic outcomes "
        "explicit.",
        "Prioritising deliverables: those that don't connect to a benefit can be cut or deferred.",
        "Portfolio management: ensuring each initiative traces to an organisational objective.",
        "Post-project benefit reviews: checking whether promised benefits actually materialised.",
        "Stakeholder alignment: showing executives and delivery teams how their work connects to strategy.",
    };
}

std::string Bbs::history() {
    return "The structure grew out of the benefits dependency map, or network, that Gerald Bradley describes "
           "in his book Benefit Realisation Management (Gower, 2006). The UK government's "
           "programme-management framework Managing Successful Programmes took up the same way of mapping "
           "benefits. Both rest on one idea: a project is justified by the benefits it enables, not by the "
           "outputs it produces.";
}

// Designated initializers must name the fields in declaration order, so `NotationReference` is
// required to declare `title` before `url`.
std::vector<NotationReference> Bbs::references() {
    return {
        {.title = "Gerald Bradley: Benefit Realisation Management: A Practical Guide to Achieving Benefits "
                  "Through Change (Gower, 2006)",
         .url = "https://search.worldcat.org/search?q=Benefit+Realisation+Management+Gerald+Bradley"},
    };
}

// ---- Colours ----

const SemanticColor& Bbs::ioFill() {
    // The two-argument form gives the semantic key and one colour value. As the header notes, the
    // dark variant is derived from it. Each of the twelve colour accessors follows this same
    // static pattern.
    static const SemanticColor color("bbs.io.fill", "#e8f0ff");
    return color;
}
const SemanticColor& Bbs::ioBorder() {
    static const SemanticColor color("bbs.io.border", "#2858d0");
    return color;
}
const SemanticColor& Bbs::ioText() {
    static const SemanticColor color("bbs.io.text", "#0a2878");
    return color;
}
const SemanticColor& Bbs::benFill() {
    static const SemanticColor color("bbs.benefit.fill", "#ebfdf2");
    return color;
}
const SemanticColor& Bbs::benBorder() {
    static const SemanticColor color("bbs.benefit.border", "#209858");
    return color;
}
const SemanticColor& Bbs::benText() {
    static const SemanticColor color("bbs.benefit.text", "#0a5028");
    return color;
}
const SemanticColor& Bbs::bcFill() {
    static const SemanticColor color("bbs.businessCase.fill", "#fff4e5");
    return color;
}
const SemanticColor& Bbs::bcBorder() {
    static const SemanticColor color("bbs.businessCase.border", "#c87820");
    return color;
}
const SemanticColor& Bbs::bcText() {
    static const SemanticColor color("bbs.businessCase.text", "#6a3c08");
    return color;
}
const SemanticColor& Bbs::enFill() {
    static const SemanticColor color("bbs.enabler.fill", "#f0ebff");
    return color;
}
const SemanticColor& Bbs::enBorder() {
    static const SemanticColor color("bbs.enabler.border", "#7038d0");
    return color;
}
const SemanticColor& Bbs::enText() {
    static const SemanticColor color("bbs.enabler.text", "#3a1878");
    return color;
}

// ---- Installing ----

ZGraph Bbs::addNotation(ZGraph addTo) {
    // Glyphs U+25CE, U+2605, U+21C4, U+2699; the badge widths count the labels, blank included.
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // Starts from a default-constructed table and fills only nodeTypes, edgeTypes and
        // graphAttributes. Any other field, such as edgeTypeAttributes, keeps its default value.
        NotationTables tables;
        // Each entry pairs a node type with `accentStripCard(fill, border, text, glyph, badge)`.
        // The colours come from the matching role accessors above.
        tables.nodeTypes = {
            {T::investmentObjective(), accentStripCard(ioFill(), ioBorder(), ioText(), "\u25CE", "IO")},
            {T::benefit(), accentStripCard(benFill(), benBorder(), benText(), "\u2605", "Benefit")},
            {T::businessChange(),
             accentStripCard(bcFill(), bcBorder(), bcText(), "\u21C4", "Business Change")},
            {T::enabler(), accentStripCard(enFill(), enBorder(), enText(), "\u2699", "Enabler")},
        };
        // Copies the static edge list into the table; the copy is made once, when the lambda runs.
        tables.edgeTypes = EdgeTypes::all();
        // Two graph-level attributes are set in this order: the layout direction first, then the
        // diagram logic.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)};
        return tables;
    }();
    // The graph is moved into `install`, which returns the resulting graph. Only the prebuilt
    // table is shared between calls; nothing else is.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
