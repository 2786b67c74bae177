#include "model/effective_values.hpp"

#include "foundation/zerror.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cassert>
#include <compare>
#include <stdexcept>

namespace zgraph {

EffectiveValues::EffectiveValues(const ZGraph& graph)
    : graph_(graph), inherited_(graph), walk_{Walked{Group::root(), inherited_.place(Group::root()), nullptr}},
      walking_(graph.groupStructure().subGroups().size()), edgeTypeEntries_(graph.typedGraph().edgeTypeMapping().manyToOne()) {
    if (walk_.back().at) walking_[*walk_.back().at] = true;
}

const ItemValues& EffectiveValues::enter(const Group& group) {
    const std::optional<std::size_t> at = inherited_.place(group);
    // Entered again, a group would sit inside itself, and a climb from it would never end.
    if (at && walking_[*at]) throw std::invalid_argument("EffectiveValues: the walk is in group " + group.id.id.str() + " already");
    if (at && walk_.back().at) inherited_.enter(*at, *walk_.back().at);
    const Walked& entered = walk_.emplace_back(Walked{group, at, &own(group.id.id)});
    if (at) walking_[*at] = true;
    // Both layers are worked out while the group's values are at hand: its nodes ask the one,
    // edges meeting in it the other, and those come after every group.
    if (at)
        for (const AttributeTarget target : {AttributeTarget::node, AttributeTarget::edge})
            (void)inherited_.groupLayer(*at, entered.own, target);
    return *entered.own;
}

void EffectiveValues::leave() {
    if (walk_.size() == 1) throw std::invalid_argument("EffectiveValues: the walk cannot leave the root group");
    if (walk_.back().at) walking_[*walk_.back().at] = false;
    walk_.pop_back();
}

std::string EffectiveValues::walked(const AttributeDefinition& attribute, bool around) {
    if (walk_.size() <= (around ? 2U : 1U)) throw std::invalid_argument("EffectiveValues: walked() asks of groups below the root group");
    const Walked& group = walk_[walk_.size() - (around ? 2 : 1)];
    return group.at ? inherited_.get(*group.at, group.own, attribute) : inherited_.get(group.group, attribute);
}

const ItemValues& EffectiveValues::own(IdKey id) const {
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
    const IdKey key(node); // for the three tables that hold the node
    const NodeTypeId* held = graph_.typedGraph().nodeTypeMapping().one(key);
    const std::optional<std::uint32_t> slot = held != nullptr ? typeSlot(*held) : std::nullopt;
    if (!slot) throw ZError::nodeTypeNotFoundForNode(node);
    const bool walking = text::sameBytes(walk_.back().group.id.id, group.id.id);
    assert(!walking || walk_.back().group == group);
    const std::optional<std::size_t> at = walking ? walk_.back().at : inherited_.place(group);
    // What edges ask of the node is found here anyway: kept by the node's place.
    if (const std::optional<std::int64_t> vertex = graph_.typedGraph().graph().indexOfVertex(key))
        endAt(static_cast<std::size_t>(*vertex)) =
            End{*slot, at && *at < End::none ? static_cast<std::uint32_t>(*at) : End::none, true};
    const TypeSlot& type = types_[*slot];
    const std::optional<std::uint32_t> layer = at ? std::optional(inherited_.layerNumber(*at, AttributeTarget::node)) : std::nullopt;
    const std::vector<Entry>& outer = layers(nodeLayers_, *slot, layer, *type.values, [&]() -> const ValueTable& {
        return at ? inherited_.groupLayer(*at, nullptr, AttributeTarget::node) : inherited_.groupLayer(group, AttributeTarget::node);
    });
    return NodeValues{type.id, merge(outer, own(key))};
}

std::optional<std::uint32_t> EffectiveValues::typeSlot(const NodeTypeId& type) {
    // Few types, told apart by their bytes: a type of two spellings takes two places.
    auto slot = std::find_if(types_.begin(), types_.end(), [&](const TypeSlot& known) { return text::sameBytes(known.id.id, type.id); });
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

EffectiveValues::EdgeTypeOf EffectiveValues::edgeType(const GraphExportOrderPreservation::HeldEdge& held) {
    const EdgeTypeId* type = edgeTypeEntries_.find(held.edge.id);
    if (type == nullptr) throw ZError::edgeTypeNotFoundForEdge(held.edge.id);
    // Few types, told apart as `typeSlot` tells node types apart; the metagraph's spelling is kept.
    auto slot = std::find_if(edgeTypes_.begin(), edgeTypes_.end(),
                             [&](const EdgeTypeSlot& known) { return text::sameBytes(known.held.id, type->id); });
    if (slot == edgeTypes_.end()) {
        std::optional<EdgeType> found = graph_.typedGraph().edgeType(held.edge.id);
        if (!found) throw ZError::edgeTypeNotFoundForEdge(held.edge.id);
        const ItemValues* values = &own(found->id.id);
        slot = edgeTypes_.insert(slot, EdgeTypeSlot{*type, std::move(*found), values});
    }
    return EdgeTypeOf{slot->type.id, static_cast<std::uint32_t>(slot - edgeTypes_.begin()), end(held.from, held.edge.from),
                      end(held.to, held.edge.to)};
}

const std::vector<EffectiveValues::Entry>& EffectiveValues::of(const GraphExportOrderPreservation::HeldEdge& held,
                                                               const EdgeTypeOf& type) {
    assert(&edgeTypes_.at(type.number).type.id == &type.id);
    const End& from = type.from;
    const End& to = type.to;
    const bool placed = from.groupAt != End::none && to.groupAt != End::none;
    // Ends in separate trees meet in no group: the root group's layer, which no place stands for.
    const std::optional<std::size_t> met = placed ? inherited_.meeting(from.groupAt, to.groupAt) : std::nullopt;
    const std::optional<std::uint32_t> layer = met ? std::optional(inherited_.layerNumber(*met, AttributeTarget::edge)) : std::nullopt;
    const std::vector<Entry>& outer =
        layers(edgeLayers_, type.number, layer, *edgeTypes_[type.number].values, [&]() -> const ValueTable& {
            return placed ? inherited_.edgeLayer(from.groupAt, to.groupAt) : inherited_.edgeLayer(held.edge);
        });
    return merge(outer, held.values);
}

// The type's values and the group layer walked together by id, as `getAttributes` overlays them:
// each id under the type's spelling where it holds it, with the group's value where it holds one.
template <typename Groups>
const std::vector<EffectiveValues::Entry>& EffectiveValues::layers(Layers& known, std::uint32_t type,
                                                                   std::optional<std::uint32_t> layer,
                                                                   const ItemValues& typeValues, const Groups& groups) {
    std::optional<std::vector<Entry>>* kept = layer ? &known(type, *layer) : nullptr;
    if (kept != nullptr && *kept) return **kept;
    std::vector<Entry>& merged = kept != nullptr ? kept->emplace() : scratch_;
    merged.clear();
    const ValueTable& group = groups();
    auto t = typeValues.begin();
    auto g = group.begin();
    while (t != typeValues.end() || g != group.end()) {
        const std::weak_ordering order = t == typeValues.end() ? std::weak_ordering::greater
                                         : g == group.end()    ? std::weak_ordering::less
                                                               : t->first <=> g->first;
        if (order > 0) {
            merged.push_back(Entry{&g->first, &facts(g->first), g->second, std::nullopt, false});
            ++g;
            continue;
        }
        Entry entry{&t->first, &facts(t->first), t->second.view(), t->second.view(), false};
        ++t;
        if (order == 0) entry.value = (g++)->second;
        merged.push_back(entry);
    }
    return merged;
}

// The element's own values over the outer layers, by id: the outer layers' spelling of an id where
// they hold it, with the element's own value.
const std::vector<EffectiveValues::Entry>& EffectiveValues::merge(const std::vector<Entry>& layers, const ItemValues& own) {
    entries_.clear();
    auto l = layers.begin();
    auto o = own.begin();
    while (l != layers.end() || o != own.end()) {
        const std::weak_ordering order = l == layers.end() ? std::weak_ordering::greater
                                         : o == own.end()  ? std::weak_ordering::less
                                                           : *l->id <=> o->first;
        if (order < 0) {
            entries_.push_back(*l++);
            continue;
        }
        Entry entry = order > 0 ? Entry{&o->first, &facts(o->first), {}, std::nullopt, false} : *l++;
        entry.value = (o++)->second.view();
        entry.own = true;
        entries_.push_back(entry);
    }
    return entries_;
}

bool EffectiveValues::exactlyOneEdgeType(const GraphExportOrderPreservation::HeldEdge& held, const EdgeTypeOf& type) {
    const std::uint32_t from = type.from.type;
    const std::uint32_t to = type.to.type;
    if (from == End::none || to == End::none) return graph_.getAllEdgeTypes(held.edge.from, held.edge.to).size() == 1;
    std::optional<bool>& known = oneEdgeType_(from, to);
    if (!known) known = graph_.getAllEdgeTypes(types_[from].id, types_[to].id).size() == 1;
    return *known;
}

} // namespace zgraph
