/*
 * Checks the legacy-import notation map against expected tables held in this file. It covers which
 * ZGL notation key a legacy domain maps to by its id, label or short name, when a domain counts as
 * the Basics notation, and how notation and node-type names are rebuilt. It also checks how a
 * legacy node type resolves to an exact, approximated or carried-over ZGL type. The tables are
 * compared by size and by each row, so an entry added to or dropped from either side fails. The
 * last test installs each mapped notation from the built-in registry and checks that every type
 * the mapping can produce exists there.
 */
#include "legacy/import/legacy_notation_map.hpp"

#include "legacy/model/domain.hpp"
#include "document_writer/legacy_document_writer.hpp"
#include "model/zgraph.hpp"
#include "notations/annotation/annotation.hpp"
#include "notations/registry/notation_registry.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace ZembrelLegacyImport;
using R = NodeTypeResolution;

namespace ZembrelLegacyImport {
// Readable failure messages.
void PrintTo(const NodeTypeResolution& r, std::ostream* out) {
    // The enum value indexes this array, so its order must follow NodeTypeResolution::Case: exact,
    // approximated, carryOver.
    const char* cases[] = {"exact", "approximated", "carryOver"};
    *out << cases[static_cast<int>(r.case_())] << "(" << r.name();
    // The reason is printed only when present; otherwise only the case and name are shown, e.g.
    // carryOver(Question).
    if (r.reason()) *out << ", reason: " << *r.reason();
    *out << ")";
}
} // namespace ZembrelLegacyImport

