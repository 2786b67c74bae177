/*
 * Keeps attribute values as text, per element id, beside the definitions that give them meaning.
 * Value and definition tables are changed by returning edited copies, and in a combine the child's
 * entries win. ItemValues holds one element's values sorted by id, in inline slots until it
 * outgrows them and then in a heap block. ItemTable maps element ids to those arrays through a
 * hash index. AttributeStore ties definitions, items and the set of used ids together, and each
 * rvalue edit changes nothing unless it succeeds.
 */
#include "foundation/attribute_store.hpp"

#include "foundation/invariants.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zgraph {

// --- value tables ---

ValueTable add(const ValueTable& table, const AttributeDefinition& definition) {
    // The value is the definition's default text.
    return add(table, definition, definition.defaultValue);
}

ValueTable add(const ValueTable& table, const AttributeDefinition& definition, std::string value) {
    // Works on a copy, so the given table is unchanged; an id already present gets the new text.
    ValueTable copy = table;
    copy.insert_or_assign(definition.id, std::move(value));
    return copy;
}

namespace {

// Tables and item values alike: both find by id.
template <typename Values> bool sameValues(const Values& a, const Values& b) {
    // Equal sizes plus every id of a found in b with a canonically equal text is enough, since
    // neither side holds an id twice.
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
    // Starts from the parent and lets each child entry replace or add: parent {w: "1", h: "2"}
    // with child {w: "3"} gives {w: "3", h: "2"}.
    ValueTable combined = parent;
    for (const auto& [id, text] : child)
        combined.insert_or_assign(id, text);
    return combined;
}

// --- the values of one registered element ---

static_assert(std::is_nothrow_move_constructible_v<ItemValues::value_type> &&
              std::is_nothrow_move_assignable_v<ItemValues::value_type>);

ItemValues::ItemValues(const ValueTable& table) {
    try {
        for (const auto& [id, text] : table)
            emplace(id, text);
    } catch (...) {
        clear(); // no destructor runs for a constructor that fails
        throw;
    }
}

ItemValues::ItemValues(const ItemValues& other) {
    // The copy is sized exactly: more than inlineCount entries get a heap block of n, fewer use
    // the inline slots.
    const std::uint32_t n = other.size_;
    value_type* to = n > inlineCount ? allocate(n) : inline_;
    try {
        std::uninitialized_copy_n(other.data(), n, to);
    } catch (...) {
        if (to != inline_)
            ::operator delete(to);
        throw;
    }
    if (to != inline_) {
        heap_ = to;
        capacity_ = n;
    }
    size_ = n;
}

ItemValues& ItemValues::operator=(const ItemValues& other) {
    // A whole copy is made first and then moved in, so a copy that throws leaves this object as it
    // was.
    if (this != &other)
        *this = ItemValues(other);
    return *this;
}

ItemValues& ItemValues::operator=(ItemValues&& other) noexcept {
    if (this != &other) {
        clear();
        takeFrom(other);
    }
    return *this;
}

void ItemValues::takeFrom(ItemValues& other) noexcept {
    // A heap array changes owner by its pointer. The source is left empty on its inline slots and
    // does not free the block it no longer owns.
    if (other.inHeap()) {
        heap_ = other.heap_;
        capacity_ = other.capacity_;
        size_ = other.size_;
        other.size_ = 0;
        other.capacity_ = inlineCount;
        return;
    }
    // Inline entries must be moved one by one, and clearing the source then destroys the
    // moved-from ones. The target must already be empty with inline capacity, as it is after
    // clear().
    std::uninitialized_move_n(other.inline_, other.size_, inline_);
    size_ = other.size_;
    other.clear();
}

ItemValues::value_type* ItemValues::allocate(std::size_t capacity) {
    return static_cast<value_type*>(::operator new(capacity * sizeof(value_type)));
}

void ItemValues::clear() noexcept {
    // Destroys the entries, frees any heap block and returns to the empty inline state, which
    // takeFrom and the failure paths rely on.
    std::destroy_n(data(), size_);
    if (inHeap())
        ::operator delete(heap_);
    size_ = 0;
    capacity_ = inlineCount;
}

std::pair<std::size_t, bool> ItemValues::locate(const AttributeId& id) const {
    // An element holds a few values: they are walked.
    const value_type* entries = data();
    // Entries are sorted by id, so the walk stops at the first id not below the sought one: with
    // [a, c], b gives {1, false}, c gives {1, true} and d gives {2, false}.
    for (std::size_t k = 0; k < size_; ++k)
        if (const auto order = entries[k].first <=> id; order >= 0)
            return {k, order == 0};
    return {size_, false};
}

ItemValues::iterator ItemValues::find(const AttributeId& id) {
    const auto [at, found] = locate(id);
    return found ? begin() + at : end();
}

ItemValues::const_iterator ItemValues::find(const AttributeId& id) const {
    const auto [at, found] = locate(id);
    return found ? begin() + at : end();
}

std::pair<ItemValues::iterator, bool> ItemValues::insert(const AttributeId& id, std::string_view value, bool assign) {
    const auto [at, found] = locate(id);
    // An id already held keeps its position. The false answer tells the caller nothing was
    // inserted, even when the text was replaced.
    if (found) {
        if (assign)
            data()[at].second = value; // made first, then moved in: a failure leaves the text
        return {begin() + at, false};
    }
    // The entry is made before anything moves (`value` may be another entry's text); from then
    // on only a larger array can fail, before anything moves into it.
    value_type made(id, text::SmallText(value));
    value_type* entries = data();
    // With room left, the new end slot is built from the last entry, the entries from at onward
    // shift up one by assignment, and the made entry goes to at: inserting b into [a, c, d] moves
    // d to slot 3, c to slot 2 and puts b in slot 1.
    if (size_ < capacity_) {
        if (at == size_) {
            new (entries + size_) value_type(std::move(made));
        } else {
            new (entries + size_) value_type(std::move(entries[size_ - 1]));
            std::move_backward(entries + at, entries + size_ - 1, entries + size_);
            entries[at] = std::move(made);
        }
    } else {
        // Keeps capacity_ + capacity_ / 2 within 32 bits; from two, the capacity grows to 3, 4, 6,
        // 9.
        if (capacity_ > std::numeric_limits<std::uint32_t>::max() / 2)
            throw std::length_error("too many values for one element");
        // By half again: most elements stop at one value past the inline two.
        const std::uint32_t capacity = capacity_ + capacity_ / 2;
        value_type* grown = allocate(capacity);
        // The entries below at, then the new one, then the rest move into the grown block before
        // the old entries are destroyed and any old heap block is freed.
        std::uninitialized_move_n(entries, at, grown);
        new (grown + at) value_type(std::move(made));
        std::uninitialized_move(entries + at, entries + size_, grown + at + 1);
        std::destroy_n(entries, size_);
        if (inHeap())
            ::operator delete(heap_);
        heap_ = grown;
        capacity_ = capacity;
    }
    ++size_;
    return {begin() + at, true};
}

void ItemValues::reserve(std::size_t capacity) {
    // Only grows: a request not above the current capacity changes nothing, and the new block has
    // exactly the asked size.
    if (capacity <= capacity_)
        return;
    if (capacity > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many values for one element");
    value_type* grown = allocate(capacity);
    value_type* entries = data();
    std::uninitialized_move_n(entries, size_, grown);
    std::destroy_n(entries, size_);
    if (inHeap())
        ::operator delete(heap_);
    heap_ = grown;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

std::size_t ItemValues::erase(const AttributeId& id) {
    const auto [at, found] = locate(id);
    if (!found)
        return 0;
    value_type* entries = data();
    // Later entries shift down one to keep the order, then the moved-from last slot is destroyed;
    // the answer is the count removed, 0 or 1.
    std::move(entries + at + 1, entries + size_, entries + at);
    std::destroy_at(entries + size_ - 1);
    --size_;
    return 1;
}

ValueTable ItemValues::table() const {
    ValueTable table;
    for (const auto& [id, text] : *this)
        table.emplace_hint(table.end(), id, text);
    return table;
}

bool operator==(const ItemValues& a, const ItemValues& b) {
    // Compares position by position with ==, which needs both sides in the same id order; isEqual
    // instead looks up each id and compares texts with text::equal.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
}

bool operator==(const ItemValues& a, const ValueTable& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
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

// --- the item table ---

std::size_t ItemTable::positionOf(IdKey id) const {
    // The index answers a slot whose entry the key matches. Its none becomes size(), the not-found
    // value every caller tests for.
    const std::uint32_t at = index_.find(id.hash(), [&](std::uint32_t k) { return id.matches(entries_[k].first); });
    return at == PositionIndex::none ? size() : at;
}

ItemTable::ItemTable(const ItemTable& other) = default;
ItemTable::ItemTable(ItemTable&& other) noexcept = default;

ItemTable& ItemTable::operator=(const ItemTable& other) {
    // Made whole first: the entries and their slots change together or not at all.
    if (this != &other)
        *this = ItemTable(other);
    return *this;
}

ItemTable& ItemTable::operator=(ItemTable&& other) noexcept = default;

ItemValues& ItemTable::at(std::string_view id) {
    // Goes through the const lookup, which throws std::out_of_range for an absent id; the cast
    // only removes the const that std::as_const added.
    return const_cast<ItemValues&>(std::as_const(*this).at(id));
}

const ItemValues& ItemTable::at(std::string_view id) const {
    const std::size_t at = positionOf(id);
    if (at == size())
        throw std::out_of_range("ItemTable::at");
    return entries_[at].second;
}

std::size_t ItemTable::erase(std::string_view id) {
    const IdKey key(id);
    // positionOfBytes is tried first, and positionOf with the key only when it finds nothing. An
    // absent id returns 0 without advancing edits_.
    std::size_t at = positionOfBytes(id, key.hash());
    if (at == size())
        at = positionOf(key);
    if (at == size())
        return 0;
    edits_.advance();
    eraseAt(at);
    return 1;
}

void ItemTable::eraseAt(std::size_t position) noexcept {
    // The index drops the position and the last entry moves into the hole, so entries keep no
    // order: erasing x from [x, y, z] leaves [z, y].
    index_.swapRemove(static_cast<std::uint32_t>(position));
    if (position != size() - 1)
        entries_[position] = std::move(entries_.back());
    entries_.pop_back();
}

void ItemTable::reserve(std::size_t n) {
    // Only the index reserves, for the n - size() entries beyond those held.
    if (n > size())
        index_.reserve(n - size());
}

void ItemTable::checkInvariants() const {
    static constexpr std::string_view name = "ItemTable";
    checkPart(name, "index", [&] { index_.checkInvariants(); });
    if (index_.size() != size())
        invariantBroken(name,
                        std::to_string(size()) + " entries, " + std::to_string(index_.size()) + " indexed");
    if (entries_.holdsAside())
        invariantBroken(name, "an entry made aside was neither committed nor dropped");
    for (std::size_t at = 0; at < size(); ++at) {
        const auto& [id, values] = entries_[at];
        // An entry is held once: keys are unique, which a cursor over the entries counts on when
        // it takes an entry of the sought bytes for the one a lookup would find.
        if (!index_.keeps(static_cast<std::uint32_t>(at), text::hash(id)))
            invariantBroken(name,
                            "entry " + std::string(id) + " is indexed under another hash than its id's");
        // With two entries under one key, a lookup answers only one of their positions, so the
        // other entry fails this test.
        if (positionOf(id) != at)
            invariantBroken(name, "entry " + std::string(id) + " is held twice");
        // An element's values are found by a walk that stops at the first id not below the one sought.
        for (auto value = values.begin(); value != values.end(); ++value)
            if (value != values.begin() && !(value[-1].first < value->first))
                invariantBroken(name, "the values of " + std::string(id) + " hold " +
                                          std::string(value->first.id) + " after " +
                                          std::string(value[-1].first.id));
    }
}

// --- the store ---

// Each edit is written once, in place on an rvalue; the lvalue form edits a copy. Every in-place
// edit checks everything before it changes anything; an edit of several tables makes its new
// entries aside and splices them in once its one step that may fail has succeeded.

AttributeStore AttributeStore::createItem(std::string_view id) const& {
    // The lvalue form copies the whole store and runs the rvalue form on the copy, so the original
    // stays untouched even when the edit throws.
    return AttributeStore(*this).createItem(id);
}

AttributeStore AttributeStore::createItem(std::string_view id) && {
    // try_emplace inserts nothing when the id exists, so a collision leaves the store as it was.
    if (!items.try_emplace(id).second)
        throw ZError::idCollision(std::string(id));
    return std::move(*this);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) const& {
    return AttributeStore(*this).deleteItem(id);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) && {
    // An id that is not held is no error.
    items.erase(id);
    return std::move(*this);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) const& {
    return AttributeStore(*this).define(definition);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) && {
    if (auto found = definitions.find(definition.id); found != definitions.end()) {
        // Defining an equal definition again changes nothing; a different one under a taken id
        // throws definitionAlreadyExists.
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
    // Each definition under its own id: the table's keys play no part. The new ones are made
    // aside and spliced in.
    DefinitionTable added;
    // Ids already defined are skipped without error, even when the definition differs. When two
    // entries carry the same definition id, the first one is kept, since try_emplace does not
    // replace.
    for (const auto& entry : table)
        if (!definitions.contains(entry.second.id))
            added.try_emplace(entry.second.id, entry.second);
    definitions.merge(added);
    return std::move(*this);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) const& {
    return AttributeStore(*this).setAttribute(target, attribute);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) && {
    setAttributeInPlace(target, attribute);
    return std::move(*this);
}

namespace {

// Marks the id used and stores the value, or changes neither: the mark is made aside and spliced
// in once the value is stored.
void markAndStore(std::set<AttributeId>& used, ItemValues& values, const Attribute& attribute) {
    // used changes only in the final merge of the prepared node, so a failure while storing leaves
    // it as it was.
    std::set<AttributeId> mark;
    if (!used.contains(attribute.id()))
        mark.insert(attribute.id());
    values.insert_or_assign(attribute.id(), attribute.stringValue());
    used.merge(mark);
}

} // namespace

void AttributeStore::setAttributeInPlace(std::string_view target, const Attribute& attribute) {
    // The definition is checked before the item, so a missing definition throws attributeNotFound
    // even for an unknown target; the definition's target is not compared with the item.
    if (!hasDefinition(attribute.id()))
        throw ZError::attributeNotFound(attribute.id());
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    markAndStore(used, item->second, attribute);
}

void AttributeStore::defineAndSetInPlace(std::string_view target, const Attribute& attribute) {
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    // An existing definition under the id is kept even when it differs from the attribute's own. A
    // new one is added only after the value is stored.
    DefinitionTable definition;
    if (!definitions.contains(attribute.id()))
        definition.emplace(attribute.id(), attribute.definition());
    markAndStore(used, item->second, attribute);
    definitions.merge(definition);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) const& {
    return AttributeStore(*this).deleteAttribute(target, attribute);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) && {
    // An unknown item or an absent value is no error, and the id stays in used.
    if (auto item = items.find(target); item != items.end())
        item->second.erase(attribute);
    return std::move(*this);
}

std::optional<std::string> AttributeStore::getAttribute(std::string_view target,
                                                        const AttributeId& attribute) const {
    // An unknown target throws unknownItem; an item without its own value answers none, not the
    // default.
    return value(itemValues(target), attribute);
}

const ItemValues& AttributeStore::itemValues(std::string_view target) const {
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    return item->second;
}

ValueTable AttributeStore::getAllAttributes(std::string_view target, AttributeTarget for_) const {
    auto item = items.find(target);
    // Unlike getAttribute, an unknown target answers an empty table instead of throwing.
    if (item == items.end())
        return ValueTable();
    return getAllAttributes(item->second, for_);
}

ValueTable AttributeStore::getAllAttributes(const ItemValues& values, AttributeTarget for_) const {
    ValueTable result;
    for (const auto& [id, text] : values) {
        auto definition = definitions.find(id);
        // Values without a definition, or whose definition has another target, are left out.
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
        // An item without its own value sorts by the definition's default text.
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

void AttributeStore::checkInvariants() const {
    static constexpr std::string_view name = "AttributeStore";
    checkPart(name, "items", [&] { items.checkInvariants(); });
    // Readers find a definition by an id and then the values under the definition's own id. Not
    // every id in `used` has a definition: the set is open to callers.
    for (const auto& [id, definition] : definitions)
        if (!(definition.id == id))
            invariantBroken(name, "the definition under " + std::string(id.id) + " has the id " +
                                      std::string(definition.id.id));
}

bool operator==(const AttributeStore& a, const AttributeStore& b) {
    // definitions and used are compared as whole containers. Items are matched by id, since
    // ItemTable keeps no order, and their values are compared with isEqual, so texts compare
    // canonically.
    if (a.definitions != b.definitions || a.used != b.used || a.items.size() != b.items.size())
        return false;
    return std::all_of(a.items.begin(), a.items.end(), [&](const auto& x) {
        auto y = b.items.find(x.first);
        return y != b.items.end() && isEqual(x.second, y->second);
    });
}

} // namespace zgraph
