#include "model/inherited_values.hpp"

#include <utility>
#include <vector>

namespace zgraph {

namespace {

std::size_t slot(AttributeTarget target) { return target == AttributeTarget::node ? 0 : 1; }

void overlay(ValueTable& table, const ValueTable& over) {
    for (const auto& [id, text] : over)
        table.insert_or_assign(id, text);
}

} // namespace

std::string InheritedValues::get(const Group& group, const AttributeDefinition& attribute) {
    // Kept for the groups without a value of their own: the first value of an enclosing group, or
    // none. The root group's value and the default are read at the end, as the graph reads them.
    auto& known = values_[attribute.id];
    std::vector<Group> passed;
    std::optional<std::string> found;
    for (std::optional<Group> current = group; current; current = graph_.parentGroup(*current)) {
        if (auto above = known.find(*current); above != known.end()) {
            found = above->second;
            break;
        }
        if ((found = graph_.ads().getAttribute(current->id.id, attribute.id)))
            break;
        passed.push_back(*current);
    }
    for (Group& each : passed)
        known.emplace(std::move(each), found);
    return found ? std::move(*found) : graph_.getGraphAttribute(attribute);
}

const ValueTable& InheritedValues::chainTable(const std::optional<Group>& group, AttributeTarget target) {
    std::shared_ptr<const ValueTable>& root = rootChains_[slot(target)];
    if (!root)
        root = std::make_shared<const ValueTable>(graph_.ads().getAllAttributes(rootGroup, target));
    if (!group)
        return *root;
    auto& known = chains_[slot(target)];
    std::vector<Group> pending;
    std::shared_ptr<const ValueTable> table = root;
    for (std::optional<Group> current = group; current; current = graph_.parentGroup(*current)) {
        if (auto hit = known.find(*current); hit != known.end()) {
            table = hit->second;
            break;
        }
        pending.push_back(*current);
    }
    // Outermost first, each group's values over those of the groups around it.
    for (auto outer = pending.rbegin(); outer != pending.rend(); ++outer) {
        const ValueTable own = graph_.ads().getAllAttributes(outer->id.id, target);
        if (!own.empty()) {
            ValueTable combined = *table;
            overlay(combined, own);
            table = std::make_shared<const ValueTable>(std::move(combined));
        }
        known.emplace(std::move(*outer), table);
    }
    return *table;
}

ValueTable InheritedValues::attributes(const NodeId& node, const NodeTypeId& type) {
    ValueTable table = graph_.getAllAttributes(type);
    overlay(table, chainTable(graph_.group(node), AttributeTarget::node));
    overlay(table, graph_.getOwnAttributes(node));
    return table;
}

ValueTable InheritedValues::attributes(const Edge& edge, const EdgeType& type) {
    ValueTable table = graph_.getAllAttributes(type.id);
    overlay(table, chainTable(group(edge), AttributeTarget::edge));
    overlay(table, graph_.getOwnAttributes(edge.id));
    return table;
}

std::size_t InheritedValues::depth(const Group& group) {
    if (auto hit = depths_.find(group); hit != depths_.end())
        return hit->second;
    std::vector<Group> pending;
    std::size_t above = 0;
    for (std::optional<Group> current = group; current; current = graph_.parentGroup(*current)) {
        if (auto hit = depths_.find(*current); hit != depths_.end()) {
            above = hit->second;
            break;
        }
        pending.push_back(*current);
    }
    for (auto outer = pending.rbegin(); outer != pending.rend(); ++outer)
        depths_.emplace(std::move(*outer), ++above);
    return above;
}

std::optional<Group> InheritedValues::group(const Edge& edge) {
    std::optional<Group> from = graph_.group(edge.from);
    std::optional<Group> to = graph_.group(edge.to);
    if (!from || !to)
        return std::nullopt;
    // Level the two ends, then climb together to where they meet; groups of separate trees never do.
    std::size_t fromDepth = depth(*from);
    std::size_t toDepth = depth(*to);
    for (; fromDepth > toDepth; --fromDepth)
        from = graph_.parentGroup(*from);
    for (; toDepth > fromDepth; --toDepth)
        to = graph_.parentGroup(*to);
    while (from && to && *from != *to) {
        from = graph_.parentGroup(*from);
        to = graph_.parentGroup(*to);
    }
    return from && to ? from : std::nullopt;
}

} // namespace zgraph
