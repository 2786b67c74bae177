// A randomized run of a few thousand mixed edits, failures included, on several versions of a
// document that share collections with each other, each checked against a plain model of what it
// should hold: whichever version an edit starts from, in whichever form, it changes that version's
// result only, and a failed edit changes nothing.
#include "model/zgraph.hpp"

#include "model/attributes_node.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// What a version should hold, in plain containers.
struct Model {
    std::map<std::string, std::string> nodeType;
    std::map<std::string, std::pair<std::string, std::string>> edges;
    std::map<std::string, std::string> groupOf;
    std::set<std::string> groups;
    std::map<std::string, std::string> labels;
    std::int64_t nextItemOrder = 1;

    [[nodiscard]] bool taken(const std::string& id) const {
        return nodeType.contains(id) || edges.contains(id) || groups.contains(id) || id == "T" || id == "U" ||
               id == "next" || id == rootGroup;
    }
};

struct Version {
    ZGraph graph;
    Model model;
};

Version start() {
    return {ZGraph().add(NT("T")).add(NT("U")).add(edgeType("next", "T", "T")), Model()};
}

void expectMatches(const ZGraph& g, const Model& m) {
    std::vector<std::string> nodes;
    for (const NodeId& node : g.nodes())
        nodes.push_back(node.id);
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::string> expectedNodes;
    for (const auto& [node, type] : m.nodeType)
        expectedNodes.push_back(node);
    ASSERT_EQ(nodes, expectedNodes);
    for (const auto& [node, type] : m.nodeType) {
        EXPECT_EQ(g.nodeType(NodeId(node)), NodeTypeId(type)) << node;
        auto group = m.groupOf.find(node);
        EXPECT_EQ(g.group(NodeId(node)),
                  group == m.groupOf.end() ? std::nullopt : std::optional<Group>(Group(group->second)))
            << node;
        auto label = m.labels.find(node);
        EXPECT_EQ(g.ads().getAttribute(node, Attributes::Node::label().id),
                  label == m.labels.end() ? std::nullopt : std::optional<std::string>(label->second))
            << node;
    }
    ASSERT_EQ(g.edges().size(), m.edges.size());
    for (const auto& [id, ends] : m.edges) {
        const std::optional<Edge> found = g.get(EdgeId(id));
        ASSERT_TRUE(found) << id;
        EXPECT_EQ(found->from.id, ends.first) << id;
        EXPECT_EQ(found->to.id, ends.second) << id;
    }
    std::set<std::string> groups;
    for (const Group& group : g.groups())
        groups.insert(group.id.id);
    EXPECT_EQ(groups, m.groups);
    EXPECT_EQ(g.nextItemOrder(), m.nextItemOrder);
    // Every element and the three types and the root group have an item entry, nothing else.
    EXPECT_EQ(g.ads().items.size(), m.nodeType.size() + m.edges.size() + m.groups.size() + 4);
}