namespace {

// One expected entry of a string-to-notation-key table; both strings are compared as they stand.
struct Pair {
    const char* key;
    const char* value;
};

// Expected content of builtins(): stored domain ids, spaces included, mapped to ZGL notation keys,
// one row per key.
const Pair builtinRows[] = {
    {"com.zembrel.domains.ibis", "IBIS"},
    {"com.zembrel.domains.conceptmaps", "ConceptMap"},
    {"com.zembrel.domains.benefits", "BBS"},
    {"com.zembrel.domains.impact mapping", "ImpactMapping"},
    {"com.zembrel.domains.causal loop diagram", "CLD"},
    {"com.zembrel.domains.decisiontree", "DecisionTree"},
    {"com.zembrel.domains.toc.crt", "CRT"},
    {"com.zembrel.domains.toc.frt", "FRT"},
    {"com.zembrel.domains.toc.prt", "PRT"},
    {"com.zembrel.domains.toc.trt", "TRT"},
    {"com.zembrel.domains.toc.ec", "EC"},
    {"com.zembrel.domains.toc.gt", "GoalTree"},
};

// Expected content of builtinsByName(): the keys are already in normalise() form, so 'Causal Loop
// Diagram' and 'C.L.D.' reach CLD through them. Each notation has its long name and, except IBIS,
// a short form too.
const Pair byNameRows[] = {
    {"ibis", "IBIS"},
    {"conceptmaps", "ConceptMap"},
    {"cmap", "ConceptMap"},
    {"benefitbreakdownstructure", "BBS"},
    {"bbs", "BBS"},
    {"impactmapping", "ImpactMapping"},
    {"im", "ImpactMapping"},
    {"causalloopdiagram", "CLD"},
    {"cld", "CLD"},
    {"decisiontree", "DecisionTree"},
    {"dtree", "DecisionTree"},
    {"currentrealitytree", "CRT"},
    {"crt", "CRT"},
    {"futurerealitytree", "FRT"},
    {"frt", "FRT"},
    {"prerequisitetree", "PRT"},
    {"prt", "PRT"},
    {"transitiontree", "TRT"},
    {"trt", "TRT"},
    {"evaporatingcloud", "EC"},
    {"ec", "EC"},
    {"goaltree", "GoalTree"},
    {"gt", "GoalTree"},
};

// Expected entry of nodeTypes(): a legacy node-type name in normalised form within one notation,
// the ZGL type it becomes, and whether the match is exact. The reason stays empty for exact rows
// and is not used for them.
struct NodeTypeRow {
    const char* notation;
    const char* legacy;
    bool exact;
    const char* zgl;
    const char* reason;
};

// 63 rows over 12 notations, each (notation, legacy) pair distinct. A legacy name may recur across
// notations with its own result in each, as goal in ImpactMapping, TRT and GoalTree, or problem in
// CRT and FRT.
const NodeTypeRow nodeTypeRows[] = {
    {"IBIS", "question", true, "Question", ""},
    {"IBIS", "idea", true, "Answer", ""},
    {"IBIS", "pro", true, "Pro", ""},
    {"IBIS", "con", true, "Con", ""},
    {"IBIS", "decision", false, "Answer", "ZGL IBIS has no Decision type; the chosen answer is still an Answer"},
    {"IBIS", "highlightedidea", false, "Answer", "ZGL IBIS has no highlighted variant"},
    {"ConceptMap", "concept", true, "Concept", ""},
    {"ConceptMap", "emphasizedconcept", true, "EmphasizedConcept", ""},
    {"ConceptMap", "relation", true, "Relation", ""},
    {"ConceptMap", "unsureconcept", false, "Concept", "ZGL ConceptMap has no 'unsure' variant"},
    {"ConceptMap", "unsurerelation", false, "Relation", "ZGL ConceptMap has no 'unsure' variant"},
    {"BBS", "investmentobjective", true, "InvestmentObjective", ""},
    {"BBS", "benefit", true, "Benefit", ""},
    {"BBS", "observablebenefit", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "benefitmeasurable", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "measurablebenefit", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "benefitquantifiable", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "quantifiablebenefit", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "benefitfinancial", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "financialbenefit", false, "Benefit", "ZGL BBS has one Benefit type"},
    {"BBS", "businesschange", true, "BusinessChange", ""},
    {"BBS", "enabler", true, "Enabler", ""},
    {"ImpactMapping", "goal", true, "Goal", ""},
    {"ImpactMapping", "actor", true, "Actor", ""},
    {"ImpactMapping", "impact", true, "Impact", ""},
    {"ImpactMapping", "deliverable", true, "Deliverable", ""},
    {"CLD", "stock", true, "Stock", ""},
    {"DecisionTree", "decisionpoint", true, "DecisionPoint", ""},
    {"DecisionTree", "choice", true, "Choice", ""},
    {"DecisionTree", "outcome", true, "Outcome", ""},
    {"CRT", "problem", false, "UndesirableEffect", "the older CRT vocabulary called it a Problem"},
    {"CRT", "cause", false, "IntermediateEffect", "the older CRT vocabulary called it a Cause"},
    {"CRT", "undesirableeffect", true, "UndesirableEffect", ""},
    {"CRT", "intermediateeffect", true, "IntermediateEffect", ""},
    {"CRT", "desirableeffect", true, "DesirableEffect", ""},
    {"CRT", "given", true, "Given", ""},
    {"CRT", "changeable", true, "Changeable", ""},
    {"FRT", "problem", false, "UndesirableEffect", "the older FRT vocabulary called it a Problem"},
    {"FRT", "cause", false, "IntermediateEffect", "the older FRT vocabulary called it a Cause"},
    {"FRT", "undesirableeffect", true, "UndesirableEffect", ""},
    {"FRT", "intermediateeffect", true, "IntermediateEffect", ""},
    {"FRT", "desirableeffect", true, "DesirableEffect", ""},
    {"FRT", "given", true, "Given", ""},
    {"FRT", "changeable", true, "Changeable", ""},
    {"FRT", "injection", false, "Changeable", "an FRT injection is what ZGL calls a Changeable"},
    {"PRT", "objective", true, "Objective", ""},
    {"PRT", "obstacle", true, "Obstacle", ""},
    {"PRT", "intermediateobjective", true, "IntermediateObjective", ""},
    {"TRT", "intermediateeffect", true, "IntermediateEffect", ""},
    {"TRT", "given", true, "Given", ""},
    {"TRT", "goal", false, "DesirableEffect", "ZGL TRT states the goal as a DesirableEffect"},
    {"TRT", "positiveeffect", false, "DesirableEffect", "ZGL TRT has no separate positive effect"},
    {"TRT", "negativeeffect", false, "UndesirableEffect", "ZGL TRT has no separate negative effect"},
    {"TRT", "action", false, "Changeable", "a TRT action is what ZGL calls a Changeable"},
    {"EC", "want", true, "Want", ""},
    {"EC", "need", true, "Need", ""},
    {"EC", "conflict", true, "Conflict", ""},
    {"EC", "commonobjective", true, "CommonObjective", ""},
    {"EC", "solution", true, "Solution", ""},
    {"EC", "assumption", true, "Assumption", ""},
    {"GoalTree", "goal", true, "Goal", ""},
    {"GoalTree", "criticalsuccessfactor", true, "CriticalSuccessFactor", ""},
    {"GoalTree", "necessarycondition", true, "NecessaryCondition", ""},
};

// Builds the resolution a row stands for; the row's reason is passed only for approximated rows.
R expected(const NodeTypeRow& row) { return row.exact ? R::exact(row.zgl) : R::approximated(row.zgl, row.reason); }

} // namespace

