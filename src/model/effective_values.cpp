#include "model/effective_values.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <cassert>
#include <compare>

namespace zgraph {

const ItemValues& EffectiveValues::own(std::string_view id) const {
    const auto item = graph_.ads().items.find(id);
    return item == graph_.ads().items.end() ? none_ : item->second;
}

const ItemValues& EffectiveValues::typeValues(std::string_view id) {
    // Elements of one type mostly come one after another.
    if (lastType_ == nullptr || !text::sameBytes(lastTypeId_, id)) {
        lastType_ = &own(id);
        lastTypeId_.assign(id);
    }
    return *lastType_;
}

const EffectiveValues::Facts& EffectiveValues::facts(const AttributeId& id) {
    auto known = facts_.find(id.id.view());
    if (known == facts_.end()) {
        Facts made;
        if (const auto definition = graph_.attributeDefinitions().find(id); definition != graph_.attributeDefinitions().end()) {
            made.definition = &definition->second;
            made.key = definition->second.zglKey();
        }
        known = facts_.emplace(id.id.str(), std::move(made)).first;
    }
    return known->second;
}

const std::vector<EffectiveValues::Entry>& EffectiveValues::of(const NodeId& node, const NodeTypeId& type) {
    // A walk asks about the nodes of one group after one another.
    const std::optional<Group> group = graph_.group(node);
    if (lastGroupLayer_ == nullptr || group != lastGroup_) {
        lastGroupLayer_ = &inherited_.groupLayer(group, AttributeTarget::node);
        lastGroup_ = group;
    }
    return merge(typeValues(type.id), *lastGroupLayer_, own(node.id));
}

const std::vector<EffectiveValues::Entry>& EffectiveValues::of(const GraphExportOrderPreservation::HeldEdge& held,
                                                               const EdgeTypeId& type) {
    const End& from = end(held.from, held.edge.from);
    const End& to = end(held.to, held.edge.to);
    const bool placed = from.groupAt != End::none && to.groupAt != End::none;
    return merge(typeValues(type.id), placed ? inherited_.edgeLayer(from.groupAt, to.groupAt) : inherited_.edgeLayer(held.edge),
                 held.values);
}

const EffectiveValues::End& EffectiveValues::end(std::int32_t vertex, const NodeId& node) {
    if (ends_.empty()) ends_.resize(graph_.typedGraph().graph().vertices().size());
    assert(vertex < static_cast<std::int64_t>(ends_.size()));
    End& known = vertex < 0 ? scratchEnd_ : ends_[static_cast<std::size_t>(vertex)];
    if (known.known && vertex >= 0) return known;
    known = End{.known = true};
    if (const std::optional<NodeTypeId> type = graph_.typedGraph().nodeType(node)) {
        auto slot = std::find(types_.begin(), types_.end(), *type);
        if (slot == types_.end()) slot = types_.insert(slot, *type);
        known.type = static_cast<std::uint32_t>(slot - types_.begin());
    }
    if (const std::optional<std::size_t> at = inherited_.place(node); at && *at < End::none)
        known.groupAt = static_cast<std::uint32_t>(*at);
    return known;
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
        known = oneEdgeType_.emplace(std::pair(from, to), graph_.getAllEdgeTypes(types_[from], types_[to]).size() == 1).first;
    return known->second;
}

} // namespace zgraph
