#include "model/effective_values.hpp"

#include "foundation/invariants.hpp"
#include "foundation/zerror.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <compare>
#include <stdexcept>
#include <string>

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
    const std::optional<std::size_t> at = inherited_.place(group);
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
template <typename Visit> void EffectiveValues::overlay(const ItemValues& typeValues, const ValueTable& layer, Visit&& visit) {
    auto t = typeValues.begin();
    auto g = layer.begin();
    while (t != typeValues.end() || g != layer.end()) {
        const std::weak_ordering order = t == typeValues.end() ? std::weak_ordering::greater
                                         : g == layer.end()    ? std::weak_ordering::less
                                                               : t->first <=> g->first;
        if (order > 0) {
            visit(g->first, std::string_view(g->second), std::nullopt);
            ++g;
            continue;
        }
        const std::string_view typeValue = t->second.view();
        const AttributeId& id = (t++)->first;
        visit(id, order == 0 ? std::string_view((g++)->second) : typeValue, std::optional(typeValue));
    }
}

template <typename Groups>
const std::vector<EffectiveValues::Entry>& EffectiveValues::layers(Layers& known, std::uint32_t type,
                                                                   std::optional<std::uint32_t> layer,
                                                                   const ItemValues& typeValues, const Groups& groups) {
    std::optional<Merged>* kept = layer ? &known(type, *layer) : nullptr;
    if (kept != nullptr && *kept) return (*kept)->entries;
    Merged& merged = kept != nullptr ? kept->emplace() : scratch_;
    merged.entries.clear();
    merged.layer = &groups();
    overlay(typeValues, *merged.layer, [&](const AttributeId& id, std::string_view value, std::optional<std::string_view> typeValue) {
        merged.entries.push_back(Entry{&id, &facts(id), value, typeValue, false});
    });
    return merged.entries;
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

void EffectiveValues::checkInvariants() const {
    static constexpr std::string_view name = "EffectiveValues";
    const auto broken = [](const std::string& rule) { invariantBroken(name, rule); };
    const TypedGraph& typed = graph_.typedGraph();

    // The walk starts at the root group and enters each group from the group around it, so a group
    // entered links its place to the place before it: no group is on the walk twice, and climbing
    // from a place the walk passed never comes back to it.
    if (walk_.front().group != Group::root()) broken("the walk does not start at the root group");
    for (std::size_t k = 0; k < walk_.size(); ++k) {
        const Walked& walked = walk_[k];
        const std::string id = walked.group.id.id.str();
        if (walked.at != inherited_.place(walked.group)) broken("group " + id + " is walked at another place than its own");
        if (k == 0) continue;
        if (walked.own != &own(walked.group.id.id)) broken("group " + id + " is walked with other values than its own");
        if (walked.at && walk_[k - 1].at && graph_.parentGroup(walked.group) != walk_[k - 1].group)
            broken("group " + id + " is walked from a group it does not sit in");
    }
    std::size_t flagged = 0;
    for (std::size_t at = 0; at < walking_.size(); ++at) {
        if (!walking_[at]) continue;
        ++flagged;
        if (std::none_of(walk_.begin(), walk_.end(), [at](const Walked& walked) { return walked.at == at; }))
            broken("the group at " + std::to_string(at) + " is marked walked but is not on the walk");
    }
    if (flagged != static_cast<std::size_t>(std::count_if(walk_.begin(), walk_.end(), [](const Walked& w) { return w.at.has_value(); })))
        broken("the groups on the walk are not the groups marked walked");

    // A type's place holds what the graph holds for the type, so that elements of the type need
    // not ask.
    for (const TypeSlot& slot : types_) {
        const std::string id = slot.id.id.str();
        if (!typed.has(slot.id)) broken("node type " + id + " has a place but is not in the metagraph");
        if (slot.values != &own(slot.id.id)) broken("node type " + id + " is kept with other values than its own");
        if (std::count_if(types_.begin(), types_.end(), [&](const TypeSlot& other) { return text::sameBytes(other.id.id, slot.id.id); }) != 1)
            broken("node type " + id + " has two places");
    }
    for (const EdgeTypeSlot& slot : edgeTypes_) {
        const std::string id = slot.held.id.str();
        const std::optional<EdgeType> record = typed.get(slot.held);
        if (!record || !text::sameBytes(record->id.id, slot.type.id.id) || record->from != slot.type.from || record->to != slot.type.to)
            broken("edge type " + id + " is kept as another record than the metagraph's");
        if (slot.values != &own(slot.type.id.id)) broken("edge type " + id + " is kept with other values than its own");
    }

    // What is kept of an end by the node's place is what the lookups give for the node there.
    if (!ends_.empty() && ends_.size() != typed.graph().vertices().size()) broken("the ends are not kept by every node's place");
    for (std::size_t vertex = 0; vertex < ends_.size(); ++vertex) {
        const End& kept = ends_[vertex];
        if (!kept.known) continue;
        const NodeId& node = typed.graph().vertices()[vertex];
        const std::string id = node.id.str();
        const NodeTypeId* type = typed.nodeTypeMapping().one(node);
        if (kept.type == End::none ? type != nullptr && typed.has(*type)
                                   : kept.type >= types_.size() || type == nullptr || !text::sameBytes(types_[kept.type].id.id, type->id))
            broken("node " + id + " is kept with another type than its own");
        const std::optional<std::size_t> at = inherited_.place(node);
        if (kept.groupAt != (at && *at < End::none ? static_cast<std::uint32_t>(*at) : End::none))
            broken("node " + id + " is kept in another group than its own");
    }

    // An answer kept for a pair of node types is the metagraph's.
    for (std::size_t from = 0; from < oneEdgeType_.rows.size(); ++from)
        for (std::size_t to = 0; to < oneEdgeType_.rows[from].size(); ++to) {
            const std::optional<bool>& kept = oneEdgeType_.rows[from][to];
            if (kept && *kept != (graph_.getAllEdgeTypes(types_.at(from).id, types_.at(to).id).size() == 1))
                broken("node types " + types_[from].id.id.str() + " and " + types_[to].id.id.str() +
                       " are kept with another count of edge types than the metagraph's");
        }

    // A type's values merged onto a group layer are kept by the layer's number: groups that share a
    // number share the table (`InheritedValues`), and what is kept is that table under the type's.
    const auto checkMerged = [&](const Layers& kept, std::string_view target, const auto& typeValues) {
        for (std::size_t type = 0; type < kept.rows.size(); ++type)
            for (const std::optional<Merged>& merged : kept.rows[type]) {
                if (!merged) continue;
                std::size_t k = 0;
                bool same = merged->layer != nullptr;
                if (same)
                    overlay(typeValues(type), *merged->layer, [&](const AttributeId& id, std::string_view value, std::optional<std::string_view> typeValue) {
                        const auto known = facts_.find(id.id.view());
                        same = same && k < merged->entries.size() && merged->entries[k].id == &id && merged->entries[k].value == value &&
                               merged->entries[k].typeValue == typeValue && !merged->entries[k].own && known != facts_.end() &&
                               merged->entries[k].facts == &known->second;
                        ++k;
                    });
                if (!same || k != merged->entries.size())
                    broken(std::string(target) + " values merged for type " + std::to_string(type) + " are not their type's over their layer");
            }
    };
    checkMerged(nodeLayers_, "node", [&](std::size_t type) -> const ItemValues& { return *types_.at(type).values; });
    checkMerged(edgeLayers_, "edge", [&](std::size_t type) -> const ItemValues& { return *edgeTypes_.at(type).values; });

    // An id's facts are the definition's, and each id met has a number of its own.
    std::vector<bool> numbered(facts_.size());
    for (const auto& [id, facts] : facts_) {
        const auto definition = graph_.attributeDefinitions().find(AttributeId(id));
        const bool defined = definition != graph_.attributeDefinitions().end();
        if (facts.definition != (defined ? &definition->second : nullptr) || facts.key != (defined ? definition->second.zglKey() : ""))
            broken("attribute " + id + " is kept with facts other than its definition's");
        if (facts.number >= numbered.size() || numbered[facts.number]) broken("attribute " + id + " shares its number");
        numbered[facts.number] = true;
    }
}

} // namespace zgraph