// Equal size plus a successful at() for each row shows the table holds exactly these pairs. A
// built-in id resolves on its own. It is never Basics, even with a Basics label and a bas short
// name, because the id decides first.
TEST(LegacyNotationMapTables, BuiltinDomainIds) {
    ASSERT_EQ(LegacyNotationMap::builtins().size(), std::size(builtinRows));
    for (const Pair& row : builtinRows) {
        EXPECT_EQ(LegacyNotationMap::builtins().at(row.key), row.value);
        EXPECT_EQ(LegacyNotationMap::zglNotation(row.key, std::nullopt, std::nullopt), row.value) << row.key;
        EXPECT_FALSE(LegacyNotationMap::isBasics(row.key, "Basics", "bas")) << row.key;
    }
    // Ids are compared as they stand: no normalising, case counts.
    EXPECT_EQ(LegacyNotationMap::zglNotation("com.zembrel.domains.IBIS", std::nullopt, std::nullopt), std::nullopt);
    // The stored id keeps its space, so the joined spelling misses.
    EXPECT_EQ(LegacyNotationMap::zglNotation("com.zembrel.domains.impactmapping", std::nullopt, std::nullopt),
              std::nullopt);
}

// my.domain is no built-in id, so each row is reached first through the label alone and then
// through the short name alone.
TEST(LegacyNotationMapTables, BuiltinNames) {
    ASSERT_EQ(LegacyNotationMap::builtinsByName().size(), std::size(byNameRows));
    for (const Pair& row : byNameRows) {
        EXPECT_EQ(LegacyNotationMap::builtinsByName().at(row.key), row.value);
        EXPECT_EQ(LegacyNotationMap::zglNotation("my.domain", row.key, std::nullopt), row.value) << row.key;
        EXPECT_EQ(LegacyNotationMap::zglNotation("my.domain", std::nullopt, row.key), row.value) << row.key;
    }
}

