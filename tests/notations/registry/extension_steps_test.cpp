// The rendering steps run as one pipeline.
#include "notations/registry/extension_steps.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/boundary_chrome.hpp"
#include "notation/fold_groups.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/test_notations.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Collects step ids into a std::set, so the comparisons with completedSteps below ignore the order
// the steps ran in; the expected names are therefore listed alphabetically, not in pipeline order.
std::set<TransformStepId> ids(std::initializer_list<const char*> names) {
    std::set<TransformStepId> set;
    for (const char* name : names)
        set.insert(TransformStepId(name));
    return set;
}

} // namespace

// Without a registry argument extensionSteps uses its default, and the three steps come back in
// running order; an empty orderProblems result means every step's prerequisites come before it.
TEST(ExtensionSteps, InOrderWithTheirPrerequisitesMet) {
    const std::vector<TransformStep> steps = Notations::extensionSteps();
    std::vector<std::string> names;
    for (const TransformStep& step : steps)
        names.push_back(step.id.id);
    EXPECT_EQ(names, (std::vector<std::string>{"notationTransforms", "foldGroups", "boundaryChrome"}));
    EXPECT_TRUE(orderProblems(steps).empty());

    // On a pristine graph whose notation has no step of its own.
    const ZGraph shown = pipeline(steps)(ZGraph());
    // notationTransforms is recorded even though it ran no step of its own, so an empty graph
    // still completes exactly the three extension steps.
    EXPECT_EQ(completedSteps(shown), ids({"boundaryChrome", "foldGroups", "notationTransforms"}));
}

TEST(ExtensionSteps, ThePipelineRunsTheNotationsStepsThenFoldsThenPaints) {
    // A concept map (its notation merges relations) with a folded group and an open styled one.
    const BoundaryChrome chrome{4, "", SemanticColor::literal("#123456"), SemanticColor::literal("#abcdef")};
    const std::string style = GroupStyle{NodeStyleLayout::empty(), chrome}.asString();
    // The test registry's ConceptMap row carries the merge step, which is why mergeRelations
    // appears in the record next to the extension steps.
    ZGraph g = ZGraph().setGraphAttribute(Attributes::Group::notation().attribute("ConceptMap"));
    g = std::move(g).add(NT("Item")).add(G("Closed")).add(G("Open"));
    g = std::move(g).add(N("a"), NT("Item"), G("Closed")).add(N("b"), NT("Item"), G("Open"));
    g = set(std::move(g), G("Closed"), Attributes::Group::isFolded(), true);
    for (const char* group : {"Closed", "Open"})
        g = set(std::move(g), G(group), Attributes::Group::groupStyle().asDefinition(), style);
    const ZGraph before = g;

    const ZGraph shown = pipeline(Notations::extensionSteps(testRegistry()))(g);
    EXPECT_EQ(g, before);
    EXPECT_EQ(completedSteps(shown), ids({"boundaryChrome", "foldGroups", "mergeRelations", "notationTransforms"}));
    // Folding turns the folded group into a node of type FoldedGroup with style "empty". Only the
    // open group is then still listed among groups, and only it receives the boundary chrome.
    EXPECT_EQ(shown.nodeType(N("Closed")), NT("FoldedGroup"));
    EXPECT_EQ(shown.ads().getAttribute("Closed", Attributes::Node::style().id), "empty");
    EXPECT_EQ(shown.groups(), std::vector<Group>{G("Open")});
    EXPECT_EQ(shown.ads().getAttribute("Open", Attributes::Group::borderColor().id), "#123456ff");
    EXPECT_EQ(shown.ads().getAttribute("Open", Attributes::Group::cornerRadius().id), "4.0");
}
