/*
 * Checks the legacy layout enumerations: their readable-name tables, tool tips and other text
 * lookups, how raw stored numbers outside the cases are handled, the direction and graph-kind
 * predicates, and the standard edge-type rule. namesOf copies a type's whole name table, while
 * caseNamesOf asks readableName for each declared case, so comparing the two shows whether the
 * table and the cases line up. The last test writes documents with the legacy writer, reopens them
 * through LoadedDocument and asks the rule about the stored nodes.
 */
#include "legacy/model/graph.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/node.hpp"
#include "loaded_document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// Copies the whole readable-name table of E, including any entry that has no declared case, so a
// table longer than allCases shows up here.
template <HasReadableNames E> std::vector<std::string> namesOf() {
    const auto& names = readableNames<E>();
    return std::vector<std::string>(names.begin(), names.end());
}

// Names each declared case through readableName, in allCases order; the result is shorter than
// namesOf when the table has extra entries.
template <HasReadableNames E> std::vector<std::string> caseNamesOf() {
    std::vector<std::string> names;
    for (E e : allCases<E>()) names.emplace_back(readableName(e));
    return names;
}

} // namespace

TEST(LegacyLayoutEnumerations, ReadableNames) {
    EXPECT_EQ(namesOf<ModelDirection>(),
              (std::vector<std::string>{"Right to Left", "Left to Right", "Bottom to Top", "Top to Bottom", "MindMap"}));
    // The table has five names but ModelDirection has four cases: "MindMap", at raw value 4, has a
    // table entry and no case.
    EXPECT_EQ(caseNamesOf<ModelDirection>().size(), 4u);
    EXPECT_EQ(namesOf<GraphLogic>(), (std::vector<std::string>{"None", "Sufficient Cause", "Necessary Condition"}));
    EXPECT_EQ(namesOf<GraphType>(), (std::vector<std::string>{"Non-Strict Directed", "Strict Directed",
                                                              "Non-Strict Non-Directed", "Strict Non-Directed"}));
    EXPECT_EQ(namesOf<EdgeStyle>(),
              (std::vector<std::string>{"Curved", "Lines", "PolyLines", "Orthogonal", "Splines"}));
    EXPECT_EQ(namesOf<Layouter>(), (std::vector<std::string>{"Layered (Dot)", "Star (neato)", "Star (fdp)", "nop",
                                                             "nop2", "twopi", "System Thinking"}));
    EXPECT_EQ(namesOf<ZGraphBias>(),
              (std::vector<std::string>{"Source Model Direction", "Target Model Direction"}));
    // Every case's name is its entry in the table at its raw value.
    EXPECT_EQ(caseNamesOf<GraphType>(), namesOf<GraphType>());
    EXPECT_EQ(caseNamesOf<Layouter>(), namesOf<Layouter>());
    EXPECT_EQ(caseNamesOf<ZGraphBias>(), namesOf<ZGraphBias>());

    EXPECT_EQ(toolTip(GraphLogic::noLogic), "Don't use any particular logic");
    EXPECT_NE(toolTip(GraphLogic::necessaryCondition).find("each predessor is needed"), std::string::npos);
    EXPECT_EQ(toolTips<ZGraphBias>()[0].back(), '.');
    EXPECT_EQ(toolTip(ZGraphBias::targetModelDirection).back(), 's');
    EXPECT_EQ(relationshipName(GraphLogic::sufficientCause), "sufficient causes");
    EXPECT_EQ(connectionName(GraphLogic::sufficientCause), "sufficient cause");
    EXPECT_EQ(relationshipName(GraphLogic::necessaryCondition), "is necessary for");
    EXPECT_EQ(connectionName(GraphLogic::noLogic), "connection");
    EXPECT_EQ(graphvizName(EdgeStyle::polyLines), "polyLine");
    EXPECT_EQ(graphvizName(EdgeStyle::orthogonal), "ortho");
}