TEST(LegacyNotationMapTables, EveryNodeTypeRow) {
    // Collects the distinct pairs so that the count below catches a duplicated row.
    std::set<std::pair<std::string, std::string>> rows;
    for (const NodeTypeRow& row : nodeTypeRows) {
        rows.emplace(row.notation, row.legacy);
        // By local name and by label alike.
        EXPECT_EQ(LegacyNotationMap::resolve(row.legacy, std::nullopt, row.notation, false), expected(row))
            << row.notation << " " << row.legacy;
        // zzz matches no row, so the result must come from the label, the second candidate.
        EXPECT_EQ(LegacyNotationMap::resolve("zzz", row.legacy, row.notation, false), expected(row))
            << row.notation << " " << row.legacy;
        // The Basics notation never reads the tables.
        EXPECT_NE(LegacyNotationMap::resolve(row.legacy, std::nullopt, row.notation, true), expected(row))
            << row.notation << " " << row.legacy;
    }
    // 63 is the number of rows in nodeTypeRows; a repeated pair would shrink the set and fail
    // here.
    EXPECT_EQ(rows.size(), 63u);

    // A row of one notation means nothing in another.
    for (const auto& notation : LegacyNotationMap::builtins()) {
        for (const NodeTypeRow& row : nodeTypeRows) {
            // Rows of the notation itself are skipped. So are names the other notation lists as
            // well, such as goal or problem, since those resolve there by its own row.
            if (notation.second == row.notation || rows.contains({notation.second, row.legacy})) continue;
            // Only the case is checked; the carried-over name depends on the row's spelling.
            EXPECT_EQ(LegacyNotationMap::resolve(row.legacy, std::nullopt, notation.second, false).case_(),
                      R::Case::carryOver)
                << notation.second << " " << row.legacy;
        }
    }
}

// normalise keeps letters and digits, lower-cased, and drops spaces, punctuation, underscores and
// brackets.
TEST(LegacyNotationMap, Normalise) {
    EXPECT_EQ(LegacyNotationMap::normalise("Causal Loop Diagram"), "causalloopdiagram");
    EXPECT_EQ(LegacyNotationMap::normalise("Goal-Tree"), "goaltree");
    EXPECT_EQ(LegacyNotationMap::normalise("C.L.D."), "cld");
    EXPECT_EQ(LegacyNotationMap::normalise("Step_2 (v3)"), "step2v3");
    // Letters and digits outside ASCII are kept and lower-cased too; the spaces and the arrow
    // symbol go.
    EXPECT_EQ(LegacyNotationMap::normalise("\u00C4rger \u2192 \u0663\u00BD"), "\u00E4rger\u0663\u00BD");
    // Input with no letter or digit gives the empty string.
    EXPECT_EQ(LegacyNotationMap::normalise("!? \u2014 "), "");
}

TEST(LegacyNotationMap, ZglNotationOfADomain) {
    // A built-in id outranks both the label and the short name.
    EXPECT_EQ(LegacyNotationMap::zglNotation("com.zembrel.domains.toc.crt", "Concept Maps", "IBIS"), "CRT");
    // Current Reality Tree normalises to currentrealitytree, which is a builtinsByName key.
    EXPECT_EQ(LegacyNotationMap::zglNotation("my.crt", "Current Reality Tree", std::nullopt), "CRT");
    // The label Loops is unknown, so the short name C.L.D., normalised to cld, decides.
    EXPECT_EQ(LegacyNotationMap::zglNotation("my.cld", "Loops", "C.L.D."), "CLD");
    // (old) makes the key currentrealitytreeold; there is no prefix matching, so nothing is found.
    EXPECT_EQ(LegacyNotationMap::zglNotation("my.crt", "Current Reality Tree (old)", std::nullopt), std::nullopt);
    EXPECT_EQ(LegacyNotationMap::zglNotation("my.x", "IBIS", "crt"), "IBIS");  // the label comes first
    // An empty id, label and short name find nothing and give nullopt rather than a default.
    EXPECT_EQ(LegacyNotationMap::zglNotation("", "", ""), std::nullopt);
}

