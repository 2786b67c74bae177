#include "model/effective_values.hpp"

#include "foundation/zerror.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cassert>
#include <compare>

namespace zgraph {

const ItemValues& EffectiveValues::own(std::string_view id) const {
    const auto item = graph_.ads().items.find(id);
    return item == graph_.ads().items.end() ? none_ : item->second;
}

const EffectiveValues::Facts& EffectiveValues::facts(const AttributeId& id) {
    auto known = facts_.find(id.id.view());
    if (known == facts_.end()) {
        Facts made;
        made.number = facts_.size();
        if (const auto definition = graph_.attributeDefinitions().find(id); definition != graph_.attributeDefinitions().end()) {
            made.definition = &definition->second;
            made.key = definition->second.zglKey();
        }
        known = facts_.emplace(id.id.str(), std::move(made)).first;
    }
    return known->second;
}

EffectiveValues::NodeValues EffectiveValues::of(const NodeId& node, const Group& group) {
    assert(graph_.group(node) == group);
    // A type the mapping holds that the metagraph lacks is none, as `ZGraph::nodeType` has it.
    const NodeTypeId* held = graph_.typedGraph().nodeTypeMapping().one(node);
    const std::optional<std::uint32_t> slot = held != nullptr ? typeSlot(*held) : std::nullopt;
    if (!slot) throw ZError::nodeTypeNotFoundForNode(node);
    const std::optional<std::size_t> at = inherited_.place(group);
    const ValueTable& groups =
        at ? inherited_.groupLayer(*at, nullptr, AttributeTarget::node) : inherited_.groupLayer(group, AttributeTarget::node);
    // What edges ask of the node is found here anyway: kept by the node's place.
    if (const std::optional<std::int64_t> vertex = graph_.typedGraph().graph().indexOfVertex(node))
        endAt(static_cast<std::size_t>(*vertex)) =
            End{*slot, at && *at < End::none ? static_cast<std::uint32_t>(*at) : End::none, true};
    const TypeSlot& type = types_[*slot];
    return NodeValues{type.id, merge(*type.values, groups, own(node.id))};
}

std::optional<std::uint32_t> EffectiveValues::typeSlot(const NodeTypeId& type) {
    // Few types: told apart by order, which tells different words apart without a canonical comparison.
    auto slot = std::find_if(types_.begin(), types_.end(), [&](const TypeSlot& known) { return (known.id <=> type) == 0; });
    if (slot == types_.end()) {
        if (!graph_.typedGraph().has(type)) return std::nullopt;
        slot = types_.insert(slot, TypeSlot{type, &own(type.id)});
    }
    return static_cast<std::uint32_t>(slot - types_.begin());
}

EffectiveValues::End& EffectiveValues::endAt(std::size_t vertex) {
    if (ends_.empty()) ends_.resize(graph_.typedGraph().graph().vertices().size());
    assert(vertex < ends_.size());
    return ends_[vertex];
}

EffectiveValues::End EffectiveValues::found(const NodeId& node) {
    End made{.known = true};
    if (const NodeTypeId* type = graph_.typedGraph().nodeTypeMapping().one(node)) made.type = typeSlot(*type).value_or(End::none);
    if (const std::optional<std::size_t> at = inherited_.place(node); at && *at < End::none)
        made.groupAt = static_cast<std::uint32_t>(*at);
    return made;
}

EffectiveValues::End EffectiveValues::end(std::int32_t vertex, const NodeId& node) {
    if (vertex < 0) return found(node);
    End& known = endAt(static_cast<std::size_t>(vertex));
    if (!known.known) known = found(node);
    // What is kept by the place is what the lookups give for the node there.
    assert(known == found(node));
    return known;
}

const std::vector<EffectiveValues::Entry>& EffectiveValues::of(const GraphExportOrderPreservation::HeldEdge& held,
                                                               const EdgeTypeId& type) {
    const End from = end(held.from, held.edge.from);
    const End to = end(held.to, held.edge.to);
    const bool placed = from.groupAt != End::none && to.groupAt != End::none;
    return merge(own(type.id), placed ? inherited_.edgeLayer(from.groupAt, to.groupAt) : inherited_.edgeLayer(held.edge),
                 held.values);
}

// The three layers walked together by id, as `getAttributes` overlays them: each id under the
// spelling of the first layer that holds it, with the value of the last.
const std::vector<EffectiveValues::Entry>& EffectiveValues::merge(const ItemValues& type, const ValueTable& groups,
                                                                  const ItemValues& own) {
    entries_.clear();
    auto t = type.begin();
    auto g = groups.begin();
    auto o = own.begin();
    while (t != type.end() || g != groups.end() || o != own.end()) {
        const AttributeId* least = nullptr;
        for (const AttributeId* id : {t != type.end() ? &t->first : nullptr, g != groups.end() ? &g->first : nullptr,
                                      o != own.end() ? &o->first : nullptr})
            if (id != nullptr && (least == nullptr || *id < *least)) least = id;
        Entry entry{least, &facts(*least), {}, std::nullopt, false};
        // By order: ids of other bytes are told apart by their words, without a canonical comparison.
        const auto at = [least](const AttributeId& id) { return (id <=> *least) == 0; };
        if (t != type.end() && at(t->first)) entry.value = *(entry.typeValue = (t++)->second.view());
        if (g != groups.end() && at(g->first)) entry.value = (g++)->second;
        if (o != own.end() && at(o->first)) {
            entry.value = (o++)->second.view();
            entry.own = true;
        }
        entries_.push_back(entry);
    }
    return entries_;
}

bool EffectiveValues::exactlyOneEdgeType(const GraphExportOrderPreservation::HeldEdge& held) {
    const std::uint32_t from = end(held.from, held.edge.from).type;
    const std::uint32_t to = end(held.to, held.edge.to).type;
    if (from == End::none || to == End::none) return graph_.getAllEdgeTypes(held.edge.from, held.edge.to).size() == 1;
    auto known = oneEdgeType_.find({from, to});
    if (known == oneEdgeType_.end())
        known = oneEdgeType_.emplace(std::pair(from, to), graph_.getAllEdgeTypes(types_[from].id, types_[to].id).size() == 1).first;
    return known->second;
}

} // namespace zgraph