TEST(LegacyLayoutEnumerations, RawValuesOutsideTheCases) {
    // The first raw value past the last case, or any value below zero, gives nullopt; raw 6 for
    // Layouter is still its last case, systemThinking.
    EXPECT_EQ(fromRawValue<ModelDirection>(4), std::nullopt);
    EXPECT_EQ(fromRawValue<EdgeStyle>(5), std::nullopt);
    EXPECT_EQ(fromRawValue<ZGraphBias>(2), std::nullopt);
    EXPECT_EQ(fromRawValue<GraphType>(-1), std::nullopt);
    EXPECT_EQ(fromRawValue<GraphLogic>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<Layouter>(7), std::nullopt);
    EXPECT_EQ(fromRawValue<Layouter>(6), Layouter::systemThinking);

    // A stored number that is no case is carried, and every lookup answers with nothing.
    const auto mindMap = static_cast<ModelDirection>(4);
    // The table does have an entry at index 4, yet readableName answers empty for this uncased
    // value.
    EXPECT_EQ(readableName(mindMap), "");
    EXPECT_FALSE(isHorizontal(mindMap) || isVertical(mindMap));
    // opposite hands an uncased value back unchanged, and every comparison answers false, even
    // against the value itself.
    EXPECT_EQ(opposite(mindMap), mindMap);
    EXPECT_FALSE(isSameDirection(mindMap, mindMap));
    EXPECT_FALSE(isOpposite(mindMap, mindMap) || is90Degrees(mindMap, mindMap));
    const auto logic = static_cast<GraphLogic>(-3);
    EXPECT_EQ(readableName(logic), "");
    EXPECT_EQ(toolTip(logic), "");
    EXPECT_EQ(relationshipName(logic), "");
    EXPECT_EQ(graphvizName(static_cast<EdgeStyle>(9)), "");
    EXPECT_FALSE(isStrict(static_cast<GraphType>(5)) || isDirected(static_cast<GraphType>(5)));
}

TEST(LegacyLayoutEnumerations, DirectionsAndGraphKinds) {
    using D = ModelDirection;
    for (D d : allCases<D>()) {
        // For each of the four cases exactly one of horizontal and vertical holds, and applying
        // opposite twice gives the case back.
        EXPECT_NE(isHorizontal(d), isVertical(d));
        EXPECT_TRUE(isOpposite(opposite(d), d));
        EXPECT_FALSE(isOpposite(d, d));
        EXPECT_TRUE(isSameDirection(d, d));
        EXPECT_EQ(opposite(opposite(d)), d);
    }
    EXPECT_TRUE(isHorizontal(D::rightToLeft) && isHorizontal(D::leftToRight));
    EXPECT_EQ(opposite(D::bottomToTop), D::topToBottom);
    EXPECT_TRUE(is90Degrees(D::topToBottom, D::rightToLeft));
    // is90Degrees is not symmetric: top-to-bottom against right-to-left holds, but the swapped
    // pair does not.
    EXPECT_FALSE(is90Degrees(D::rightToLeft, D::topToBottom));
    EXPECT_TRUE(is90Degrees(D::bottomToTop, D::leftToRight));
    EXPECT_TRUE(is90Degrees(D::rightToLeft, D::bottomToTop));
    EXPECT_TRUE(is90Degrees(D::leftToRight, D::topToBottom));

    std::vector<bool> strict, directed;
    for (GraphType t : allCases<GraphType>()) {
        strict.push_back(isStrict(t));
        directed.push_back(isDirected(t));
    }
    // In raw order 0 to 3, strictness alternates false and true and only the first two are
    // directed, so 0 is non-strict directed and 3 strict non-directed, matching the name table.
    EXPECT_EQ(strict, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(directed, (std::vector<bool>{true, true, false, false}));
    for (Layouter l : allCases<Layouter>()) {
        EXPECT_EQ(isLayered(l), l == Layouter::layeredDot);
        EXPECT_EQ(id(l), l);
    }
}

// The standard rule answers from the document's graph kind, whatever the nodes.
TEST(LegacyLayoutEnumerations, StandardEdgeTypeRule) {
    // Graph types 0 and 1 give directed and 2 and 3 bi-directional; 7, which is no case, and a
    // document with no canvas both fall back to directed.
    const std::vector<std::pair<std::optional<std::int64_t>, EdgeType>> cases{
        {0, EdgeType::directed}, {1, EdgeType::directed}, {2, EdgeType::biDirectional},
        {3, EdgeType::biDirectional}, {7, EdgeType::directed}, {std::nullopt, EdgeType::directed}};
    for (const auto& [graphType, expected] : cases) {
        zgtest::LegacyDocumentWriter doc;
        auto& type = doc.nodeType(doc.domain("IBIS"), "Question");
        doc.node(type, "a");
        doc.node(type, "b");
        if (graphType)
            doc.canvas().setValue("graphType", *graphType);
        else
            doc.context().deleteObject(doc.canvas());
        zgtest::LoadedDocument loaded(doc);
        const auto nodes = loaded.all<Node>();
        EXPECT_EQ(stdEdgeTypeDeterminor()(loaded.database(), *nodes.at(0), *nodes.at(1)), expected)
            << graphType.value_or(-1);
        // The rule is asked about two distinct nodes and then about a node paired with itself;
        // both give the same answer because only the graph kind counts.
        EXPECT_EQ(stdEdgeTypeDeterminor()(loaded.database(), *nodes.at(1), *nodes.at(1)), expected);
    }
}
