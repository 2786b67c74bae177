// How values and definitions enter a graph document: the setters with their target checks and the
// definition on first use, plain updates and deletes, definitions and the search by name.
#include "model/zgraph.hpp"

#include "text/text_ops.hpp"

#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace zgraph {

namespace {

// The error carries the definition's actual target first, then the expected one.
void checkTarget(const AttributeDefinition& definition, AttributeTarget expected) {
    if (definition.target != expected)
        throw ZError::wrongTarget(definition.target, expected);
}

} // namespace

ItemValues ZGraph::withValues(const ItemValues& values, std::span<const ValueText> set) {
    // The result is a copy, so the caller's map stays untouched until the new one is assigned.
    // Within set, a later entry for the same id overwrites an earlier one.
    ItemValues updated(values);
    updated.reserve(updated.size() + set.size());
    for (const auto& [definition, text] : set)
        (void)updated.insert_or_assign(definition->id, text);
    return updated;
}

// ---- Setters ----
// Only the attribute store changes, and its item table only by the one value, so an argument that
// refers into the graph stays valid; the deletes copy the attribute id, which may be the very key
// they erase.

void ZGraph::setInPlace(std::string_view id, const Attribute& attribute) {
    // A one-element span over this local value lets the single-attribute path share the bulk code.
    // No target is passed, so callers check targets themselves.
    const ValueText value{&attribute.definition(), attribute.stringValue()};
    setValuesInPlace(id, std::nullopt, {&value, 1});
}

void ZGraph::setValuesInPlace(std::string_view id, std::optional<AttributeTarget> target,
                              std::span<const ValueText> values) {
    // An empty set changes nothing and does not even check that the element exists.
    if (values.empty())
        return;
    // Checked as one set after another would check them, before anything changes: the first
    // value's target, the element, then the other values' targets.
    if (target)
        checkTarget(*values[0].definition, *target);
    AttributeStore& store = ads_.edit();
    // An unknown element throws after the first target check and before the other values are
    // checked or anything is written.
    const auto found = store.items.find(id);
    if (found == store.items.end())
        throw ZError::unknownItem(std::string(id));
    if (target)
        for (const ValueText& value : values.subspan(1))
            checkTarget(*value.definition, *target);

    // A value of an attribute met before, as most are, is stored in place, which changes
    // nothing when it fails.
    if (values.size() == 1 && settled_.holds(values[0].definition->id.id)) {
        (void)found->second.insert_or_assign(values[0].definition->id, values[0].text);
        return;
    }
    // Otherwise everything that allocates is made aside: what the store registers for attributes
    // first met here, and the element's new values. They take their places without allocating.
    PreparedUse use = prepareUse(store, values);
    // The new map is fully built before it replaces the old one, so a throw here leaves the
    // element and the store as they were.
    ItemValues updated = withValues(found->second, values);
    found->second = std::move(updated);
    // commit is noexcept, so once the element's map is replaced the registration cannot be left
    // half done.
    commit(std::move(use), values);
}

// Ids in the settled cache are skipped. For the rest, this records definitions the store lacks and
// ids not yet marked used. try_emplace keeps the first definition when the same id appears twice
// in values.
ZGraph::PreparedUse ZGraph::prepareUse(AttributeStore& store, std::span<const ValueText> values) const {
    PreparedUse use{&store, {}, {}};
    for (const ValueText& value : values) {
        const AttributeDefinition& definition = *value.definition;
        if (settled_.holds(definition.id.id))
            continue;
        if (!store.definitions.contains(definition.id))
            (void)use.defined.try_emplace(definition.id, definition);
        if (!store.used.contains(definition.id))
            use.marked.insert(definition.id);
    }
    return use;
}

void ZGraph::commit(PreparedUse&& use, std::span<const ValueText> values) noexcept {
    // merge moves the prepared entries into the store's containers. Keys already present there
    // stay in the prepared containers and are dropped with them.
    use.store->definitions.merge(use.defined);
    use.store->used.merge(use.marked);
    // Every id just handled goes into the cache, so the next single-value set of that id takes the
    // fast path.
    for (const ValueText& value : values)
        if (!settled_.holds(value.definition->id.id))
            settled_.add(value.definition->id.id);
}

