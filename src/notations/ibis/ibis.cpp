/*
 * Defines the IBIS notation through static accessors: four node types, seven edge types that join
 * them, documentation strings, and twelve semantic colours, three per node type. Every type and
 * colour is a function-local static built on its first call. The edge types call the node-type
 * accessors, so these functions can run in any order. addNotation gathers the node cards, the edge
 * types and one graph attribute into a table built once, and passes it with the caller's graph to
 * install. qualityChecks hands out the two checks defined in ibis_quality_checks.cpp.
 */
#include "notations/ibis/ibis.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_group.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& Ibis::NodeTypes::question() {
    // Cached node type ids. Their id strings also become the card badges in addNotation through
    // T::question().id and the like, so renaming a type also renames its badge.
    static const NodeTypeId type("Question");
    return type;
}
const NodeTypeId& Ibis::NodeTypes::answer() {
    static const NodeTypeId type("Answer");
    return type;
}
const NodeTypeId& Ibis::NodeTypes::pro() {
    static const NodeTypeId type("Pro");
    return type;
}
const NodeTypeId& Ibis::NodeTypes::con() {
    static const NodeTypeId type("Con");
    return type;
}

const std::vector<NodeTypeId>& Ibis::NodeTypes::all() {
    // The accessors are called inside the initializer, so all() works even if it is the first
    // function called.
    static const std::vector<NodeTypeId> types{question(), answer(), pro(), con()};
    return types;
}

const std::vector<NodeTypeDefinition>& Ibis::NodeTypes::allDefinitions() {
    // Cached once like the ids; each entry pairs a type with its help text.
    static const std::vector<NodeTypeDefinition> definitions{
        {question(),
         "Questions are the key driver of IBIS. They are the starting point and can be connected to "
         "all other node types."},
        {answer(), "An idea or answer for a question. Answers are evaluated through pro and con arguments."},
        {pro(),
         "An argument in favour of an answer. Pros help evaluate and decide between competing answers."},
        {con(), "An argument against an answer. Cons help evaluate and decide between competing answers."},
    };
    return definitions;
}

namespace {

using T = Ibis::NodeTypes;

// Wraps the raw id string in an EdgeTypeId so the seven accessors below stay one line each. It
// sits in an anonymous namespace and is visible to this file only.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

} // namespace

const EdgeType& Ibis::EdgeTypes::questionToQuestion() {
    // Four edge types end at a Question, one from each node type, so any node can raise a
    // follow-up Question; this one lets Questions nest to any depth.
    static const EdgeType type = edgeType("question_questions_question", T::question(), T::question());
    return type;
}
const EdgeType& Ibis::EdgeTypes::answerToQuestion() {
    static const EdgeType type = edgeType("answer_questions_question", T::answer(), T::question());
    return type;
}
const EdgeType& Ibis::EdgeTypes::proToQuestion() {
    static const EdgeType type = edgeType("pro_questions_question", T::pro(), T::question());
    return type;
}
const EdgeType& Ibis::EdgeTypes::conToQuestion() {
    static const EdgeType type = edgeType("con_questions_question", T::con(), T::question());
    return type;
}
const EdgeType& Ibis::EdgeTypes::questionToAnswer() {
    // From here on the ids are verbs ("answered_by", "supports", "objects_to") instead of the
    // type-pair pattern above, and they differ from the accessor names.
    static const EdgeType type = edgeType("answered_by", T::question(), T::answer());
    return type;
}
const EdgeType& Ibis::EdgeTypes::answerToPro() {
    // Pro and Con are reached only from an Answer. No edge type leads from a Question straight to
    // a Pro or Con, and a Pro or Con can only lead back to a Question.
    static const EdgeType type = edgeType("supports", T::answer(), T::pro());
    return type;
}
const EdgeType& Ibis::EdgeTypes::answerToCon() {
    static const EdgeType type = edgeType("objects_to", T::answer(), T::con());
    return type;
}

const std::vector<EdgeType>& Ibis::EdgeTypes::all() {
    // The four question-raising types come first, then the three answer and argument types;
    // allDefinitions lists them in the same order.
    static const std::vector<EdgeType> types{questionToQuestion(), answerToQuestion(), proToQuestion(),
                                             conToQuestion(),      questionToAnswer(), answerToPro(),
                                             answerToCon()};
    return types;
}

std::vector<EdgeTypeDefinition> Ibis::EdgeTypes::allDefinitions() {
    // Rebuilt on every call, unlike the cached node definitions, with one text per edge type.
    return {
        {questionToQuestion(),
         "A question can raise a further question, enabling infinite depth of inquiry."},
        {answerToQuestion(), "An answer can raise a further question \u2014 e.g., to probe its assumptions."},
        {proToQuestion(), "A pro argument can raise a further question \u2014 e.g., to test its validity."},
        {conToQuestion(),
         "A con argument can raise a further question \u2014 e.g., to explore how to overcome it."},
        {questionToAnswer(), "A question is answered by this idea or answer."},
        {answerToPro(), "This answer is supported by a pro argument."},
        {answerToCon(), "This answer is objected to by a con argument."},
    };
}

// ---- Identity and documentation ----

NotationId Ibis::id() {
    // Built on each call; it is not cached like the type ids.
    return NotationId("Ibis");
}

std::string Ibis::description() {
    return "Models arguments and decisions as Questions, Answers, Pros, and Cons, enabling structured "
           "exploration of any problem.";
}

