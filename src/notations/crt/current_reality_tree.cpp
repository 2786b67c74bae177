/*
 * Holds the Current Reality Tree notation as one table of constant data. The table has the id
 * "CRT", a description, a purpose, five when-to-use entries, a history text and three references.
 * It also has a description for each of six node types and each of twenty-three edge types, and
 * fifteen colours: a fill, a border and a text colour for each of five roles. `table()` is the
 * only function and hands back the same object on every call, so whatever reads this notation
 * reads that one table.
 */
#include "notations/crt/current_reality_tree.hpp"

namespace zgraph::Notations {

// Returns a reference to a function-local static. It is built on the first call and kept until the
// program ends, and C++ guarantees that this build runs once even when several threads make the
// first call together. The reference therefore never dangles, and because it is const, a caller
// that wants a changed table must copy it first.
const CauseEffectTreeTable& CurrentRealityTree::table() {
    // Designated initializers must name the members in the order CauseEffectTreeTable declares
    // them, or the build fails, so a new field goes in at its declared place. The two description
    // lists hold bare strings with no type named beside them. Each entry is known only by its
    // index, so an entry inserted mid-list moves every later entry to a new index.
    static const CauseEffectTreeTable table{
        .id = "CRT",
        .description = "Reveals root causes of problems by tracing cause-and-effect links from Undesirable "
                       "Effects down to core drivers, answering 'What to change?'",
        .purpose = "The Current Reality Tree starts with a set of Undesirable Effects (UDEs) \u2014 problems "
                   "you can observe right now \u2014 and traces their cause-and-effect relationships "
                   "downward until you find the root cause that drives most or all of them. Because "
                   "everything is connected through \"If\u2026 then\u2026\" sufficient-cause logic, every "
                   "link in the tree is verifiable. Identifying the root cause answers the first Theory of "
                   "Constraints question: \"What to change?\"",
        .whenToUse =
            {
                "Root cause analysis when multiple symptoms suggest a shared underlying cause.",
                "Organisational problem-solving: finding the core policy or constraint that generates most "
                "UDEs.",
                "Before designing a solution: confirming what the actual root cause is, not just the most "
                "visible symptom.",
                "Team alignment: building shared understanding of why things are the way they are, using "
                "logic everyone can challenge.",
                "As the first step in a full TOC Thinking Process analysis before the Evaporating Cloud (EC) "
                "and Future Reality Tree (FRT).",
            },
        .history = "The Current Reality Tree is the first of the five thinking-process tools that Eliyahu M. "
                   "Goldratt developed for the Theory of Constraints in the late 1980s and early 1990s. The "
                   "ideas of the theory first reached a wide audience through the business novel The Goal "
                   "(1984), written with Jeff Cox, and the thinking processes were formalised in It's Not "
                   "Luck (1994). H. William Dettmer's The Logical Thinking Process (2007), a systematic "
                   "guide for practitioners, is the standard reference for building the tree.",
        .references =
            {
                {.title = "Eliyahu M. Goldratt and Jeff Cox: The Goal: A Process of Ongoing Improvement "
                          "(North River Press, 1984)",
                 .url = "https://search.worldcat.org/"
                        "search?q=The+Goal+A+Process+of+Ongoing+Improvement+Goldratt"},
                {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex "
                          "Problem Solving (ASQ Quality Press, 2007)",
                 .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
                {.title = "Theory of constraints (Wikipedia)",
                 .url = "https://en.wikipedia.org/wiki/Theory_of_constraints"},
            },
        .nodeTypeDescriptions =
            {
                "A symptom or problem currently observed in the system \u2014 the 'undesirable effect' the "
                "analysis aims to eliminate.",
                "A cause-and-effect step between root causes and the top-level undesirable effects. Neither "
                "the root cause nor the final symptom.",
                "A positive condition in the system. Included to show that some causes also produce good "
                "outcomes that must be preserved.",
                "A condition taken as fixed by the environment \u2014 not under the organisation's control "
                "and not a candidate for change.",
                "A root cause or condition that the organisation can influence. Candidate injection points "
                "for breaking the chain of undesirable effects.",
                "Conjunctive cause \u2014 all inputs to this junctor must be present simultaneously to "
                "produce the downstream effect.",
            },
        .edgeTypeDescriptions =
            {
                "Sufficient cause \u2014 one Undesirable Effect drives another Undesirable Effect.",
                "Sufficient cause \u2014 an Undesirable Effect drives an Intermediate Effect.",
                "Sufficient cause \u2014 an Undesirable Effect also produces a Desirable Effect (to be "
                "preserved when eliminating the UDE).",
                "Sufficient cause \u2014 an Intermediate Effect drives an Undesirable Effect.",
                "Sufficient cause \u2014 one Intermediate Effect drives another Intermediate Effect.",
                "Sufficient cause \u2014 an Intermediate Effect also produces a Desirable Effect.",
                "Sufficient cause \u2014 a Desirable Effect has an unintended negative consequence.",
                "Sufficient cause \u2014 a Desirable Effect drives an Intermediate Effect.",
                "Sufficient cause \u2014 one Desirable Effect reinforces another Desirable Effect.",
                "Sufficient cause \u2014 a fixed environmental condition drives an Undesirable Effect.",
                "Sufficient cause \u2014 a fixed environmental condition drives an Intermediate Effect.",
                "Sufficient cause \u2014 a fixed environmental condition produces a Desirable Effect.",
                "Sufficient cause \u2014 a root cause under the organisation's control drives an Undesirable "
                "Effect. Primary injection candidate.",
                "Sufficient cause \u2014 a Changeable condition drives an Intermediate Effect.",
                "Sufficient cause \u2014 a Changeable condition also produces a Desirable Effect to "
                "preserve.",
                "An Undesirable Effect contributes to an AND junctor \u2014 must combine with all other "
                "inputs to produce the downstream effect.",
                "An Intermediate Effect contributes to an AND junctor.",
                "A Desirable Effect contributes to an AND junctor.",
                "A Given condition contributes to an AND junctor.",
                "A Changeable condition contributes to an AND junctor.",
                "An AND junctor \u2014 when all its inputs are present \u2014 drives an Undesirable Effect.",
                "An AND junctor drives an Intermediate Effect when all inputs are present.",
                "An AND junctor drives a Desirable Effect when all inputs are present.",
            },
        .udeFill = SemanticColor("crt.ude.fill", "#fdeef1"),
        .udeBorder = SemanticColor("crt.ude.border", "#c84060"),
        .udeText = SemanticColor("crt.ude.text", "#8a1830"),
        .imeFill = SemanticColor("crt.intermediate.fill", "#edfdf6"),
        .imeBorder = SemanticColor("crt.intermediate.border", "#20a068"),
        .imeText = SemanticColor("crt.intermediate.text", "#0a5838"),
        .deFill = SemanticColor("crt.desiredEffect.fill", "#d6faed"),
        .deBorder = SemanticColor("crt.desiredEffect.border", "#15784c"),
        .deText = SemanticColor("crt.desiredEffect.text", "#0a3d28"),
        .givFill = SemanticColor("crt.given.fill", "#edf0fd"),
        .givBorder = SemanticColor("crt.given.border", "#4858c8"),
        .givText = SemanticColor("crt.given.text", "#202878"),
        .chgFill = SemanticColor("crt.change.fill", "#fdf6ed"),
        .chgBorder = SemanticColor("crt.change.border", "#c07820"),
        .chgText = SemanticColor("crt.change.text", "#784808"),
    };
    // Each of the fifteen colours pairs a key of the form "crt.<role>.<part>" with a single hex
    // value. The keys spell out intermediate, desiredEffect, given and change where the field
    // names abbreviate them, so a search for a colour by its key must use the key string, not the
    // field name.
    return table;
}

} // namespace zgraph::Notations
