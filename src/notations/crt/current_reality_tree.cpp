#include "notations/crt/current_reality_tree.hpp"

namespace zgraph::Notations {

using Crt = CurrentRealityTree;

// ---- Types ----

std::vector<NodeTypeDefinition> Crt::NodeTypes::allDefinitions() {
    return describedAs({
        "A symptom or problem currently observed in the system \u2014 the 'undesirable effect' the analysis "
        "aims to eliminate.",
        "A cause-and-effect step between root causes and the top-level undesirable effects. Neither the root "
        "cause nor the final symptom.",
        "A positive condition in the system. Included to show that some causes also produce good outcomes "
        "that must be preserved.",
        "A condition taken as fixed by the environment \u2014 not under the organisation's control and not a "
        "candidate for change.",
        "A root cause or condition that the organisation can influence. Candidate injection points for "
        "breaking the chain of undesirable effects.",
        "Conjunctive cause \u2014 all inputs to this junctor must be present simultaneously to produce the "
        "downstream effect.",
    });
}

std::vector<EdgeTypeDefinition> Crt::EdgeTypes::allDefinitions() {
    return describedAs({
        "Sufficient cause \u2014 one Undesirable Effect drives another Undesirable Effect.",
        "Sufficient cause \u2014 an Undesirable Effect drives an Intermediate Effect.",
        "Sufficient cause \u2014 an Undesirable Effect also produces a Desirable Effect (to be preserved "
        "when eliminating the UDE).",
        "Sufficient cause \u2014 an Intermediate Effect drives an Undesirable Effect.",
        "Sufficient cause \u2014 one Intermediate Effect drives another Intermediate Effect.",
        "Sufficient cause \u2014 an Intermediate Effect also produces a Desirable Effect.",
        "Sufficient cause \u2014 a Desirable Effect has an unintended negative consequence.",
        "Sufficient cause \u2014 a Desirable Effect drives an Intermediate Effect.",
        "Sufficient cause \u2014 one Desirable Effect reinforces another Desirable Effect.",
        "Sufficient cause \u2014 a fixed environmental condition drives an Undesirable Effect.",
        "Sufficient cause \u2014 a fixed environmental condition drives an Intermediate Effect.",
        "Sufficient cause \u2014 a fixed environmental condition produces a Desirable Effect.",
        "Sufficient cause \u2014 a root cause under the organisation's control drives an Undesirable Effect. "
        "Primary injection candidate.",
        "Sufficient cause \u2014 a Changeable condition drives an Intermediate Effect.",
        "Sufficient cause \u2014 a Changeable condition also produces a Desirable Effect to preserve.",
        "An Undesirable Effect contributes to an AND junctor \u2014 must combine with all other inputs to "
        "produce the downstream effect.",
        "An Intermediate Effect contributes to an AND junctor.",
        "A Desirable Effect contributes to an AND junctor.",
        "A Given condition contributes to an AND junctor.",
        "A Changeable condition contributes to an AND junctor.",
        "An AND junctor \u2014 when all its inputs are present \u2014 drives an Undesirable Effect.",
        "An AND junctor drives an Intermediate Effect when all inputs are present.",
        "An AND junctor drives a Desirable Effect when all inputs are present.",
    });
}

// ---- Identity and documentation ----

NotationId Crt::id() {
    return NotationId("CRT");
}

std::string Crt::description() {
    return "Reveals root causes of problems by tracing cause-and-effect links from Undesirable Effects down "
           "to core drivers, answering 'What to change?'";
}

std::string Crt::purpose() {
    return "The Current Reality Tree starts with a set of Undesirable Effects (UDEs) \u2014 problems you can "
           "observe right now \u2014 and traces their cause-and-effect relationships downward until you find "
           "the root cause that drives most or all of them. Because everything is connected through "
           "\"If\u2026 then\u2026\" sufficient-cause logic, every link in the tree is verifiable. "
           "Identifying the root cause answers the first Theory of Constraints question: \"What to change?\"";
}

std::vector<std::string> Crt::whenToUse() {
    return {
        "Root cause analysis when multiple symptoms suggest a shared underlying cause.",
        "Organisational problem-solving: finding the core policy or constraint that generates most UDEs.",
        "Before designing a solution: confirming what the actual root cause is, not just the most visible "
        "symptom.",
        "Team alignment: building shared understanding of why things are the way they are, using logic "
        "everyone can challenge.",
        "As the first step in a full TOC Thinking Process analysis before the Evaporating Cloud (EC) and "
        "Future Reality Tree (FRT).",
    };
}

std::string Crt::history() {
    return "The Current Reality Tree is the first of the five thinking-process tools that Eliyahu M. "
           "Goldratt developed for the Theory of Constraints in the late 1980s and early 1990s. The ideas of "
           "the theory first reached a wide audience through the business novel The Goal (1984), written "
           "with Jeff Cox, and the thinking processes were formalised in It's Not Luck (1994). H. William "
           "Dettmer's The Logical Thinking Process (2007), a systematic guide for practitioners, is the "
           "standard reference for building the tree.";
}

std::vector<NotationReference> Crt::references() {
    return {
        {.title = "Eliyahu M. Goldratt and Jeff Cox: The Goal: A Process of Ongoing Improvement (North River "
                  "Press, 1984)",
         .url = "https://search.worldcat.org/search?q=The+Goal+A+Process+of+Ongoing+Improvement+Goldratt"},
        {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex Problem "
                  "Solving (ASQ Quality Press, 2007)",
         .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
        {.title = "Theory of constraints (Wikipedia)",
         .url = "https://en.wikipedia.org/wiki/Theory_of_constraints"},
    };
}

// ---- Colours ----

const SemanticColor& Crt::udeFill() {
    static const SemanticColor color("crt.ude.fill", "#fdeef1");
    return color;
}
const SemanticColor& Crt::udeBorder() {
    static const SemanticColor color("crt.ude.border", "#c84060");
    return color;
}
const SemanticColor& Crt::udeText() {
    static const SemanticColor color("crt.ude.text", "#8a1830");
    return color;
}
const SemanticColor& Crt::imeFill() {
    static const SemanticColor color("crt.intermediate.fill", "#edfdf6");
    return color;
}
const SemanticColor& Crt::imeBorder() {
    static const SemanticColor color("crt.intermediate.border", "#20a068");
    return color;
}
const SemanticColor& Crt::imeText() {
    static const SemanticColor color("crt.intermediate.text", "#0a5838");
    return color;
}
const SemanticColor& Crt::deFill() {
    static const SemanticColor color("crt.desiredEffect.fill", "#d6faed");
    return color;
}
const SemanticColor& Crt::deBorder() {
    static const SemanticColor color("crt.desiredEffect.border", "#15784c");
    return color;
}
const SemanticColor& Crt::deText() {
    static const SemanticColor color("crt.desiredEffect.text", "#0a3d28");
    return color;
}
const SemanticColor& Crt::givFill() {
    static const SemanticColor color("crt.given.fill", "#edf0fd");
    return color;
}
const SemanticColor& Crt::givBorder() {
    static const SemanticColor color("crt.given.border", "#4858c8");
    return color;
}
const SemanticColor& Crt::givText() {
    static const SemanticColor color("crt.given.text", "#202878");
    return color;
}
const SemanticColor& Crt::chgFill() {
    static const SemanticColor color("crt.change.fill", "#fdf6ed");
    return color;
}
const SemanticColor& Crt::chgBorder() {
    static const SemanticColor color("crt.change.border", "#c07820");
    return color;
}
const SemanticColor& Crt::chgText() {
    static const SemanticColor color("crt.change.text", "#784808");
    return color;
}

} // namespace zgraph::Notations