// A domain is Basics by the Basics id whatever its label, or else by a label or short name that
// normalises to basics or bas. A built-in notation id rules it out.
TEST(LegacyNotationMap, IsBasics) {
    EXPECT_TRUE(LegacyNotationMap::isBasics("com.zembrel.domains.basics", "IBIS", std::nullopt));
    EXPECT_TRUE(LegacyNotationMap::isBasics("my.basics", "Basics", std::nullopt));
    EXPECT_TRUE(LegacyNotationMap::isBasics("my.basics", "BAS", std::nullopt));
    EXPECT_TRUE(LegacyNotationMap::isBasics("my.basics", "b-a-s-i-c-s", std::nullopt));
    EXPECT_TRUE(LegacyNotationMap::isBasics("my.basics", std::nullopt, "bAs"));
    EXPECT_TRUE(LegacyNotationMap::isBasics("my.basics", "Other", "Basics"));
    EXPECT_FALSE(LegacyNotationMap::isBasics("com.zembrel.domains.ibis", "Basics", "bas"));
    // The id check is exact, so an upper-case Basics id does not count, and there is no label or
    // short name to fall back on.
    EXPECT_FALSE(LegacyNotationMap::isBasics("com.zembrel.domains.Basics", std::nullopt, std::nullopt));
    // Basics 2 normalises to basics2, which is not accepted.
    EXPECT_FALSE(LegacyNotationMap::isBasics("my.basics", "Basics 2", std::nullopt));
    EXPECT_FALSE(LegacyNotationMap::isBasics("", std::nullopt, std::nullopt));
}

TEST(LegacyNotationMap, ADomainIsAskedByItsIdLabelAndShortName) {
    zgtest::LegacyDocumentWriter doc;
    const auto domain = [&](const char* id, std::optional<std::string> label,
                            std::optional<std::string> shortName) -> const ZembrelDataModel::Domain& {
        auto& d = doc.domain("x");
        // The Domain overloads read the domainID, label and shortName attributes; an empty
        // AttributeValue leaves the label or short name unset.
        d.setValue("domainID", std::string(id));
        d.setValue("label", label ? objectstore::AttributeValue(*label) : objectstore::AttributeValue());
        d.setValue("shortName", shortName ? objectstore::AttributeValue(*shortName) : objectstore::AttributeValue());
        // The writer's object is cast to the model's Domain, which the overloads take; a wrong
        // type throws std::bad_cast.
        return dynamic_cast<const ZembrelDataModel::Domain&>(d);
    };
    const auto& ibisLabelledBasics = domain("com.zembrel.domains.ibis", "Basics", std::nullopt);
    // The built-in id again beats the Basics label, both for the notation and for isBasics.
    EXPECT_EQ(LegacyNotationMap::zglNotation(ibisLabelledBasics), "IBIS");
    EXPECT_FALSE(LegacyNotationMap::isBasics(ibisLabelledBasics));
    const auto& loops = domain("my.loops", std::nullopt, "C.L.D.");
    EXPECT_EQ(LegacyNotationMap::zglNotation(loops), "CLD");
    EXPECT_FALSE(LegacyNotationMap::isBasics(loops));
    const auto& mine = domain("my.basics", "Mine", "bas");
    // The short name bas makes it Basics, yet Basics is no ZGL notation key, so zglNotation gives
    // nullopt.
    EXPECT_EQ(LegacyNotationMap::zglNotation(mine), std::nullopt);
    EXPECT_TRUE(LegacyNotationMap::isBasics(mine));
}