TEST(ZGraphVersions, RandomEditsOnSharedVersionsMatchAPlainModel) {
    std::mt19937 random(20261212);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto id = [&](const char* prefix) { return std::string(prefix) + std::to_string(pick(25)); };
    const Attribute label = Attributes::Node::label().attribute(std::string("x"));

    std::vector<Version> versions(4, start());
    int failures = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::size_t fromIndex = static_cast<std::size_t>(pick(static_cast<int>(versions.size())));
        Version& from = versions[fromIndex];
        Model m = from.model;
        // The edit, on `const&` or `&&` alike; whether it should succeed, and the model after it.
        std::function<ZGraph(ZGraph&&)> inPlace;
        std::function<ZGraph(const ZGraph&)> copying;
        bool succeeds = true;
        auto set = [&](auto f) {
            inPlace = [f](ZGraph&& g) { return f(std::move(g)); };
            copying = [f](const ZGraph& g) { return f(g); };
        };
        const std::string node = id("n");
        const int kind = pick(8);
        switch (kind) {
        case 0: { // a node, of either type, in no group, the root group or another
            const std::string type = pick(4) == 0 ? "U" : "T";
            const int where = pick(4);
            const std::optional<Group> group = where == 0   ? std::nullopt
                                               : where == 1 ? std::optional<Group>(Group::root())
                                                            : std::optional<Group>(Group(id("g")));
            succeeds = !m.taken(node) && (!group || *group == Group::root() || m.groups.contains(group->id.id));
            if (succeeds) {
                m.nodeType[node] = type;
                if (group)
                    m.groupOf[node] = group->id.id;
                ++m.nextItemOrder;
            }
            set([=](auto&& g) { return std::forward<decltype(g)>(g).add(NodeId(node), NodeTypeId(type), group); });
            break;
        }
        case 1: { // an edge, under an edge id or a taken one
            const std::string edgeId = pick(5) == 0 ? id("n") : id("e");
            const std::string to = id("n");
            auto isTask = [&](const std::string& n) { return m.nodeType.contains(n) && m.nodeType[n] == "T"; };
            succeeds = isTask(node) && isTask(to) && !m.taken(edgeId);
            if (succeeds) {
                m.edges[edgeId] = {node, to};
                ++m.nextItemOrder;
            }
            set([=](auto&& g) {
                return std::forward<decltype(g)>(g).add(Edge(EdgeId(edgeId), NodeId(node), NodeId(to)),
                                                        edgeType("next", "T", "T"));
            });
            break;
        }
        case 2: { // a group under the root group, under a group id or a taken one
            const std::string group = pick(5) == 0 ? id("n") : id("g");
            succeeds = !m.taken(group);
            if (succeeds) {
                m.groups.insert(group);
                ++m.nextItemOrder;
            }
            set([=](auto&& g) { return std::forward<decltype(g)>(g).add(Group(group), Group::root()); });
            break;
        }
        case 3: { // deleting a node takes its edges, its group entry and its values
            succeeds = m.nodeType.contains(node);
            if (succeeds) {
                m.nodeType.erase(node);
                m.groupOf.erase(node);
                m.labels.erase(node);
                std::erase_if(m.edges, [&](const auto& e) {
                    const bool goes = e.second.first == node || e.second.second == node;
                    if (goes)
                        m.labels.erase(e.first);
                    return goes;
                });
            }
            set([=](auto&& g) { return std::forward<decltype(g)>(g).delete_(NodeId(node)); });
            break;
        }
        case 4: {
            const std::string edgeId = id("e");
            succeeds = m.edges.contains(edgeId);
            m.edges.erase(edgeId);
            m.labels.erase(edgeId);
            set([=](auto&& g) { return std::forward<decltype(g)>(g).delete_(EdgeId(edgeId)); });
            break;
        }
        case 5: { // deleting a group leaves its nodes in no group
            const std::string group = id("g");
            succeeds = m.groups.contains(group);
            m.groups.erase(group);
            m.labels.erase(group);
            std::erase_if(m.groupOf, [&](const auto& entry) { return entry.second == group; });
            set([=](auto&& g) { return std::forward<decltype(g)>(g).delete_(Group(group)); });
            break;
        }
        case 6: { // a value on any element with an item entry, whatever its kind
            succeeds = m.nodeType.contains(node) || m.edges.contains(node) || m.groups.contains(node);
            if (succeeds)
                m.labels[node] = "x";
            set([=](auto&& g) { return std::forward<decltype(g)>(g).set(NodeId(node), label); });
            break;
        }
        default: { // moving a node into a group
            const std::string group = id("g");
            succeeds = m.nodeType.contains(node) && m.groups.contains(group);
            if (succeeds)
                m.groupOf[node] = group;
            set([=](auto&& g) { return std::forward<decltype(g)>(g).addTo(Group(group), NodeId(node)); });
            break;
        }
        }

        // The form: a copying edit, an in-place edit of a copy, or of the version itself, whose
        // result then takes its place; the other results replace any version.
        const int form = pick(3);
        const std::size_t into =
            form == 2 ? fromIndex : static_cast<std::size_t>(pick(static_cast<int>(versions.size())));
        try {
            ZGraph result = form == 0   ? copying(from.graph)
                            : form == 1 ? inPlace(ZGraph(from.graph))
                                        : inPlace(std::move(from.graph));
            ASSERT_TRUE(succeeds) << "step " << step << ", edit " << kind << ": should have failed";
            versions[into] = Version{std::move(result), std::move(m)};
        } catch (const ZError& error) {
            ASSERT_FALSE(succeeds) << "step " << step << ", edit " << kind << ": " << error.description();
            ++failures;
        }
        expectMatches(versions[into].graph, versions[into].model);
        ASSERT_TRUE(invariantsHold(versions[into].graph)) << "step " << step << ", edit " << kind;
        // A failed in-place edit leaves its version as it was, rules and all.
        ASSERT_TRUE(invariantsHold(from.graph)) << "step " << step << ", edit " << kind << ", its start";
        if (step % 100 == 0)
            for (const Version& v : versions) {
                expectMatches(v.graph, v.model);
                ASSERT_TRUE(invariantsHold(v.graph)) << "step " << step;
            }
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (const Version& v : versions) {
        expectMatches(v.graph, v.model);
        EXPECT_TRUE(invariantsHold(v.graph));
    }
    EXPECT_GT(failures, 300);
}

} // namespace
