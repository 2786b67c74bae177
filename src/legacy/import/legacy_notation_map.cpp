/*
 * Maps legacy domains and node types onto ZGL's built-in notations. A domain matches by exact id
 * in builtins(), else by its normalised label or short name in builtinsByName(). A node type is
 * resolved within a target notation key: junctor rules come first, then either the nodeTypes()
 * table for that key or the fixed Basics rules. The result is exact, approximated with a reason,
 * or carried over under a slug name. Every table is a function-local static built on first call
 * and only read afterwards.
 */
#include "legacy/import/legacy_notation_map.hpp"

#include "legacy/import/identifier_minter.hpp"
#include "legacy/model/domain.hpp"
#include "text/text_ops.hpp"

#include <initializer_list>
#include <vector>

namespace ZembrelLegacyImport {

namespace text = zgraph::text;

// Every payload alternative has a name field, so a single generic visitor returns it; the
// reference points into payload_ and lives as long as this resolution.
const std::string& NodeTypeResolution::name() const noexcept {
    return std::visit([](const auto& r) -> const std::string& { return r.name; }, payload_);
}

// Only the Approximated alternative carries a reason; Exact and CarryOver give nullopt.
std::optional<std::string> NodeTypeResolution::reason() const {
    if (const auto* a = std::get_if<Approximated>(&payload_)) return a->reason;
    return std::nullopt;
}

namespace {

// Slug limit for reconstructed notation and carried-over type names.
constexpr std::int64_t nameSlugLength = 40;

// An absent key matches nothing. Otherwise each candidate is compared with text::equal and the
// first hit returns true.
bool isOneOf(std::optional<std::string_view> key, std::initializer_list<std::string_view> keys) {
    if (!key) return false;
    for (std::string_view k : keys)
        if (text::equal(*key, k)) return true;
    return false;
}

// The slug is cut to nameSlugLength before its first letter is capitalised. It can come out empty,
// so callers supply their own fallbacks.
std::string capitalisedSlug(std::string_view source) {
    return text::capitalizedFirst(IdentifierMinter::slug(source, nameSlugLength));
}

} // namespace

// Lowercasing happens before filtering, and the walk goes by whole characters rather than bytes.
// For example, "Impact Mapping" becomes "impactmapping". Input made only of punctuation or spaces
// gives an empty string.
std::string LegacyNotationMap::normalise(std::string_view textToNormalise) {
    std::string lower = text::lowercased(textToNormalise);
    std::string out;
    out.reserve(lower.size());
    for (std::string_view character : text::characters(lower))
        if (text::isLetter(character) || text::isNumber(character)) out.append(character);
    return out;
}

// Keys are exact legacy ids, some with spaces, and zglNotation and isBasics look them up without
// normalising.
const LegacyNotationMap::Table& LegacyNotationMap::builtins() {
    static const Table table{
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
    return table;
}

// Keys are already in normalise() form because lookups normalise the name first. Full names and
// abbreviations share a value: "causalloopdiagram" and "cld" both give "CLD".
const LegacyNotationMap::Table& LegacyNotationMap::builtinsByName() {
    static const Table table{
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
    return table;
}

// Inner keys are normalised legacy type names, the same form as the candidates resolve() builds.
// Outer keys are the ZGL notation keys that zglNotation returns.
const std::map<std::string, LegacyNotationMap::NodeTypeTable, text::Less>& LegacyNotationMap::nodeTypes() {
    using R = NodeTypeResolution;
    static const std::map<std::string, NodeTypeTable, text::Less> tables = [] {
        // These reason strings are shared by several rows below.
        const std::string oneBenefit = "ZGL BBS has one Benefit type";
        const std::string noUnsure = "ZGL ConceptMap has no 'unsure' variant";
        std::map<std::string, NodeTypeTable, text::Less> t;
        t.emplace("IBIS", NodeTypeTable{
            {"question", R::exact("Question")},
            {"idea", R::exact("Answer")},
            {"pro", R::exact("Pro")},
            {"con", R::exact("Con")},
            {"decision", R::approximated("Answer", "ZGL IBIS has no Decision type; the chosen answer is still an Answer")},
            {"highlightedidea", R::approximated("Answer", "ZGL IBIS has no highlighted variant")},
        });
        t.emplace("ConceptMap", NodeTypeTable{
            {"concept", R::exact("Concept")},
            {"emphasizedconcept", R::exact("EmphasizedConcept")},
            {"relation", R::exact("Relation")},
            {"unsureconcept", R::approximated("Concept", noUnsure)},
            {"unsurerelation", R::approximated("Relation", noUnsure)},
        });
        t.emplace("BBS", NodeTypeTable{
            {"investmentobjective", R::exact("InvestmentObjective")},
            {"benefit", R::exact("Benefit")},
            {"observablebenefit", R::approximated("Benefit", oneBenefit)},
            {"benefitmeasurable", R::approximated("Benefit", oneBenefit)},
            {"measurablebenefit", R::approximated("Benefit", oneBenefit)},
            {"benefitquantifiable", R::approximated("Benefit", oneBenefit)},
            {"quantifiablebenefit", R::approximated("Benefit", oneBenefit)},
            {"benefitfinancial", R::approximated("Benefit", oneBenefit)},
            {"financialbenefit", R::approximated("Benefit", oneBenefit)},
            {"businesschange", R::exact("BusinessChange")},
            {"enabler", R::exact("Enabler")},
        });
        t.emplace("ImpactMapping", NodeTypeTable{
            {"goal", R::exact("Goal")},
            {"actor", R::exact("Actor")},
            {"impact", R::exact("Impact")},
            {"deliverable", R::exact("Deliverable")},
        });
        t.emplace("CLD", NodeTypeTable{
            {"stock", R::exact("Stock")},
        });
        t.emplace("DecisionTree", NodeTypeTable{
            {"decisionpoint", R::exact("DecisionPoint")},
            {"choice", R::exact("Choice")},
            {"outcome", R::exact("Outcome")},
        });
        // The older CRT and FRT vocabularies named two of the effects differently.
        for (const std::string notation : {"CRT", "FRT"}) {
            // CRT and FRT get the same base rows, with the notation name written into each
            // approximation reason.
            NodeTypeTable table{
                {"problem", R::approximated("UndesirableEffect", "the older " + notation + " vocabulary called it a Problem")},
                {"cause", R::approximated("IntermediateEffect", "the older " + notation + " vocabulary called it a Cause")},
                {"undesirableeffect", R::exact("UndesirableEffect")},
                {"intermediateeffect", R::exact("IntermediateEffect")},
                {"desirableeffect", R::exact("DesirableEffect")},
                {"given", R::exact("Given")},
                {"changeable", R::exact("Changeable")},
            };
            // Only FRT has an "injection" row; in CRT an injection type is carried over.
            if (notation == "FRT")
                table.emplace("injection", R::approximated("Changeable", "an FRT injection is what ZGL calls a Changeable"));
            t.emplace(notation, std::move(table));
        }
        t.emplace("PRT", NodeTypeTable{
            {"objective", R::exact("Objective")},
            {"obstacle", R::exact("Obstacle")},
            {"intermediateobjective", R::exact("IntermediateObjective")},
        });
        t.emplace("TRT", NodeTypeTable{
            {"intermediateeffect", R::exact("IntermediateEffect")},
            {"given", R::exact("Given")},
            {"goal", R::approximated("DesirableEffect", "ZGL TRT states the goal as a DesirableEffect")},
            {"positiveeffect", R::approximated("DesirableEffect", "ZGL TRT has no separate positive effect")},
            {"negativeeffect", R::approximated("UndesirableEffect", "ZGL TRT has no separate negative effect")},
            {"action", R::approximated("Changeable", "a TRT action is what ZGL calls a Changeable")},
        });
        t.emplace("EC", NodeTypeTable{
            {"want", R::exact("Want")},
            {"need", R::exact("Need")},
            {"conflict", R::exact("Conflict")},
            {"commonobjective", R::exact("CommonObjective")},
            {"solution", R::exact("Solution")},
            {"assumption", R::exact("Assumption")},
        });
        t.emplace("GoalTree", NodeTypeTable{
            {"goal", R::exact("Goal")},
            {"criticalsuccessfactor", R::exact("CriticalSuccessFactor")},
            {"necessarycondition", R::exact("NecessaryCondition")},
        });
        return t;
    }();
    return tables;
}

// An id match wins over any name. After that the label is tried before the short name. For
// example, an unknown id with label "Causal Loop Diagram" normalises to "causalloopdiagram" and
// gives "CLD". With no match at all the result is nullopt.
std::optional<std::string> LegacyNotationMap::zglNotation(std::string_view id, std::optional<std::string_view> label,
                                                          std::optional<std::string_view> shortName) {
    if (auto it = builtins().find(id); it != builtins().end()) return it->second;
    for (const auto& name : {label, shortName}) {
        if (!name) continue;
        if (auto it = builtinsByName().find(normalise(*name)); it != builtinsByName().end()) return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> LegacyNotationMap::zglNotation(const ZembrelDataModel::Domain& domain) {
    return zglNotation(domain.id().string(), domain.label(), domain.shortName());
}

// The Basics id wins first. A built-in id then returns false before any name is read, so a
// built-in domain labelled "Basics" is not Basics. Otherwise a label or short name normalising to
// "basics" or "bas" counts. An absent name normalises to empty and matches neither.
bool LegacyNotationMap::isBasics(std::string_view id, std::optional<std::string_view> label,
                                 std::optional<std::string_view> shortName) {
    if (text::equal(id, LegacyNotationMap::basicsID)) return true;
    if (builtins().contains(id)) return false;
    for (const auto& name : {label, shortName}) {
        std::string normalised = normalise(name.value_or(std::string_view()));
        if (normalised == "basics" || normalised == "bas") return true;
    }
    return false;
}

bool LegacyNotationMap::isBasics(const ZembrelDataModel::Domain& domain) {
    return isBasics(domain.id().string(), domain.label(), domain.shortName());
}

std::string LegacyNotationMap::reconstructedName(std::string_view legacyID, std::optional<std::string_view> label) {
    // The label is preferred over the id. A label whose slug is empty does not fall back to the
    // id; the result goes straight to "LegacyNotation".
    std::string name = capitalisedSlug(label.value_or(legacyID));
    return name.empty() ? std::string("LegacyNotation") : name;
}

std::string LegacyNotationMap::carryOverName(std::string_view localName, std::optional<std::string_view> label) {
    // The label is tried first, then the local name, then the fixed "LegacyType", so the result is
    // never empty.
    std::string name = capitalisedSlug(label.value_or(localName));
    if (name.empty()) name = capitalisedSlug(localName);
    return name.empty() ? std::string("LegacyType") : name;
}

NodeTypeResolution LegacyNotationMap::resolve(std::string_view localName, std::optional<std::string_view> label,
                                              std::optional<std::string_view> into, bool isFromBasics) {
    auto carryOver = [&] { return NodeTypeResolution::carryOver(carryOverName(localName, label)); };

    // Candidates are the normalised local name, then the normalised label. Empty ones are dropped,
    // and their order decides which table row wins when both match.
    std::vector<std::string> candidates;
    for (std::string_view source : {localName, label.value_or(std::string_view())}) {
        std::string normalised = normalise(source);
        if (!normalised.empty()) candidates.push_back(std::move(normalised));
    }
    // A type with neither a usable name nor label is carried over at once.
    if (candidates.empty()) return carryOver();

    // Only these keys receive an AndJunctor; in other notations an "and" junctor falls through to
    // the later rules.
    const bool takesAndJunctor = isOneOf(into, {"CRT", "FRT", "TRT", "ADTree"});

    // Junctors are recognised by name in every notation that has them, whatever their legacy home.
    for (const std::string& candidate : candidates) {
        // A junctor is any candidate containing "junctor", which also covers names such as
        // "andjunctor" and "orjunctor".
        if (!text::contains(candidate, "junctor")) continue;
        // Without a target notation the junctor rules stop, and the table or Basics branch
        // decides.
        if (!into) break;
        // For example, "andjunctor" into CRT gives AndJunctor. Into EC the "and" test fails, so
        // any junctor there becomes OrJunctor; into PRT it becomes "OR". For other keys the loop
        // goes on to the next candidate.
        if (text::contains(candidate, "and") && takesAndJunctor) return NodeTypeResolution::exact("AndJunctor");
        if (isOneOf(into, {"EC"})) return NodeTypeResolution::exact("OrJunctor");
        if (isOneOf(into, {"PRT"})) return NodeTypeResolution::exact("OR");
    }

    // For a non-Basics type, the first candidate with a row in the target's table wins. A missing
    // target, an unknown key or no row means carry-over.
    if (!isFromBasics) {
        if (!into) return carryOver();
        auto table = nodeTypes().find(*into);
        if (table == nodeTypes().end()) return carryOver();
        for (const std::string& candidate : candidates)
            if (auto row = table->second.find(candidate); row != table->second.end()) return row->second;
        return carryOver();
    }

    // Types of the legacy Basics notation never consult the notation tables.
    for (const std::string& candidate : candidates) {
        // Basics types get these rules whatever the target notation, apart from the junctor
        // checks. For example, "note" always becomes Annotation.
        if (candidate == "note") return NodeTypeResolution::exact("Annotation");
        if (candidate == "problem")
            return NodeTypeResolution::approximated("Warning", "the basics 'Problem' marker is ZGL's Warning");
        if (candidate == "andjunctor" && takesAndJunctor) return NodeTypeResolution::exact("AndJunctor");
        // An "orjunctor" in a notation other than EC or PRT matches nothing here and is carried
        // over.
        if (candidate == "orjunctor") {
            if (isOneOf(into, {"EC"})) return NodeTypeResolution::exact("OrJunctor");
            if (isOneOf(into, {"PRT"})) return NodeTypeResolution::exact("OR");
        }
    }
    // Any Basics type not named above is carried over under its own slug.
    return carryOver();
}

} // namespace ZembrelLegacyImport
