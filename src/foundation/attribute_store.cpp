#include "foundation/attribute_store.hpp"

#include <algorithm>
#include <utility>

namespace zgraph {

// --- value tables ---

ValueTable add(const ValueTable& table, const AttributeDefinition& definition) {
    return add(table, definition, definition.defaultValue);
}

ValueTable add(const ValueTable& table, const AttributeDefinition& definition, std::string value) {
    ValueTable copy = table;
    copy.insert_or_assign(definition.id, std::move(value));
    return copy;
}

namespace {

// Tables and item values alike: both find by id.
template <typename Values> bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&](const auto& entry) {
        auto other = b.find(entry.first);
        return other != b.end() && text::equal(entry.second, other->second);
    });
}

template <typename Values> std::optional<std::string> valueIn(const Values& values, const AttributeId& id) {
    auto found = values.find(id);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

} // namespace

bool isEqual(const ValueTable& a, const ValueTable& b) {
    return sameValues(a, b);
}

std::optional<std::string> value(const ValueTable& table, const AttributeId& id) {
    return valueIn(table, id);
}

ValueTable combine(const ValueTable& parent, const ValueTable& child) {
    ValueTable combined = parent;
    for (const auto& [id, text] : child)
        combined.insert_or_assign(id, text);
    return combined;
}

// --- the values of one registered element ---

ItemValues::ItemValues(const ValueTable& table) {
    if (table.size() == 1)
        values_ = value_type(*table.begin());
    else if (table.size() > 1)
        values_ = std::vector<value_type>(table.begin(), table.end());
}

ItemValues::iterator ItemValues::find(const AttributeId& id) {
    return begin() + (std::as_const(*this).find(id) - std::as_const(*this).begin());
}

ItemValues::const_iterator ItemValues::find(const AttributeId& id) const {
    auto [at, found] = locate(id);
    return found ? at : end();
}

