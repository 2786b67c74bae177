#include "model/inherited_values.hpp"

#include "text/text.hpp"

#include <utility>

namespace zgraph {

namespace {

std::size_t slot(AttributeTarget target) { return target == AttributeTarget::node ? 0 : 1; }

void overlay(ValueTable& table, const ValueTable& over) {
    for (const auto& [id, text] : over)
        table.insert_or_assign(id, text);
}

// The table sized for every registered group, made on first use.
template <typename Entry> std::vector<Entry>& sized(std::vector<Entry>& table, const ZGraph& graph) {
    if (table.empty())
        table.resize(graph.groupStructure().subGroups().size());
    return table;
}

} // namespace

std::optional<std::size_t> InheritedValues::place(const Group& group) const {
    return graph_.groupStructure().position(group);
}

std::string InheritedValues::get(const Group& group, const AttributeDefinition& attribute) {
    std::optional<std::size_t> at = place(group);
    // A group the structure does not know is asked by itself, up to the first group it knows.
    for (std::optional<Group> loose = group; !at && loose; at = loose ? place(*loose) : std::nullopt) {
        if (std::optional<std::string> found = graph_.ads().getAttribute(loose->id.id, attribute.id))
            return std::move(*found);
        loose = graph_.parentGroup(*loose);
    }
    return climb(at, nullptr, attribute);
}

std::string InheritedValues::get(std::size_t at, const ItemValues* own, const AttributeDefinition& attribute) {
    return climb(at, own, attribute);
}

std::string InheritedValues::climb(std::optional<std::size_t> at, const ItemValues* own, const AttributeDefinition& attribute) {
    // Kept for each group passed: its own value or else the first value of an enclosing group, or
    // none. The root group's value and the default are read at the end, as the graph reads them.
    // The groups the structure knows are climbed by place: what is known of a group lies by its
    // place, and so does its parent's place once found.
    std::vector<Inherited>& known = sized(values_[attribute.id], graph_);
    std::optional<std::string> found;
    passed_.clear();
    for (; at; at = parentPlace(*at), own = nullptr) {
        if (known[*at].known) {
            found = known[*at].value;
            break;
        }
        passed_.push_back(*at);
        if ((found = own != nullptr ? value(*own, attribute.id)
                                    : graph_.ads().getAttribute(graph_.groupStructure().subGroups()[*at].id.id, attribute.id)))
            break;
    }
    for (std::size_t passed : passed_)
        known[passed] = Inherited{true, found};
    return found ? std::move(*found) : graph_.getGraphAttribute(attribute);
}

const ValueTable& InheritedValues::groupLayer(const std::optional<Group>& group, AttributeTarget target) {
    // Climbed as `get` climbs: the groups the structure does not know by group, then by place.
    std::vector<Group> loose;
    std::optional<std::size_t> at = group ? place(*group) : std::nullopt;
    for (std::optional<Group> current = group; !at && current; at = current ? place(*current) : std::nullopt) {
        loose.push_back(*current);
        current = graph_.parentGroup(*current);
    }
    return layer(at, nullptr, loose, target);
}

const ValueTable& InheritedValues::groupLayer(std::size_t at, const ItemValues* own, AttributeTarget target) {
    return layer(at, own, {}, target);
}

const ValueTable& InheritedValues::layer(std::optional<std::size_t> at, const ItemValues* own, const std::vector<Group>& loose,
                                         AttributeTarget target) {
    std::shared_ptr<const ValueTable>& root = rootChains_[slot(target)];
    if (!root)
        root = std::make_shared<const ValueTable>(graph_.ads().getAllAttributes(rootGroup, target));
    if (!at && loose.empty())
        return *root;
    std::vector<std::shared_ptr<const ValueTable>>& known = sized(chains_[slot(target)], graph_);
    std::vector<std::uint32_t>& numbers = sized(layerNumbers_[slot(target)], graph_);
    const std::optional<std::size_t> first = at;
    std::shared_ptr<const ValueTable> table = root;
    std::uint32_t number = 0;
    passed_.clear();
    for (; at; at = parentPlace(*at)) {
        if (known[*at]) {
            table = known[*at];
            number = numbers[*at];
            break;
        }
        passed_.push_back(*at);
    }
    // Outermost first, each group's values over those of the groups around it.
    const auto over = [&](const ValueTable& own) {
        if (own.empty())
            return;
        ValueTable combined = *table;
        overlay(combined, own);
        table = std::make_shared<const ValueTable>(std::move(combined));
        number = ++numbered_[slot(target)];
    };
    for (auto outer = passed_.rbegin(); outer != passed_.rend(); ++outer) {
        over(own != nullptr && *outer == *first
                 ? graph_.ads().getAllAttributes(*own, target)
                 : graph_.ads().getAllAttributes(graph_.groupStructure().subGroups()[*outer].id.id, target));
        known[*outer] = table;
        numbers[*outer] = number;
    }
    for (auto outer = loose.rbegin(); outer != loose.rend(); ++outer)
        over(graph_.ads().getAllAttributes(outer->id.id, target));
    // A table only this call holds (of groups the structure does not know) is kept aside, so
    // the answer stays valid.
    if (table.use_count() == 1)
        loose_.push_back(table);
    return *table;
}

std::uint32_t InheritedValues::layerNumber(std::size_t at, AttributeTarget target) {
    if (!sized(chains_[slot(target)], graph_)[at]) (void)groupLayer(at, nullptr, target);
    return layerNumbers_[slot(target)][at];
}

void InheritedValues::enter(std::size_t at, std::size_t parentAt) { sized(parents_, graph_)[at] = parentAt + 2; }

std::optional<std::size_t> InheritedValues::parentPlace(std::size_t at) {
    std::size_t& known = sized(parents_, graph_)[at];
    if (known == 0) {
        const std::optional<Group> parent = graph_.parentGroup(graph_.groupStructure().subGroups()[at]);
        const std::optional<std::size_t> parentAt = parent ? place(*parent) : std::nullopt;
        known = parentAt ? *parentAt + 2 : 1;
    }
    if (known == 1)
        return std::nullopt;
    return known - 2;
}

std::size_t InheritedValues::depth(std::size_t at) {
    std::vector<std::size_t>& known = sized(depths_, graph_);
    std::vector<std::size_t> pending;
    std::size_t above = 0;
    for (std::optional<std::size_t> current = at; current; current = parentPlace(*current)) {
        if (known[*current] != 0) {
            above = known[*current];
            break;
        }
        pending.push_back(*current);
    }
    for (auto outer = pending.rbegin(); outer != pending.rend(); ++outer)
        known[*outer] = ++above;
    return above;
}

InheritedValues::Meeting InheritedValues::meeting(const Edge& edge) {
    const auto placed = [this](const NodeId& node, Placed& into) {
        into.group = graph_.group(node);
        into.at = into.group ? place(*into.group) : std::nullopt;
    };
    if (!lastSource_ || !text::sameBytes(lastSource_->id, edge.from.id)) {
        placed(edge.from, lastSourceGroup_);
        lastSource_ = edge.from;
    }
    placed(edge.to, target_);
    const Placed& from = lastSourceGroup_;
    const Placed& to = target_;
    if (!from.group || !to.group)
        return {};
    // Registered groups are one group exactly when they have one place.
    if (from.at && to.at ? *from.at == *to.at : *from.group == *to.group)
        return {from.at, &*from.group};
    // Groups that hold nodes are registered, and so are the groups around them: the climb goes by
    // places, each parent found once.
    if (!from.at || !to.at)
        return {};
    return {meeting(*from.at, *to.at), nullptr};
}

std::optional<std::size_t> InheritedValues::meeting(std::size_t fromAt, std::size_t toAt) {
    if (fromAt == toAt)
        return fromAt;
    // Level the two ends, then climb together to where they meet; groups of separate trees never do.
    std::optional<std::size_t> from = fromAt;
    std::optional<std::size_t> to = toAt;
    std::size_t fromDepth = depth(fromAt);
    std::size_t toDepth = depth(toAt);
    for (; fromDepth > toDepth; --fromDepth)
        from = parentPlace(*from);
    for (; toDepth > fromDepth; --toDepth)
        to = parentPlace(*to);
    while (from && to && *from != *to) {
        from = parentPlace(*from);
        to = parentPlace(*to);
    }
    if (!from || !to)
        return std::nullopt;
    return from;
}

std::optional<Group> InheritedValues::group(const Edge& edge) {
    const Meeting met = meeting(edge);
    if (met.group != nullptr)
        return *met.group;
    if (met.at)
        return graph_.groupStructure().subGroups()[*met.at];
    return std::nullopt;
}

const ValueTable& InheritedValues::edgeLayerAt(std::size_t at) {
    const std::shared_ptr<const ValueTable>& known = sized(chains_[slot(AttributeTarget::edge)], graph_)[at];
    if (known)
        return *known;
    return groupLayer(graph_.groupStructure().subGroups()[at], AttributeTarget::edge);
}

const ValueTable& InheritedValues::edgeLayer(const Edge& edge) {
    const Meeting met = meeting(edge);
    if (met.at)
        return edgeLayerAt(*met.at);
    return groupLayer(met.group != nullptr ? std::optional<Group>(*met.group) : std::nullopt, AttributeTarget::edge);
}

std::optional<std::size_t> InheritedValues::place(const NodeId& node) const {
    const std::optional<Group> group = graph_.group(node);
    return group ? place(*group) : std::nullopt;
}

const ValueTable& InheritedValues::edgeLayer(std::size_t fromAt, std::size_t toAt) {
    const std::optional<std::size_t> met = meeting(fromAt, toAt);
    return met ? edgeLayerAt(*met) : groupLayer(std::nullopt, AttributeTarget::edge);
}

} // namespace zgraph