// reconstructedName builds a PascalCase name from the label when one is given, else from the id,
// splitting words at spaces and dots.
TEST(LegacyNotationMap, Names) {
    EXPECT_EQ(LegacyNotationMap::reconstructedName("my.domain", "risk register"), "RiskRegister");
    EXPECT_EQ(LegacyNotationMap::reconstructedName("com.zembrel.domains.my plan", std::nullopt),
              "ComZembrelDomainsMyPlan");
    // An empty label is still taken as the source and yields nothing, so the fixed LegacyNotation
    // is used rather than a name from the id.
    EXPECT_EQ(LegacyNotationMap::reconstructedName("my.domain", ""), "LegacyNotation");
    EXPECT_EQ(LegacyNotationMap::reconstructedName("\u2014", std::nullopt), "LegacyNotation");
    // A name may not start with a digit, so N is put in front: 7 habits becomes N7Habits.
    EXPECT_EQ(LegacyNotationMap::reconstructedName("x", "7 habits"), "N7Habits");
    // Slugs of 40 characters at most.
    EXPECT_EQ(LegacyNotationMap::reconstructedName("x", std::string(50, 'a')), "A" + std::string(39, 'a'));
    // Whole words are added only while they fit. Three ten-letter words make 30; the fourth would
    // make 41, so it is dropped rather than cut.
    EXPECT_EQ(LegacyNotationMap::reconstructedName("x", "abcdefghij abcdefghij abcdefghij abcdefghijk"),
              "AbcdefghijAbcdefghijAbcdefghij");

    // carryOverName prefers the label and falls back to the local name; the first letter is
    // upper-cased.
    EXPECT_EQ(LegacyNotationMap::carryOverName("risk", std::nullopt), "Risk");
    EXPECT_EQ(LegacyNotationMap::carryOverName("risk", "big risk"), "BigRisk");
    EXPECT_EQ(LegacyNotationMap::carryOverName("risk", ""), "Risk");  // falls back to the local name
    // When neither text yields a name, the fixed LegacyType is used.
    EXPECT_EQ(LegacyNotationMap::carryOverName("\u00E9\u00E9", "\u2014"), "LegacyType");
    // A leading underscore is kept, and the letter after it stays lower-case.
    EXPECT_EQ(LegacyNotationMap::carryOverName("_x", std::nullopt), "_x");
    // The 40-character limit holds here too: 45 letters become 40.
    EXPECT_EQ(LegacyNotationMap::carryOverName(std::string(45, 'q'), std::nullopt), "Q" + std::string(39, 'q'));
}

// resolve takes the local name, label, target notation key and Basics flag. Candidates are
// normalised before lookup, so Idea finds idea and Highlighted Idea finds highlightedidea.
TEST(LegacyNotationMap, ResolveByName) {
    EXPECT_EQ(LegacyNotationMap::resolve("Idea", std::nullopt, "IBIS", false), R::exact("Answer"));
    EXPECT_EQ(LegacyNotationMap::resolve("Decision", std::nullopt, "IBIS", false),
              R::approximated("Answer", "ZGL IBIS has no Decision type; the chosen answer is still an Answer"));
    EXPECT_EQ(LegacyNotationMap::resolve("Highlighted Idea", std::nullopt, "IBIS", false),
              R::approximated("Answer", "ZGL IBIS has no highlighted variant"));
    // Gadget matches no IBIS row, so the label is tried next and matches exactly.
    EXPECT_EQ(LegacyNotationMap::resolve("Gadget", "Question", "IBIS", false), R::exact("Question"));
    // The local name is the first candidate.
    EXPECT_EQ(LegacyNotationMap::resolve("Pro", "Question", "IBIS", false), R::exact("Pro"));
    // Carried over under the texts as given, not normalised.
    EXPECT_EQ(LegacyNotationMap::resolve("my risk", "Big Risk", "IBIS", false), R::carryOver("BigRisk"));
    // Without a notation key there is no table to read, so the local name is carried over.
    EXPECT_EQ(LegacyNotationMap::resolve("Question", std::nullopt, std::nullopt, false), R::carryOver("Question"));
    // ADTree has no node-type rows here, so Goal is carried over.
    EXPECT_EQ(LegacyNotationMap::resolve("Goal", std::nullopt, "ADTree", false), R::carryOver("Goal"));
    EXPECT_EQ(LegacyNotationMap::resolve("Goal", std::nullopt, "Unknown", false), R::carryOver("Goal"));
    // An empty local name yields no carried name and falls back to LegacyType.
    EXPECT_EQ(LegacyNotationMap::resolve("", std::nullopt, "IBIS", false), R::carryOver("LegacyType"));
    // The same fallback holds with the Basics flag set and an empty label.
    EXPECT_EQ(LegacyNotationMap::resolve("--", "", "IBIS", true), R::carryOver("LegacyType"));
    // Target keys are compared exactly.
    EXPECT_EQ(LegacyNotationMap::resolve("Idea", std::nullopt, "ibis", false), R::carryOver("Idea"));
}

