/*
 * Supplies the Transition Tree's content to the shared cause-effect tree machinery: identity,
 * documentation texts, per-type descriptions and card colours. Everything sits in one
 * CauseEffectTreeTable value, and the CauseEffectTree base reads it through table(). The notation
 * has no state of its own. Its types, its card looks and its installing all come from that shared
 * template, parameterised only by what this table holds.
 */
#include "notations/trt/transition_tree.hpp"

namespace zgraph::Notations {

// Returns a reference to a function-local static. Under C++ rules it is initialised once, on first
// call, with that first initialisation safe against concurrent callers, and it lives until program
// exit. Every reader of the table therefore sees the same object, and a caller may keep the
// reference for as long as it likes. No step rebuilds or changes it after that first call.
const CauseEffectTreeTable& TransitionTree::table() {
    // Designated initializers must follow the declaration order of CauseEffectTreeTable, so these
    // fields cannot be reordered here without reordering the struct. The id "TRT" is the registry
    // key. There are six node-type descriptions and twenty-three edge-type descriptions, matching
    // the six node and twenty-three edge types the notation installs. Of the edge descriptions,
    // fifteen are sufficient-cause links between the five kinds, five are links into the AND
    // junctor, and three are links out of it. The colour fields come in five groups, ude, ime, de,
    // giv and chg. Each group has a fill, a border and a text colour, and each colour is a key in
    // the "trt." namespace with a default hex value.
    static const CauseEffectTreeTable table{
        .id = "TRT",
        .description = "Provides a step-by-step action plan for implementing change by linking concrete "
                       "actions to their expected effects, answering 'How to cause the change?'",
        .purpose = "The Transition Tree is the most granular of the TOC Thinking Process tools. It specifies "
                   "each action required to implement a change, the existing reality that action acts on, "
                   "and the effect it produces \u2014 using sufficient-cause logic. Unlike a task list, "
                   "every step in a TRT is a logical claim you can verify and challenge. The TRT bridges the "
                   "gap between the strategic milestone plan (PRT) and actual execution, answering: \"How to "
                   "cause the change, step by step?\"",
        .whenToUse =
            {
                "Implementation planning: converting a Prerequisite Tree milestone plan into concrete, "
                "ordered actions.",
                "Communicating a change plan to the team executing it \u2014 making the 'why this action' "
                "visible, not just 'what to do'.",
                "Reviewing an action plan for logical soundness before execution begins.",
                "Post-implementation review: checking whether actions produced the expected effects and "
                "updating the tree.",
                "As the final step in a full TOC Thinking Process sequence (CRT \u2192 EC \u2192 FRT \u2192 "
                "PRT \u2192 TRT).",
            },
        .history =
            "The Transition Tree is the fifth and most tactical of the thinking-process tools of the Theory "
            "of Constraints: the implementation layer of the full analysis that runs from the Current "
            "Reality Tree through the Evaporating Cloud, the Future Reality Tree and the Prerequisite Tree. "
            "H. William Dettmer describes it in The Logical Thinking Process (2007), his systematic guide "
            "for practitioners. In practice, the TRT is used less frequently than the other tools because "
            "its level of detail is only warranted for complex, high-stakes change initiatives.",
        .references =
            {
                {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex "
                          "Problem Solving (ASQ Quality Press, 2007)",
                 .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
            },
        .nodeTypeDescriptions =
            {
                "An obstacle or resistance condition that must be overcome before the next action can "
                "succeed. Grounds the plan in observable reality.",
                "An expected result of a concrete action. Each action produces an effect that enables the "
                "next step in the implementation chain.",
                "The target condition the plan aims to reach. Confirms that the sequence of actions achieves "
                "the intended outcome.",
                "A condition already present in the environment that enables or constrains the planned "
                "actions \u2014 not itself an action.",
                "A concrete action taken by the implementer. The primary building block of the Transition "
                "Tree \u2014 actions drive all subsequent effects.",
                "Conjunctive cause \u2014 all inputs must be present together to produce the downstream "
                "effect.",
            },
        .edgeTypeDescriptions =
            {
                "Sufficient cause \u2014 an obstacle or resistance condition drives another obstacle.",
                "Sufficient cause \u2014 an obstacle, once overcome, leads to an Intermediate Effect.",
                "Sufficient cause \u2014 overcoming an obstacle directly produces the target Desirable "
                "Effect.",
                "Sufficient cause \u2014 an action's result reveals or triggers another obstacle to address.",
                "Sufficient cause \u2014 one action result enables the next step in the implementation "
                "chain.",
                "Sufficient cause \u2014 an action result leads to the target Desirable Effect.",
                "Sufficient cause \u2014 reaching a target state exposes a further obstacle. Captures "
                "cascading implementation challenges.",
                "Sufficient cause \u2014 one Desirable Effect enables a further intermediate step.",
                "Sufficient cause \u2014 one Desirable Effect reinforces or leads to another. A "
                "virtuous-cycle step.",
                "Sufficient cause \u2014 a pre-existing environmental condition gives rise to an obstacle.",
                "Sufficient cause \u2014 a pre-existing condition contributes to an Intermediate Effect.",
                "Sufficient cause \u2014 a pre-existing condition contributes to a Desirable Effect.",
                "Sufficient cause \u2014 a concrete action encounters an obstacle. Documents expected "
                "resistance.",
                "Sufficient cause \u2014 a concrete action produces an Intermediate Effect. The primary "
                "implementation link.",
                "Sufficient cause \u2014 a concrete action directly produces the target Desirable Effect.",
                "An obstacle contributes to an AND junctor \u2014 all inputs required together to produce "
                "the downstream effect.",
                "An Intermediate Effect contributes to an AND junctor.",
                "A Desirable Effect contributes to an AND junctor.",
                "A Given condition contributes to an AND junctor.",
                "A concrete action contributes to an AND junctor \u2014 combined with other inputs to "
                "produce the downstream effect.",
                "An AND junctor \u2014 when all inputs are present \u2014 produces an obstacle.",
                "An AND junctor drives an Intermediate Effect when all inputs are present.",
                "An AND junctor drives a Desirable Effect when all inputs are present.",
            },
        .udeFill = SemanticColor("trt.ude.fill", "#fdeef1"),
        .udeBorder = SemanticColor("trt.ude.border", "#c84060"),
        .udeText = SemanticColor("trt.ude.text", "#8a1830"),
        .imeFill = SemanticColor("trt.intermediate.fill", "#edfdf6"),
        .imeBorder = SemanticColor("trt.intermediate.border", "#20a068"),
        .imeText = SemanticColor("trt.intermediate.text", "#0a5838"),
        .deFill = SemanticColor("trt.desiredEffect.fill", "#d8fce0"),
        .deBorder = SemanticColor("trt.desiredEffect.border", "#18a848"),
        .deText = SemanticColor("trt.desiredEffect.text", "#085028"),
        .givFill = SemanticColor("trt.given.fill", "#edf0fd"),
        .givBorder = SemanticColor("trt.given.border", "#4858c8"),
        .givText = SemanticColor("trt.given.text", "#202878"),
        .chgFill = SemanticColor("trt.change.fill", "#fdf6ed"),
        .chgBorder = SemanticColor("trt.change.border", "#c07820"),
        .chgText = SemanticColor("trt.change.text", "#784808"),
    };
    return table;
}

} // namespace zgraph::Notations
