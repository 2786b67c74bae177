// Group types of the graph document, folding states, visibility and the order of groups by
// ownership.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"
#include "model/group_types.hpp"
#include "model/type_definitions.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zgraph {

namespace {

// The stored list of group type names; ZError conversionError when it cannot be read.
std::vector<std::string> storedGroupTypeNames(const AttributeStore& ads) {
    const auto& list = untypedDefinition<&Attributes::Group::groupTypes>();
    std::string text = list.defaultValue;
    if (auto root = ads.items.find(rootGroup); root != ads.items.end())
        if (auto stored = value(root->second, list.id))
            text = std::move(*stored);
    return fromString<std::vector<std::string>>(text);
}

} // namespace

// ---- The registry of group types ----

ZGraph ZGraph::add(const GroupTypeId& groupType) const& {
    return ZGraph(*this).add(groupType);
}
ZGraph ZGraph::add(const GroupTypeId& groupType) && {
    addGroupTypeInPlace(GroupTypeId(groupType), {});
    return std::move(*this);
}

void ZGraph::addGroupTypeInPlace(const GroupTypeId& type, std::span<const ValueText> own) {
    const IdKey key(type.id);
    checkId(key);
    if (!ads_->items.contains(rootGroup))
        throw ZError::unknownItem(std::string(rootGroup));
    // An unreadable stored list is reported, not taken as empty: rewriting it would drop every
    // registered name.
    std::vector<std::string> names = storedGroupTypeNames(*ads_);
    names.push_back(type.id);
    const Attribute list = Attributes::Group::groupTypes().attribute(names);
    std::vector<ValueText> values{{&list.definition(), list.stringValue()}};
    values.insert(values.end(), own.begin(), own.end());

    // The entry, the root group's new list and what the store registers are made aside, so that
    // no entry is left without its name listed.
    AttributeStore& store = ads_.edit();
    ItemTable::PreparedEntry entry = store.items.prepareNew(key, withValues(ItemValues(), own));
    ItemValues& root = store.items.find(rootGroup)->second;
    ItemValues listed = withValues(root, {values.data(), 1});
    PreparedUse use = prepareUse(store, values);
    // Nothing below can fail.
    store.items.commit(std::move(entry));
    root = std::move(listed);
    commit(std::move(use), values);
}

std::vector<std::string> ZGraph::groupTypeNames() const {
    try {
        return storedGroupTypeNames(*ads_);
    } catch (const ZError&) {
        return {};
    }
}

std::vector<GroupTypeId> ZGraph::groupTypes() const {
    std::vector<GroupTypeId> types;
    for (auto& name : groupTypeNames())
        types.emplace_back(std::move(name));
    return types;
}

bool ZGraph::hasGroupTypeName(std::string_view name) const {
    const std::vector<std::string> names = groupTypeNames();
    return std::any_of(names.begin(), names.end(), [&](const std::string& listed) { return text::equal(listed, name); });
}

ZGraph ZGraph::ensureUnknownGroupType() const& {
    return ZGraph(*this).ensureUnknownGroupType();
}
ZGraph ZGraph::ensureUnknownGroupType() && {
    if (hasGroupTypeName(unknownGroupTypePrefix))
        return std::move(*this);
    // The style joins the type's entry as the entry is made.
    const GroupStyle style{NodeStyleLayout::empty(), unknownGroupTypeChrome()};
    const Attribute styled = Attributes::Group::groupStyle().attribute(style);
    const ValueText own[] = {{&styled.definition(), styled.stringValue()}};
    addGroupTypeInPlace(unknownGroupType(), own);
    return std::move(*this);
}

// ---- Folding and visibility ----

std::vector<std::pair<Group, FoldingState>> ZGraph::foldingStates(const Group& group) const {
    std::vector<Group> chain;
    for (std::optional<Group> current = group; current; current = groupStructure_->parentGroup(*current))
        chain.push_back(*current);

    // The effective "group.isFolded" of each group, worked out from the outside in instead of one
    // lookup per group: a group's own value, else its parent's effective one, else the root
    // group's, else the default. A group without an item entry fails the lookups of itself and of
    // the groups inside it that have no value of their own; absent stands for that failure.
    const auto& folded = untypedDefinition<&Attributes::Group::isFolded>();
    // Two flags rather than an optional<bool>, which GCC 12 misreads as used uninitialised.
    bool known = false;
    bool effective = false;
    if (auto root = ads_->items.find(rootGroup); root != ads_->items.end()) {
        known = true;
        effective = fromString<bool>(value(root->second, folded.id).value_or(folded.defaultValue));
    }

    std::vector<std::pair<Group, FoldingState>> states;
    states.reserve(chain.size());
    bool insideFolded = false;
    for (auto outer = chain.rbegin(); outer != chain.rend(); ++outer) {
        auto item = ads_->items.find(outer->id.id);
        if (item == ads_->items.end()) {
            known = false;
        } else if (auto own = value(item->second, folded.id)) {
            known = true;
            effective = fromString<bool>(*own);
        }
        // A failed lookup gives the default: not folded.
        const FoldingState state = insideFolded           ? FoldingState::hidden
                                   : known && effective ? FoldingState::folded
                                                        : FoldingState::normal;
        insideFolded = state != FoldingState::normal;
        states.emplace_back(std::move(*outer), state);
    }
    return states;
}

FoldingState ZGraph::foldingState(const Group& group) const {
    return foldingStates(group).back().second;
}

bool ZGraph::isVisible(const NodeId& node) const {
    std::optional<Group> holder = groupStructure_->group(node);
    return !holder || foldingState(*holder) == FoldingState::normal;
}

NodeId ZGraph::getVisibleNode(const NodeId& node) const {
    std::optional<Group> holder = groupStructure_->group(node);
    if (!holder)
        return node;
    // From the inside out, the first folded group: the node's own group when that is folded, else
    // (its group being hidden) the outermost folded group above it.
    const auto states = foldingStates(*holder);
    if (states.back().second == FoldingState::normal)
        return node;
    for (auto inner = states.rbegin(); inner != states.rend(); ++inner)
        if (inner->second == FoldingState::folded)
            return asNodeId(inner->first);
    return node;
}

std::vector<Group> ZGraph::groupsOrderedByOwnership() const {
    // Each group in registration order, preceded by those of its enclosing groups not yet listed,
    // outermost first. A climb stops at the first group already listed, so every group is looked
    // at a bounded number of times however deep the nesting.
    std::vector<Group> ordered;
    ordered.reserve(groupStructure_->subGroups().size());
    std::unordered_set<Group> listed{Group::root()};
    for (const Group& group : groupStructure_->subGroups()) {
        std::vector<Group> pending;
        for (std::optional<Group> current = group; current && !listed.contains(*current);
             current = groupStructure_->parentGroup(*current))
            pending.push_back(*current);
        for (auto outer = pending.rbegin(); outer != pending.rend(); ++outer) {
            listed.insert(*outer);
            ordered.push_back(std::move(*outer));
        }
    }
    return ordered;
}

ZFont ZGraph::getFont(const Group& group) const {
    ZFont font{FontFamily::helvetica, 14.0};
    try {
        font.size = zgraph::get(*this, group, Attributes::Group::fontsize());
    } catch (const ZError&) {
    }
    try {
        if (auto family = fontFamilyFromRawValue(get(group, untypedDefinition<&Attributes::Group::fontname>())))
            font.family = *family;
    } catch (const ZError&) {
    }
    return font;
}

} // namespace zgraph