TEST(LegacyNotationMap, ResolveJunctors) {
    // One junctor case: local name, optional label, target notation key, Basics flag and the
    // expected result.
    struct Row {
        const char* localName;
        std::optional<std::string> label;
        std::optional<std::string> into;
        bool basics;
        R result;
    };
    // As the rows show, an AND junctor becomes AndJunctor in CRT, FRT, TRT and ADTree. EC maps
    // both AND and OR junctors to OrJunctor, and PRT maps any junctor candidate, even plain
    // Junctor, to OR. Other cases are carried over, with carryOverName keeping capitals, as in
    // ANDJunctor. The Basics flag does not stop the junctor rule.
    const Row rows[] = {
        {"AND Junctor", std::nullopt, "CRT", false, R::exact("AndJunctor")},
        {"AND Junctor", std::nullopt, "FRT", false, R::exact("AndJunctor")},
        {"AND Junctor", std::nullopt, "TRT", false, R::exact("AndJunctor")},
        {"AND Junctor", std::nullopt, "ADTree", false, R::exact("AndJunctor")},
        {"AND Junctor", std::nullopt, "EC", false, R::exact("OrJunctor")},
        {"AND Junctor", std::nullopt, "PRT", false, R::exact("OR")},
        {"AND Junctor", std::nullopt, "IBIS", false, R::carryOver("ANDJunctor")},
        {"OR Junctor", std::nullopt, "CRT", false, R::carryOver("ORJunctor")},
        {"Or-Junctor", std::nullopt, "EC", true, R::exact("OrJunctor")},
        {"Junctor", std::nullopt, "PRT", false, R::exact("OR")},
        {"Junctor", std::nullopt, std::nullopt, false, R::carryOver("Junctor")},
        {"Junctor", std::nullopt, std::nullopt, true, R::carryOver("Junctor")},
        {"AndJunctor", std::nullopt, std::nullopt, true, R::carryOver("AndJunctor")},
        {"AndJunctor", std::nullopt, "IBIS", true, R::carryOver("AndJunctor")},
        {"Link", "and junctor", "TRT", false, R::exact("AndJunctor")},  // the label is a candidate too
        {"Junctor", "Band", "CRT", false, R::carryOver("Band")},      // "and" counts only in a junctor candidate
        {"Junctor", "Question", "IBIS", false, R::exact("Question")}, // a junctor pass that finds nothing
    };
    // The failure message shows the local name, the target key (- when there is none) and the
    // Basics flag as 0 or 1.
    for (const Row& row : rows)
        EXPECT_EQ(LegacyNotationMap::resolve(row.localName, row.label, row.into, row.basics), row.result)
            << row.localName << " / " << row.into.value_or("-") << " / " << row.basics;
}

TEST(LegacyNotationMap, ResolveBasicsTypes) {
    // The approximation reason that the Basics Problem rule gives.
    const std::string problemReason = "the basics 'Problem' marker is ZGL's Warning";
    // The Basics rule gives the same results with no target notation, IBIS or CRT.
    for (const std::optional<std::string>& into : {std::optional<std::string>(), std::optional<std::string>("IBIS"),
                                                   std::optional<std::string>("CRT")}) {
        EXPECT_EQ(LegacyNotationMap::resolve("Note", std::nullopt, into, true), R::exact("Annotation"));
        EXPECT_EQ(LegacyNotationMap::resolve("Problem", std::nullopt, into, true),
                  R::approximated("Warning", problemReason));
        // The label is a candidate here too, and it matches regardless of case.
        EXPECT_EQ(LegacyNotationMap::resolve("Gadget", "NOTE", into, true), R::exact("Annotation"));
        // Only the exact names count; the plural Notes normalises to notes and is carried over.
        EXPECT_EQ(LegacyNotationMap::resolve("Notes", std::nullopt, into, true), R::carryOver("Notes"));
    }
    // Outside the Basics notation a Problem is looked up in the tables.
    EXPECT_EQ(LegacyNotationMap::resolve("Problem", std::nullopt, "CRT", false),
              R::approximated("UndesirableEffect", "the older CRT vocabulary called it a Problem"));
    // Note is not a CRT row, so outside Basics it is carried over.
    EXPECT_EQ(LegacyNotationMap::resolve("Note", std::nullopt, "CRT", false), R::carryOver("Note"));
}