std::string Ibis::purpose() {
    return "Issue-Based Information Systems (IBIS) can display any conversation or thought process with just "
           "four node types \u2014 Questions, Answers/Ideas, Pros, and Cons. Adding questions to any other "
           "node lets you explore each part of the diagram in any depth needed, which makes IBIS well suited to "
           "\"wicked\" problems where the structure of the problem itself is under debate.";
}

std::vector<std::string> Ibis::whenToUse() {
    return {
        "Mapping an open-ended question or wicked problem where several answers are worth comparing.",
        "Capturing a dialogue or group discussion so the branching arguments stay legible.",
        "Structuring a self-coaching or decision session: question \u2192 ideas \u2192 pros/cons \u2192 "
        "choice.",
        "Probing the assumptions behind an answer, a pro, or a con by attaching a follow-up question to it.",
    };
}

std::string Ibis::history() {
    return "Werner Kunz and Horst Rittel introduced IBIS in 1970 as an argumentation-based approach to "
           "support the analysis of so-called wicked problems: planning and design problems that resist a "
           "definitive formulation. Jeff Conklin later made the notation widely known as dialogue mapping, a "
           "facilitation technique in which the questions, ideas and arguments of a group are mapped live "
           "while the group talks.";
}

// Designated initializers must follow NotationReference's member order, title before url.
std::vector<NotationReference> Ibis::references() {
    return {
        {.title = "Werner Kunz and Horst W. J. Rittel: Issues as Elements of Information Systems (Working "
                  "Paper No. 131, Institute of Urban and Regional Development, University of California, "
                  "Berkeley, 1970)",
         .url = "https://search.worldcat.org/search?q=Issues+as+Elements+of+Information+Systems+Kunz+Rittel"},
        {.title = "Issue-based information system (Wikipedia)",
         .url = "https://en.wikipedia.org/wiki/Issue-based_information_system"},
        {.title =
             "Jeff Conklin: Dialogue Mapping: Building Shared Understanding of Wicked Problems (Wiley, 2005)",
         .url = "https://search.worldcat.org/search?q=isbn%3A9780470017685"},
    };
}

// ---- Colours ----

const SemanticColor& Ibis::questionFill() {
    // Cached on the first call and then shared: every card built in addNotation and every other
    // caller gets this same object.
    static const SemanticColor color("ibis.question.fill", "#f0ebff");
    return color;
}
const SemanticColor& Ibis::questionBorder() {
    static const SemanticColor color("ibis.question.border", "#6038d0");
    return color;
}
const SemanticColor& Ibis::questionText() {
    static const SemanticColor color("ibis.question.text", "#301878");
    return color;
}
const SemanticColor& Ibis::answerFill() {
    static const SemanticColor color("ibis.answer.fill", "#fff8e8");
    return color;
}
const SemanticColor& Ibis::answerBorder() {
    static const SemanticColor color("ibis.answer.border", "#c08820");
    return color;
}
const SemanticColor& Ibis::answerText() {
    static const SemanticColor color("ibis.answer.text", "#784808");
    return color;
}
const SemanticColor& Ibis::proFill() {
    static const SemanticColor color("ibis.pro.fill", "#ebfff2");
    return color;
}
const SemanticColor& Ibis::proBorder() {
    static const SemanticColor color("ibis.pro.border", "#20a048");
    return color;
}
const SemanticColor& Ibis::proText() {
    static const SemanticColor color("ibis.pro.text", "#085828");
    return color;
}
const SemanticColor& Ibis::conFill() {
    static const SemanticColor color("ibis.con.fill", "#ffebeb");
    return color;
}
const SemanticColor& Ibis::conBorder() {
    static const SemanticColor color("ibis.con.border", "#d03048");
    return color;
}
const SemanticColor& Ibis::conText() {
    static const SemanticColor color("ibis.con.text", "#881028");
    return color;
}

// ---- Installing ----

ZGraph Ibis::addNotation(ZGraph addTo) {
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        NotationTables tables;
        // Each node type gets an accent-strip card from its fill, border and text colours, a
        // one-character glyph, and its type id as the badge. The four cards are fixed once for all
        // graphs.
        tables.nodeTypes = {
            {T::question(),
             accentStripCard(questionFill(), questionBorder(), questionText(), "?", T::question().id)},
            {T::answer(), accentStripCard(answerFill(), answerBorder(), answerText(), "!", T::answer().id)},
            {T::pro(), accentStripCard(proFill(), proBorder(), proText(), "+", T::pro().id)},
            // U+2212 MINUS SIGN, not the hyphen.
            {T::con(), accentStripCard(conFill(), conBorder(), conText(), "\u2212", T::con().id)},
        };
        // Copies all seven edge types in the order all() declares.
        tables.edgeTypes = EdgeTypes::all();
        // Sets only the diagram logic, to noLogic; unlike the Goal Tree and Impact Mapping, no
        // layoutDirection entry is written.
        tables.graphAttributes = {Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)};
        return tables;
    }();
    // The graph is moved into install; the shared static tables are only read.
    return install(std::move(addTo), notationTables);
}

std::vector<QualityCheck> Ibis::qualityChecks() {
    // Addresses of the two static checks in ibis_quality_checks.cpp; each takes a const graph and
    // returns its findings.
    return {&Ibis::multipleParents, &Ibis::unansweredQuestions};
}

} // namespace zgraph::Notations