bool ZGraph::SettledIds::holds(std::string_view id) const noexcept {
    // This is a linear scan over the fixed slots. A size of 0 marks an empty slot, so an empty id
    // never matches.
    for (std::size_t k = 0; k < slots; ++k)
        if (size[k] != 0 && size[k] == id.size() && std::memcmp(text[k], id.data(), id.size()) == 0)
            return true;
    return false;
}

void ZGraph::SettledIds::add(std::string_view id) noexcept {
    // Empty ids and ids longer than width are never cached, so each set of such an id takes the
    // slow path.
    if (id.empty() || id.size() > width)
        return;
    std::memcpy(text[next], id.data(), id.size());
    size[next] = static_cast<std::uint8_t>(id.size());
    // The slots form a ring: once next passes the last slot it wraps to 0, and the oldest cached
    // id is overwritten.
    next = static_cast<std::uint8_t>((next + 1) % slots);
}

ZGraph ZGraph::set(const NodeId& node, const Attribute& attribute) const& {
    // The const& overloads copy the graph and change only the copy, so the original is left
    // unchanged.
    return ZGraph(*this).set(node, attribute);
}
ZGraph ZGraph::set(const NodeId& node, const Attribute& attribute) && {
    // The target is checked here because setInPlace passes no target down.
    checkTarget(attribute.definition(), AttributeTarget::node);
    setInPlace(node.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::set(const EdgeId& edge, const Attribute& attribute) const& {
    return ZGraph(*this).set(edge, attribute);
}
ZGraph ZGraph::set(const EdgeId& edge, const Attribute& attribute) && {
    checkTarget(attribute.definition(), AttributeTarget::edge);
    setInPlace(edge.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::setValues(const NodeId& node, std::span<const ValueText> values) && {
    // Targets are checked inside setValuesInPlace, before anything changes.
    setValuesInPlace(node.id, AttributeTarget::node, values);
    return std::move(*this);
}

ZGraph ZGraph::setValues(const EdgeId& edge, std::span<const ValueText> values) && {
    setValuesInPlace(edge.id, AttributeTarget::edge, values);
    return std::move(*this);
}

ZGraph ZGraph::set(const Edge& edge, const Attribute& attribute) const& {
    return set(edge.id, attribute);
}
ZGraph ZGraph::set(const Edge& edge, const Attribute& attribute) && {
    return std::move(*this).set(EdgeId(edge.id), attribute);
}

ZGraph ZGraph::set(const std::optional<Group>& group, const Attribute& attribute) const& {
    return ZGraph(*this).set(group, attribute);
}
ZGraph ZGraph::set(const std::optional<Group>& group, const Attribute& attribute) && {
    // A missing group means the root group, so this matches setGraphAttribute.
    setInPlace(group ? std::string_view(group->id.id) : rootGroup, attribute);
    return std::move(*this);
}

ZGraph ZGraph::setGraphAttribute(const Attribute& attribute) const& {
    return ZGraph(*this).setGraphAttribute(attribute);
}
ZGraph ZGraph::setGraphAttribute(const Attribute& attribute) && {
    setInPlace(rootGroup, attribute);
    return std::move(*this);
}

ZGraph ZGraph::set(const NodeTypeId& nodeType, const Attribute& attribute) const& {
    return ZGraph(*this).set(nodeType, attribute);
}
ZGraph ZGraph::set(const NodeTypeId& nodeType, const Attribute& attribute) && {
    // Type setters check neither the target nor that the type exists in the graph.
    setInPlace(nodeType.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::set(const EdgeTypeId& edgeType, const Attribute& attribute) const& {
    return ZGraph(*this).set(edgeType, attribute);
}
ZGraph ZGraph::set(const EdgeTypeId& edgeType, const Attribute& attribute) && {
    setInPlace(edgeType.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::set(const EdgeType& edgeType, const Attribute& attribute) const& {
    return set(edgeType.id, attribute);
}
ZGraph ZGraph::set(const EdgeType& edgeType, const Attribute& attribute) && {
    return std::move(*this).set(EdgeTypeId(edgeType.id), attribute);
}

ZGraph ZGraph::set(const GroupTypeId& groupType, const Attribute& attribute) const& {
    return ZGraph(*this).set(groupType, attribute);
}
ZGraph ZGraph::set(const GroupTypeId& groupType, const Attribute& attribute) && {
    setInPlace(groupType.id, attribute);
    return std::move(*this);
}

// ---- Updates and deletes ----

ZGraph ZGraph::update(const NodeId& node, const Attribute& attribute) const& {
    return ZGraph(*this).update(node, attribute);
}
ZGraph ZGraph::update(const NodeId& node, const Attribute& attribute) && {
    // Updates go straight to the store's setAttribute. They make no target check, do not define
    // the attribute on first use and do not touch the settled cache.
    ads_ = std::move(ads_.edit()).setAttribute(node.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::update(const EdgeId& edge, const Attribute& attribute) const& {
    return ZGraph(*this).update(edge, attribute);
}
ZGraph ZGraph::update(const EdgeId& edge, const Attribute& attribute) && {
    ads_ = std::move(ads_.edit()).setAttribute(edge.id, attribute);
    return std::move(*this);
}

ZGraph ZGraph::delete_(const NodeId& node, const AttributeId& attribute) const& {
    return ZGraph(*this).delete_(node, attribute);
}
ZGraph ZGraph::delete_(const NodeId& node, const AttributeId& attribute) && {
    // Only the value goes. The node keeps its group: out of every group it would be left out of
    // every document written from the graph.
    ads_ = std::move(ads_.edit()).deleteAttribute(node.id, AttributeId(attribute));
    return std::move(*this);
}

ZGraph ZGraph::delete_(const EdgeId& edge, const AttributeId& attribute) const& {
    return ZGraph(*this).delete_(edge, attribute);
}
ZGraph ZGraph::delete_(const EdgeId& edge, const AttributeId& attribute) && {
    // The edge is not looked up in the graph first, and the store decides what an absent value
    // means.
    ads_ = std::move(ads_.edit()).deleteAttribute(edge.id, AttributeId(attribute));
    return std::move(*this);
}

ZGraph ZGraph::delete_(const EdgeId& edge, const Attribute& attribute) const& {
    return delete_(edge, attribute.id());
}
ZGraph ZGraph::delete_(const EdgeId& edge, const Attribute& attribute) && {
    return std::move(*this).delete_(edge, AttributeId(attribute.id()));
}

ZGraph ZGraph::delete_(const Group& group, const AttributeId& attribute) const& {
    return ZGraph(*this).delete_(group, attribute);
}
ZGraph ZGraph::delete_(const Group& group, const AttributeId& attribute) && {
    ads_ = std::move(ads_.edit()).deleteAttribute(group.id.id, AttributeId(attribute));
    return std::move(*this);
}

// ---- Definitions ----

ZGraph ZGraph::define(const AttributeDefinition& attribute) const& {
    return ZGraph(*this).define(attribute);
}
ZGraph ZGraph::define(const AttributeDefinition& attribute) && {
    // The store performs the definition.
    ads_ = std::move(ads_.edit()).define(attribute);
    return std::move(*this);
}

std::optional<AttributeDefinition> ZGraph::findAttributeByName(std::string_view name, AttributeTarget target) const {
    // The name is lowercased once, and each pass compares against it.
    const std::string wanted = text::lowercased(name);
    const std::function<bool(const AttributeDefinition&)> passes[] = {
        [&](const AttributeDefinition& d) { return text::equal(text::lowercased(d.name), wanted); },
        [&](const AttributeDefinition& d) { return text::equal(d.zglKey(), wanted); },
        [&](const AttributeDefinition& d) { return text::containsCaseInsensitive(d.name, wanted); },
    };
    // Each pass scans every definition of the target before the next pass begins. So an exact name
    // match anywhere beats a substring match that comes earlier in the table, and within a pass
    // the table's iteration order decides.
    for (const auto& matches : passes)
        for (const auto& [id, definition] : ads_->definitions)
            if (definition.target == target && matches(definition))
                return definition;
    return std::nullopt;
}

} // namespace zgraph
