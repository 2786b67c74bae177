// The rules the graph document keeps across its stores, checked for the tests.
#include "model/zgraph.hpp"

#include "foundation/invariants.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

void ZGraph::checkInvariants() const {
    static constexpr std::string_view name = "ZGraph";
    auto broken = [](const std::string& rule) { invariantBroken(name, rule); };
    checkPart(name, "typed graph", [&] { graph_.checkInvariants(); });
    checkPart(name, "attribute store", [&] { ads_->checkInvariants(); });
    checkPart(name, "group structure", [&] { groupStructure_->checkInvariants(); });

    // Every element has its item entry under its bare id, and no two share one: an add takes an id
    // only when it has no entry, a delete takes the entries of what goes, and the root group is
    // never deleted. The owners are the nodes, edges, node types, edge types, registered groups
    // (the root group among them) and the group types the root group lists; every entry belongs
    // to one of them, so an edit that leaves an entry behind is caught. The item-order numbers are
    // not checked against nextItemOrder: a setter may write or delete them as any value.
    const ItemTable& items = ads_->items;
    std::vector<const char*> servedBy(items.size(), nullptr);
    auto entered = [&](const char* kind, std::string_view id) {
        const auto entry = items.find(id);
        if (entry == items.end())
            broken(std::string(kind) + " " + std::string(id) + " has no item entry");
        const auto at = static_cast<std::size_t>(entry - items.begin());
        if (servedBy[at])
            broken("item entry " + std::string(entry->first) + " serves a " + servedBy[at] + " and a " +
                   kind);
        servedBy[at] = kind;
    };
    for (const NodeId& node : nodes())
        entered("node", node.id);
    for (const auto& list : graph_.graph().edges())
        for (const auto& record : list)
            entered("edge", record.weight.id);
    for (const Group& group : groupStructure_->subGroups())
        entered("group", group.id.id);
    for (const NodeTypeId& type : nodeTypes())
        entered("node type", type.id);
    for (const auto& list : graph_.metagraph().edges())
        for (const auto& record : list)
            entered("edge type", record.weight.id);
    if (!has(Group::root()))
        broken("the root group is not registered"); // deleting it is refused

    // Every edge has its edge type entry: its id is held once, which the graph document keeps and
    // the typed graph does not.
    for (const auto& list : graph_.graph().edges())
        for (const auto& record : list)
            if (!graph_.edgeTypeMapping().one(record.weight))
                broken("edge " + std::string(record.weight.id) + " has no edge type");

    // The group structure holds nodes of the graph and registered groups only: an entry joins it
    // for a node or group that is there, and goes with it.
    for (const Group& group : groupStructure_->subGroups()) {
        const GroupStructure::HeldEntries held = groupStructure_->heldEntries(group);
        if (held.nodes)
            for (const NodeId& node : *held.nodes)
                if (!has(node))
                    broken("group " + std::string(group.id.id) + " holds node " + std::string(node.id) +
                           ", which the graph lacks");
        if (held.subgroups)
            for (const Group& subgroup : *held.subgroups)
                if (!has(subgroup))
                    broken("group " + std::string(group.id.id) + " holds group " +
                           std::string(subgroup.id.id) + ", which is not registered");
    }

    // Every entry has its owner. A group type's name joins the root group's list with its entry,
    // in one step.
    for (const std::string& groupType : groupTypeNames())
        entered("group type", groupType);
    for (std::size_t at = 0; at < servedBy.size(); ++at)
        if (!servedBy[at])
            broken("item entry " + std::string((items.begin() + static_cast<std::ptrdiff_t>(at))->first) +
                   " belongs to no element, type, group or listed group type");

    // What the graph remembers of its store, so that an add or a set skips looking it up: only
    // while the store is this graph's (a store put in its place clears both), and a store only
    // gains definitions and marks.
    auto settled = [&](const AttributeId& id) { return ads_->hasDefinition(id) && ads_->used.contains(id); };
    const std::pair<StampKind, const AttributeDefinition*> stamps[] = {
        {nodeStamp, &untypedDefinition<&Attributes::Node::itemOrder>()},
        {edgeStamp, &untypedDefinition<&Attributes::Edge::itemOrder>()},
        {groupStamp, &untypedDefinition<&Attributes::Group::itemOrder>()},
    };
    for (const auto& [kind, order] : stamps)
        if ((stampReady_ & kind) && !settled(order->id))
            broken("the store lacks " + std::string(order->id.id) +
                   ", defined and marked used, which stamps count on");
    for (std::size_t k = 0; k < SettledIds::slots; ++k)
        if (settled_.size[k] != 0) {
            const AttributeId id(std::string_view(settled_.text[k], settled_.size[k]));
            if (!settled(id))
                broken("the store lacks " + std::string(id.id) +
                       ", defined and marked used, which sets count on");
        }
}

} // namespace zgraph
