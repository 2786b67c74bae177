// Writing the boundary chrome of styled groups as plain group attributes.
#include "notation/boundary_chrome.hpp"

#include "model/attributes_group.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

const BoundaryChrome& ownChrome() {
    static const BoundaryChrome chrome{2.125, "4 2", SemanticColor::literal("#ff0000"), SemanticColor::literal("#00ff0080")};
    return chrome;
}
const BoundaryChrome& typeChrome() {
    static const BoundaryChrome chrome{0, "", SemanticColor::literal("#0000ff"), SemanticColor::literal("#ffffff")};
    return chrome;
}

std::string styleText(const BoundaryChrome& chrome) {
    return GroupStyle{NodeStyleLayout::empty(), chrome}.asString();
}

// The four chrome values the group holds itself, absent where it has none.
std::vector<std::optional<std::string>> chromeOf(const ZGraph& graph, const char* group) {
    std::vector<std::optional<std::string>> values;
    for (const char* id : {"group.cornerRadius", "group.borderDash", "group.borderColor", "group.backgroundColor"})
        values.push_back(graph.ads().getAttribute(group, AttributeId(id)));
    return values;
}

const std::vector<std::optional<std::string>> ownValues{"2.125", "4 2", "#ff0000ff", "#00ff0080"};
const std::vector<std::optional<std::string>> typeValues{"0.0", "", "#0000ffff", "#ffffffff"};
const std::vector<std::optional<std::string>> noValues(4);

ZGraph setStyle(ZGraph graph, const char* group, const std::string& text) {
    return set(std::move(graph), G(group), Attributes::Group::groupStyle().asDefinition(), text);
}

// Groups: Styled (own style) > Plain (nothing, takes Styled's); Broken (own style unreadable,
// type Boundary with a style); Bare (nothing); Unknown (type Missing, never registered); Unstyled
// (type Empty, registered without a style).
ZGraph styledGroups() {
    ZGraph g = ZGraph().add(GroupTypeId("Boundary")).add(GroupTypeId("Empty"));
    g = set(std::move(g), GroupTypeId("Boundary"), Attributes::Group::groupStyle().asDefinition(), styleText(typeChrome()));
    g = std::move(g).add(G("Styled")).add(G("Plain"), G("Styled")).add(G("Broken")).add(G("Bare"));
    g = std::move(g).add(G("Unknown")).add(G("Unstyled"));
    g = setStyle(std::move(g), "Styled", styleText(ownChrome()));
    g = setStyle(std::move(g), "Broken", "3:box");
    g = set(std::move(g), G("Broken"), Attributes::Group::groupType(), GroupTypeId("Boundary"));
    g = set(std::move(g), G("Unknown"), Attributes::Group::groupType(), GroupTypeId("Missing"));
    g = set(std::move(g), G("Unstyled"), Attributes::Group::groupType(), GroupTypeId("Empty"));
    return g;
}

} // namespace

TEST(BoundaryChrome, AttributesOfAChrome) {
    const std::vector<Attribute> written = boundaryChromeAttributes(ownChrome());
    std::vector<std::string> ids;
    std::vector<std::string> values;
    for (const Attribute& attribute : written) {
        ids.push_back(attribute.id().id);
        values.push_back(attribute.stringValue());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"group.cornerRadius", "group.borderDash", "group.borderColor",
                                             "group.backgroundColor"}));
    EXPECT_EQ(values, (std::vector<std::string>{"2.125", "4 2", "#ff0000ff", "#00ff0080"}));
    EXPECT_EQ(written[0].definition(), Attributes::Group::cornerRadius().asDefinition());
    EXPECT_EQ(written[3].definition(), Attributes::Group::backgroundColor().asDefinition());

    // A colour whose light text is no hex colour is written opaque black; the dark text plays no part.
    const BoundaryChrome odd{8, "6 3", SemanticColor("x.border", "nonsense", "#ffffff"),
                             SemanticColor("x.fill", "#12", "#ffffff")};
    const std::vector<Attribute> black = boundaryChromeAttributes(odd);
    EXPECT_EQ(black[0].stringValue(), "8.0");
    EXPECT_EQ(black[2].stringValue(), "#000000ff");
    EXPECT_EQ(black[3].stringValue(), "#000000ff");
}

TEST(BoundaryChrome, EachGroupGetsTheChromeOfItsStyle) {
    const ZGraph g = styledGroups();
    const ZGraph chromed = applyBoundaryChromeStep(g);
    const std::vector<std::pair<const char*, const std::vector<std::optional<std::string>>*>> rows{
        {"Styled", &ownValues}, {"Plain", &ownValues},    {"Broken", &typeValues},
        {"Bare", &noValues},    {"Unknown", &noValues}, {"Unstyled", &noValues},
    };
    for (const auto& [group, expected] : rows) {
        EXPECT_EQ(chromeOf(chromed, group), *expected) << group;
        if (expected == &noValues) {
            EXPECT_EQ(chromed.getAttributes(G(group)), g.getAttributes(G(group))) << group;
        }
    }
    // Nothing but the four values changed, and the body gives the same again on its own output.
    EXPECT_EQ(chromed.getGraphAttributes(), g.getGraphAttributes());
    EXPECT_EQ(applyBoundaryChromeStep(chromed), chromed);

    // Values there already are overwritten; other values stay.
    ZGraph painted = set(g, G("Styled"), Attributes::Group::cornerRadius(), 30.0);
    painted = set(std::move(painted), G("Styled"), Attributes::Group::label(), "Kept");
    const ZGraph repainted = applyBoundaryChromeStep(painted);
    EXPECT_EQ(chromeOf(repainted, "Styled"), ownValues);
    EXPECT_EQ(repainted.ads().getAttribute("Styled", Attributes::Group::label().id), "Kept");
}

TEST(BoundaryChrome, TheStepRequiresFolding) {
    const ZGraph g = styledGroups();
    const TransformStep step = Notations::boundaryChromeStep();
    EXPECT_EQ(step.id, TransformStepId("boundaryChrome"));
    EXPECT_EQ(step.prerequisites, std::vector<TransformStepId>{TransformStepId("foldGroups")});
    expectError([&] { (void)callAsFunction(step, g); }, ZError::pipelineContractViolated("boundaryChrome", {"foldGroups"}));

    // Only the record counts: a group still marked folded gets its chrome.
    ZGraph marked = set(g, G("Styled"), Attributes::Group::isFolded(), true);
    ASSERT_EQ(marked.foldingState(G("Styled")), FoldingState::folded);
    marked = marking(std::move(marked), {StepIds::foldGroups()});
    const ZGraph chromed = callAsFunction(step, marked);
    EXPECT_EQ(chromeOf(chromed, "Styled"), ownValues);
    EXPECT_EQ(chromeOf(chromed, "Plain"), ownValues);
    EXPECT_EQ(completedSteps(chromed), (std::set<TransformStepId>{TransformStepId("boundaryChrome"), TransformStepId("foldGroups")}));

    // Nothing to paint: the graph comes back as it was, and the step is still recorded.
    const ZGraph plain = marking(ZGraph().add(G("Bare")), {StepIds::foldGroups()});
    EXPECT_EQ(applyBoundaryChromeStep(plain), plain);
    EXPECT_EQ(applyBoundaryChromeStep(ZGraph()), ZGraph());
    EXPECT_EQ(completedSteps(callAsFunction(step, plain)),
              (std::set<TransformStepId>{TransformStepId("boundaryChrome"), TransformStepId("foldGroups")}));
}