std::pair<ItemValues::const_iterator, bool> ItemValues::locate(const AttributeId& id) const {
    // An entry of the same bytes is the id's own: keys are canonically distinct. Values are read
    // and set under the very ids they were stored with, so this mostly answers without an ordered
    // comparison of texts.
    const_iterator first = begin();
    std::size_t count = size();
    for (const_iterator at = first; at != first + count; ++at)
        if (text::sameBytes(at->first.id, id.id))
            return {at, true};
    // Ordered as the map orders its keys: canonically equal ids are one key. One three-way
    // comparison per step; an element holds a few values, so short arrays are walked.
    constexpr std::size_t walked = 8;
    while (count > walked) {
        const std::size_t half = count / 2;
        const int c = text::compare(first[half].first.id, id.id);
        if (c == 0)
            return {first + half, true};
        if (c < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    for (const_iterator last = first + count; first != last; ++first)
        if (const int c = text::compare(first->first.id, id.id); c >= 0)
            return {first, c == 0};
    return {first, false};
}

std::pair<ItemValues::iterator, bool> ItemValues::insertAt(const AttributeId& id, std::string&& value, bool assign) {
    const auto [place, found] = locate(id);
    const auto at = begin() + (place - std::as_const(*this).begin());
    if (found) {
        if (assign)
            at->second = std::move(value);
        return {at, false};
    }
    if (empty()) {
        return {&values_.emplace<value_type>(id, std::move(value)), true};
    }
    const auto position = at - begin();
    if (auto* one = std::get_if<value_type>(&values_)) {
        // The second value: the two made in their places in order. Only the allocation and the
        // copy of the id may fail; a failure puts the one value back.
        std::vector<value_type> many;
        many.reserve(2);
        if (position == 0) {
            many.emplace_back(id, std::move(value));
            many.push_back(std::move(*one));
        } else {
            many.push_back(std::move(*one));
            try {
                many.emplace_back(id, std::move(value));
            } catch (...) {
                *one = std::move(many.front());
                throw;
            }
        }
        values_ = std::move(many);
        return {&std::get<std::vector<value_type>>(values_)[position], true};
    }
    value_type entry(id, std::move(value)); // before the entries move: the id may be one of them
    auto& many = std::get<std::vector<value_type>>(values_);
    auto placed = many.insert(many.begin() + position, std::move(entry));
    return {&*placed, true};
}

std::size_t ItemValues::erase(const AttributeId& id) {
    auto found = find(id);
    if (found == end())
        return 0;
    if (values_.index() == 1) {
        values_ = std::monostate();
        return 1;
    }
    auto& many = std::get<std::vector<value_type>>(values_);
    many.erase(many.begin() + (found - begin()));
    if (many.size() == 1)
        values_ = value_type(std::move(many.front()));
    return 1;
}

bool isEqual(const ItemValues& a, const ItemValues& b) {
    return sameValues(a, b);
}

std::optional<std::string> value(const ItemValues& values, const AttributeId& id) {
    return valueIn(values, id);
}

// --- definition tables ---

DefinitionTable add(const DefinitionTable& table, const AttributeDefinition& definition) {
    DefinitionTable copy = table;
    copy.insert_or_assign(definition.id, definition);
    return copy;
}

DefinitionTable combine(const DefinitionTable& parent, const DefinitionTable& child) {
    DefinitionTable combined = parent;
    for (const auto& [id, definition] : child)
        combined.insert_or_assign(id, definition);
    return combined;
}

// --- the store ---

namespace {

// The entry of a small ordered table (definitions, used ids) whose key has the same bytes as
// `id`, else the end. Values are set under the ids of the definitions themselves, so a few byte
// comparisons mostly answer where a tree walk orders canonical forms at each step; a larger
// table answers by its own lookup.
template <typename Ordered> typename Ordered::const_iterator sameBytesEntry(const Ordered& table, const AttributeId& id) {
    constexpr std::size_t scanned = 8;
    if (table.size() > scanned)
        return table.end();
    for (auto at = table.begin(); at != table.end(); ++at) {
        const AttributeId* key = nullptr;
        if constexpr (std::same_as<typename Ordered::value_type, AttributeId>)
            key = &*at;
        else
            key = &at->first;
        if (key->id == id.id)
            return at;
    }
    return table.end();
}

} // namespace

bool AttributeStore::hasDefinition(const AttributeId& id) const {
    return sameBytesEntry(definitions, id) != definitions.end() || definitions.contains(id);
}

void AttributeStore::markUsed(const AttributeId& id) {
    if (sameBytesEntry(used, id) == used.end())
        used.insert(id);
}

// Each edit is written once, in place on an rvalue; the lvalue form edits a copy. Every in-place
// edit checks everything before it changes anything.

AttributeStore AttributeStore::createItem(std::string_view id) const& {
    return AttributeStore(*this).createItem(id);
}

AttributeStore AttributeStore::createItem(std::string_view id) && {
    // One lookup: graphs are built by long runs of these.
    if (!items.try_emplace(std::string(id)).second)
        throw ZError::idCollision(std::string(id));
    return std::move(*this);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) const& {
    return AttributeStore(*this).deleteItem(id);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) && {
    items.erase(std::string(id));
    return std::move(*this);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) const& {
    return AttributeStore(*this).define(definition);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) && {
    if (auto found = definitions.find(definition.id); found != definitions.end()) {
        if (found->second == definition)
            return std::move(*this);
        throw ZError::definitionAlreadyExists(definition.id);
    }
    definitions.emplace(definition.id, definition);
    return std::move(*this);
}

AttributeStore AttributeStore::define(const DefinitionTable& table) const& {
    return AttributeStore(*this).define(table);
}

AttributeStore AttributeStore::define(const DefinitionTable& table) && {
    // Each definition under its own id: the table's keys play no part.
    for (const auto& entry : table)
        definitions.try_emplace(entry.second.id, entry.second);
    return std::move(*this);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) const& {
    return AttributeStore(*this).setAttribute(target, attribute);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) && {
    setAttributeInPlace(target, attribute);
    return std::move(*this);
}

void AttributeStore::setAttributeInPlace(std::string_view target, const Attribute& attribute) {
    if (!hasDefinition(attribute.id()))
        throw ZError::attributeNotFound(attribute.id());
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    item->second.insert_or_assign(attribute.id(), attribute.stringValue());
    markUsed(attribute.id());
}

void AttributeStore::defineAndSetInPlace(std::string_view target, const Attribute& attribute) {
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    // A registered definition is mostly found by its bytes; else one walk finds it or the place
    // of the new one.
    const AttributeId& id = attribute.id();
    if (sameBytesEntry(definitions, id) == definitions.end())
        if (auto at = definitions.lower_bound(id); at == definitions.end() || id < at->first)
            definitions.emplace_hint(at, id, attribute.definition());
    item->second.insert_or_assign(id, attribute.stringValue());
    markUsed(id);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) const& {
    return AttributeStore(*this).deleteAttribute(target, attribute);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) && {
    if (auto item = items.find(target); item != items.end())
        item->second.erase(attribute);
    return std::move(*this);
}

std::optional<std::string> AttributeStore::getAttribute(std::string_view target,
                                                        const AttributeId& attribute) const {
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    return value(item->second, attribute);
}

const ItemValues& AttributeStore::itemValues(const std::string& target, KeyHash targetHash) const {
    auto item = items.find(target, targetHash);
    if (item == items.end())
        throw ZError::unknownItem(target);
    return item->second;
}

ValueTable AttributeStore::getAllAttributes(std::string_view target, AttributeTarget for_) const {
    ValueTable result;
    auto item = items.find(target);
    if (item == items.end())
        return result;
    for (const auto& [id, text] : item->second) {
        auto definition = definitions.find(id);
        if (definition != definitions.end() && definition->second.target == for_)
            result.emplace(id, text);
    }
    return result;
}

ValueTable AttributeStore::getDefinitions(AttributeTarget target, bool includeNonUsed) const {
    ValueTable result;
    for (const auto& [id, definition] : definitions)
        if (definition.target == target && (includeNonUsed || used.contains(id)))
            result.emplace(id, definition.defaultValue);
    return result;
}

std::optional<AttributeDefinition> AttributeStore::find(const AttributeId& attributeId) const {
    auto found = definitions.find(attributeId);
    if (found == definitions.end())
        return std::nullopt;
    return found->second;
}

AttributeStore::Counts AttributeStore::counts() const {
    Counts c;
    c.definitions = static_cast<std::int64_t>(definitions.size());
    c.items = static_cast<std::int64_t>(items.size());
    c.used = static_cast<std::int64_t>(used.size());
    for (const auto& entry : items)
        c.entries += static_cast<std::int64_t>(entry.second.size());
    return c;
}

std::vector<std::string> AttributeStore::sort(std::vector<std::string> nodes, const Attribute& by) const {
    auto found = definitions.find(by.id());
    if (found == definitions.end())
        throw ZError::attributeNotFound(by.id());
    const AttributeDefinition& definition = found->second;

    // Every element's sort value first, so an unknown element fails before any comparison.
    struct Keyed {
        std::string id;
        std::string value;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(nodes.size());
    for (std::string& id : nodes) {
        auto item = items.find(id);
        if (item == items.end())
            throw ZError::unknownItem(id);
        auto explicitValue = item->second.find(definition.id);
        std::string sortValue =
            explicitValue != item->second.end() ? explicitValue->second : definition.defaultValue;
        keyed.push_back(Keyed{std::move(id), std::move(sortValue)});
    }
    // A comparison that throws leaves only this local copy half sorted.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return definition.isLessThan(a.value, b.value); });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& k : keyed)
        sorted.push_back(std::move(k.id));
    return sorted;
}

bool operator==(const AttributeStore& a, const AttributeStore& b) {
    if (a.definitions != b.definitions || a.used != b.used || a.items.size() != b.items.size())
        return false;
    return std::all_of(a.items.begin(), a.items.end(), [&](const auto& x) {
        auto y = b.items.find(x.first);
        return y != b.items.end() && isEqual(x.second, y->second);
    });
}

} // namespace zgraph