// reason() is nullopt for carried-over results. Equality covers the case as well as the name, so
// exact(A) and carryOver(A) differ.
TEST(NodeTypeResolution, Accessors) {
    EXPECT_EQ(R::exact("A").name(), "A");
    EXPECT_EQ(R::approximated("B", "why").name(), "B");
    EXPECT_EQ(R::approximated("B", "why").reason(), "why");
    EXPECT_EQ(R::carryOver("C").reason(), std::nullopt);
    EXPECT_EQ(R::carryOver("C").case_(), R::Case::carryOver);
    EXPECT_NE(R::exact("A"), R::carryOver("A"));
}

// Every key the mapping names is in the built-in registry and installs every node type the mapping
// gives for it; "Annotation" and "Warning" come with the Annotation extension.
TEST(LegacyNotationMapRegistry, MappedNodeTypesExistInTheRegistrysNotations) {
    // Every notation key the map can produce, from domain ids, names and node-type tables, plus
    // the junctor keys.
    std::set<std::string> keys;
    for (const auto& [id, key] : LegacyNotationMap::builtins())
        keys.insert(key);
    for (const auto& [name, key] : LegacyNotationMap::builtinsByName())
        keys.insert(key);
    for (const auto& [key, table] : LegacyNotationMap::nodeTypes())
        keys.insert(key);
    for (const char* key : {"CRT", "FRT", "TRT", "ADTree", "EC", "PRT"})  // the keys that give junctors
        keys.insert(key);

    // Names that reach the junctor and Basics rules of `resolve`.
    const std::pair<const char*, bool> probes[] = {{"AND Junctor", false}, {"OR Junctor", false}, {"Junctor", false},
                                                   {"AndJunctor", true},   {"OrJunctor", true},   {"Note", true},
                                                   {"Problem", true}};
    for (const std::string& key : keys) {
        // A null entry means the key has no built-in notation; ASSERT stops the test there.
        const zgraph::NotationEntry* entry = zgraph::Notations::NotationRegistry::builtIn().entry(key);
        ASSERT_NE(entry, nullptr) << key << " is not in the built-in registry";
        // Installs the notation into an empty graph with the standard attributes, then adds the
        // Annotation extension's node types so that Annotation and Warning are present too.
        const zgraph::ZGraph graph =
            zgraph::Notations::Annotation::addNodeTypes(entry->install(zgraph::ZGraph().defineStandardAttributes()));
        std::set<std::string> names;
        // Every ZGL name the key's table gives, exact or approximated.
        if (auto table = LegacyNotationMap::nodeTypes().find(key); table != LegacyNotationMap::nodeTypes().end())
            for (const auto& [legacy, resolution] : table->second)
                names.insert(resolution.name());
        for (const auto& [probe, basics] : probes) {
            const R resolution = LegacyNotationMap::resolve(probe, std::nullopt, key, basics);
            // Carried-over names need not exist in the registry, so only mapped results are
            // checked.
            if (resolution.case_() != R::Case::carryOver) names.insert(resolution.name());
        }
        for (const std::string& name : names)
            EXPECT_TRUE(graph.has(zgraph::NodeTypeId(name))) << key << ": " << name;
    }
}
