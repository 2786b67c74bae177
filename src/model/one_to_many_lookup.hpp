#pragma once
// A two-way map between owners and their members: each owner has a set of members, each member
// names its one owner. Adding a member does not take it out of an earlier owner's set; callers
// remove it first.
//
// A member's text is held once, as the key of its back entry; its owner's set holds the entry's
// position (4 bytes) and the entry holds its owner's number and its place in that set. A member
// left in a set with no back entry naming that owner (the rule above lets that happen) keeps its
// own copy of the text in a side table of the set, as does a member whose set text differs in
// bytes from its back entry's key (canonically equal ids), so that both views give back the very
// texts they were given.
#include "foundation/flat_hash.hpp"
#include "foundation/hash.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

template <typename One, typename Many> class OneToManyLookup {
    // Where a back entry's member sits: the owner's number and the place in its set (noSlot
    // only while an edit is under way).
    struct Link {
        std::uint32_t owner = 0;
        std::uint32_t slot = 0;
    };
    using BackMap = FlatHashMap<Many, Link>;
    // A member whose set holds its own text: its place in the set, and whether a back entry
    // naming this owner is linked to that place.
    struct Stray {
        std::uint32_t slot = 0;
        bool linked = false;
    };
    using StrayMap = FlatHashMap<Many, Stray>;
    struct Store;

    static constexpr std::uint32_t noSlot = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t strayBit = std::uint32_t{1} << 31;

public:
    /// Plain maps, the form the lookup is built from.
    using OneToManyMap = FlatHashMap<One, FlatHashSet<Many>>;
    using ManyToOneMap = FlatHashMap<Many, One>;

    /// An owner's members, in the order a hash set filled by the same edits iterates. It reads
    /// the lookup's entries: valid, as are its copies, while the lookup is not edited.
    class ManySet {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Many;
            using difference_type = std::ptrdiff_t;
            using pointer = const Many*;
            using reference = const Many&;

            const_iterator() = default;
            const_iterator(const ManySet* set, std::size_t at) : set_(set), at_(at) {}
            reference operator*() const { return set_->at(at_); }
            pointer operator->() const { return &set_->at(at_); }
            const_iterator& operator++() { ++at_; return *this; }
            const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

        private:
            const ManySet* set_ = nullptr;
            std::size_t at_ = 0;
        };
        using iterator = const_iterator;

        ManySet() = default;
        ManySet(const ManySet& other)
            : back_(other.back_), id_(other.id_), one_(other.one_), refs_(other.refs_),
              strays_(other.strays_ ? std::make_unique<StrayMap>(*other.strays_) : nullptr) {}
        ManySet(ManySet&&) noexcept = default;
        ManySet& operator=(ManySet other) noexcept {
            back_ = other.back_;
            id_ = other.id_;
            one_ = std::move(other.one_);
            refs_ = std::move(other.refs_);
            strays_ = std::move(other.strays_);
            return *this;
        }

        [[nodiscard]] std::size_t size() const noexcept { return refs_.size(); }
        [[nodiscard]] bool empty() const noexcept { return refs_.empty(); }
        [[nodiscard]] const_iterator begin() const noexcept { return const_iterator(this, 0); }
        [[nodiscard]] const_iterator end() const noexcept { return const_iterator(this, refs_.size()); }

        [[nodiscard]] bool contains(const Many& many) const {
            if (auto it = back_->find(many); it != back_->end() && it->second.owner == id_ && it->second.slot != noSlot)
                return true;
            if (!strays_)
                return false;
            auto stray = strays_->find(many);
            return stray != strays_->end() && !stray->second.linked;
        }
        [[nodiscard]] std::size_t count(const Many& many) const { return contains(many) ? 1 : 0; }

        /// The same members, whatever their order.
        friend bool operator==(const ManySet& a, const ManySet& b) {
            if (a.size() != b.size())
                return false;
            for (const Many& many : a)
                if (!b.contains(many))
                    return false;
            return true;
        }

    private:
        friend class OneToManyLookup;

        [[nodiscard]] const Many& at(std::size_t k) const {
            const std::uint32_t ref = refs_[k];
            if (ref & strayBit)
                return (strays_->begin() + static_cast<std::ptrdiff_t>(ref & ~strayBit))->first;
            return (back_->begin() + static_cast<std::ptrdiff_t>(ref))->first;
        }

        const BackMap* back_ = nullptr; // the lookup's back entries, which hold most members' texts
        std::uint32_t id_ = 0;          // the owner's number
        One one_;
        // Each member: a back entry's position, or strayBit and a position in `strays_`.
        std::vector<std::uint32_t> refs_;
        std::unique_ptr<StrayMap> strays_;
    };

    /// The owners with their sets, as pairs of references, in the order of a map filled by the
    /// same edits.
    class OwnersView {
    public:
        class const_iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::pair<const One&, const ManySet&>;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = value_type;

            const_iterator() = default;
            const_iterator(typename FlatHashMap<One, std::uint32_t>::const_iterator at, const Store* store)
                : at_(at), store_(store) {}
            value_type operator*() const { return {at_->first, store_->sets[at_->second]}; }
            const_iterator& operator++() { ++at_; return *this; }
            const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

        private:
            typename FlatHashMap<One, std::uint32_t>::const_iterator at_;
            const Store* store_ = nullptr;
        };
        using iterator = const_iterator;

        explicit OwnersView(const Store& store) : store_(&store) {}
        [[nodiscard]] std::size_t size() const noexcept { return store_->owners.size(); }
        [[nodiscard]] bool empty() const noexcept { return store_->owners.empty(); }
        [[nodiscard]] const_iterator begin() const { return const_iterator(store_->owners.begin(), store_); }
        [[nodiscard]] const_iterator end() const { return const_iterator(store_->owners.end(), store_); }

    private:
        const Store* store_;
    };

    /// The back entries as pairs of references (member, owner), in the order of a map filled by
    /// the same edits; positions (`find(many) - begin()`) are those `removeEachAt` takes.
    class BackView {
    public:
        using key_type = Many;
        using mapped_type = One;

        class const_iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::pair<const Many&, const One&>;
            using difference_type = std::ptrdiff_t;
            using reference = value_type;
            struct pointer {
                value_type pair;
                const value_type* operator->() const { return &pair; }
            };

            const_iterator() = default;
            const_iterator(typename BackMap::const_iterator at, const Store* store) : at_(at), store_(store) {}
            value_type operator*() const { return {at_->first, store_->ownerText(at_->first, at_->second)}; }
            pointer operator->() const { return pointer{**this}; }
            const_iterator& operator++() { ++at_; return *this; }
            const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
            friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

        private:
            typename BackMap::const_iterator at_;
            const Store* store_ = nullptr;
        };
        using iterator = const_iterator;

        explicit BackView(const Store& store) : store_(&store) {}
        [[nodiscard]] std::size_t size() const noexcept { return store_->back.size(); }
        [[nodiscard]] bool empty() const noexcept { return store_->back.empty(); }
        [[nodiscard]] const_iterator begin() const { return const_iterator(store_->back.begin(), store_); }
        [[nodiscard]] const_iterator end() const { return const_iterator(store_->back.end(), store_); }
        [[nodiscard]] const_iterator find(const Many& many) const { return const_iterator(store_->back.find(many), store_); }
        [[nodiscard]] const_iterator find(const Many& many, KeyHash h) const {
            return const_iterator(store_->back.find(many, h), store_);
        }
        [[nodiscard]] bool contains(const Many& many) const { return store_->back.contains(many); }
        /// As `FlatHashMap::findEach`.
        template <typename KeyAt, typename Visit> void findEach(std::size_t count, KeyAt&& keyAt, Visit&& visit) const {
            store_->back.findEach(count, std::forward<KeyAt>(keyAt), [&](std::size_t i, typename BackMap::const_iterator found) {
                visit(i, const_iterator(found, store_));
            });
        }

    private:
        const Store* store_;
    };

    OneToManyLookup() = default;
    OneToManyLookup(const OneToManyLookup& other) : store_(other.store_ ? std::make_unique<Store>(*other.store_) : nullptr) {}
    OneToManyLookup(OneToManyLookup&&) noexcept = default;
    OneToManyLookup& operator=(const OneToManyLookup& other) {
        if (this != &other)
            store_ = other.store_ ? std::make_unique<Store>(*other.store_) : nullptr;
        return *this;
    }
    OneToManyLookup& operator=(OneToManyLookup&&) noexcept = default;

    /// Takes both maps as given, in their orders; every back entry's owner must hold the member
    /// (std::invalid_argument otherwise).
    OneToManyLookup(const OneToManyMap& oneToMany, const ManyToOneMap& manyToOne) {
        Store& s = store();
        for (const auto& entry : oneToMany)
            s.owners.try_emplace(entry.first, s.makeSet(entry.first));
        s.back.reserve(manyToOne.size());
        for (const auto& [many, one] : manyToOne) {
            auto owner = s.owners.find(one);
            if (owner == s.owners.end())
                throw std::invalid_argument("OneToManyLookup: a back entry's owner does not hold its member");
            auto entry = s.back.try_emplace(many, Link{owner->second, noSlot}).first;
            s.named(entry->first, one, owner->second);
        }
        // The sets in their orders (owner numbers are given in that order); a member whose back
        // entry names its owner is linked to it.
        std::uint32_t id = 0;
        for (const auto& entry : oneToMany) {
            ManySet& set = s.sets[id];
            set.refs_.reserve(entry.second.size());
            for (const Many& many : entry.second) {
                auto back = s.back.find(many);
                if (back == s.back.end() || back->second.owner != id) {
                    s.appendStray(set, many, false);
                    continue;
                }
                back->second.slot = static_cast<std::uint32_t>(set.refs_.size());
                if (sameText(many, back->first))
                    set.refs_.push_back(static_cast<std::uint32_t>(back - s.back.begin()));
                else
                    s.appendStray(set, many, true);
            }
            ++id;
        }
        for (const auto& entry : s.back)
            if (entry.second.slot == noSlot)
                throw std::invalid_argument("OneToManyLookup: a back entry's owner does not hold its member");
    }

    [[nodiscard]] OwnersView oneToMany() const noexcept { return OwnersView(read()); }
    [[nodiscard]] BackView manyToOne() const noexcept { return BackView(read()); }

    /// The owner of a member; nullptr when it has none.
    [[nodiscard]] const One* one(const Many& many) const {
        if (!store_)
            return nullptr;
        auto it = store_->back.find(many);
        return it == store_->back.end() ? nullptr : &store_->ownerText(it->first, it->second);
    }
    [[nodiscard]] const One* one(const Many& many, KeyHash manyHash) const {
        if (!store_)
            return nullptr;
        auto it = store_->back.find(many, manyHash);
        return it == store_->back.end() ? nullptr : &store_->ownerText(it->first, it->second);
    }
    /// The same, looking first at the member entry in place `place` of the lookup's member order:
    /// a caller that knows where the member likely sits (the place of its element in a table
    /// filled in the same order) saves the search. Any place gives the same answer.
    [[nodiscard]] const One* one(const Many& many, KeyHash manyHash, std::size_t place) const {
        if (!store_)
            return nullptr;
        if (place < store_->back.size()) {
            // Members are unique: an entry of the member's very bytes is the one a search finds.
            const auto& entry = *(store_->back.begin() + static_cast<std::ptrdiff_t>(place));
            if (sameText(entry.first, many))
                return &store_->ownerText(entry.first, entry.second);
        }
        return one(many, manyHash);
    }
    /// Starts fetching the member entry in that place. Changes nothing.
    void prefetchPlace(std::size_t place) const noexcept {
        if (store_ && place < store_->back.size())
            __builtin_prefetch(&*(store_->back.begin() + static_cast<std::ptrdiff_t>(place)));
    }
    /// The members of an owner; nullptr (never an empty set) when it has none.
    [[nodiscard]] const ManySet* many(const One& one) const {
        if (!store_)
            return nullptr;
        auto it = store_->owners.find(one);
        return it == store_->owners.end() ? nullptr : &store_->sets[it->second];
    }

    /// The member joins the owner's set and names this owner; another owner's set that still
    /// holds the member keeps it.
    [[nodiscard]] OneToManyLookup add(Many many, One one) const& {
        return OneToManyLookup(*this).add(std::move(many), std::move(one));
    }
    [[nodiscard]] OneToManyLookup add(Many many, One one) && {
        insert(std::move(many), std::move(one));
        return std::move(*this);
    }
    /// What `add` does, in place, for a caller that holds the lookup alone.
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    void insert(M&& many, O&& one) {
        const KeyHash manyHash{std::hash<Many>{}(many)};
        insert(std::forward<M>(many), manyHash, one, KeyHash{std::hash<One>{}(one)});
    }
    /// The same with both keys' hashes given.
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    void insert(M&& many, KeyHash manyHash, O&& one, KeyHash oneHash) {
        Store& s = store();
        bool exact = false;
        const std::uint32_t id = s.ownerOf(one, oneHash, exact);
        // A moved member is moved only when it is new.
        auto [found, made] = s.back.try_emplace(manyHash, std::forward<M>(many), Link{id, noSlot});
        const auto at = static_cast<std::uint32_t>(found - s.back.begin());
        if (made) {
            try {
                s.link(id, at, found->first);
            } catch (...) {
                s.back.erase(found);
                throw;
            }
            if (!exact) // a new entry has no text of its own for the owner yet
                s.named(found->first, one, id);
            return;
        }
        const Link link = found->second;
        s.named(found->first, one, id);
        if (link.owner == id && link.slot != noSlot)
            return;
        if (link.slot != noSlot)
            s.unlink(link, at);
        found->second = Link{id, noSlot};
        s.link(id, at, many);
    }
    /// What `insert` gives for a member the caller knows has no back entry: the back entry is
    /// appended without looking the member up, and placed in the back map's index at its next
    /// lookup (see `FlatHashTable::appendNew`).
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    void insertNew(M&& many, const O& one, KeyHash oneHash) {
        Store& s = store();
        bool exact = false;
        const std::uint32_t id = s.ownerOf(one, oneHash, exact);
        auto back = s.back.emplaceNew(std::forward<M>(many), Link{id, noSlot});
        const auto at = static_cast<std::uint32_t>(back - s.back.begin());
        try {
            s.link(id, at, back->first);
            if (!exact) // a new entry has no text of its own for the owner yet
                s.named(back->first, one, id);
        } catch (...) {
            s.back.erase(back);
            throw;
        }
    }
    /// What `insert` with the hashes gives for a member that names no owner yet, the back map
    /// looked up once; false, with nothing changed, when the member names an owner already. A
    /// moved member is moved only when it is inserted.
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    bool insertUnowned(M&& many, KeyHash manyHash, const O& one, KeyHash oneHash) {
        Store& s = store();
        auto [back, made] = s.back.try_emplace(manyHash, std::forward<M>(many), Link{0, noSlot});
        if (!made)
            return false;
        const auto at = static_cast<std::uint32_t>(back - s.back.begin());
        try {
            bool exact = false;
            back->second.owner = s.ownerOf(one, oneHash, exact);
            s.link(back->second.owner, at, back->first);
            if (!exact)
                s.named(back->first, one, back->second.owner);
        } catch (...) {
            s.back.erase(back);
            throw;
        }
        return true;
    }

    /// The member leaves the owner's set (an emptied set drops the owner) and loses its back
    /// entry, whatever owner that named.
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) const& {
        return OneToManyLookup(*this).remove(many, one);
    }
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) && {
        if (store_) {
            Store& s = *store_;
            auto back = s.back.find(many);
            const std::size_t at = back == s.back.end() ? s.back.size() : static_cast<std::size_t>(back - s.back.begin());
            s.leaveSet(many, at, one);
            if (at < s.back.size())
                s.eraseBack(at);
        }
        return std::move(*this);
    }

    /// What `remove(manyAt(i), oneAt(i))` for every i below `count`, in order, gives. The keys must
    /// not refer into the lookup.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup removeEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        if (store_ && count > 0) {
            std::vector<std::size_t> places(count);
            const Store& s = *store_;
            s.back.findEach(count, manyAt, [&](std::size_t i, typename BackMap::const_iterator found) {
                places[i] = static_cast<std::size_t>(found - s.back.begin());
            });
            auto placeAt = [&](std::size_t i) { return places[i]; };
            store_->removeAll(count, manyAt, oneAt, placeAt);
        }
        return std::move(*this);
    }
    /// The same where `backAt(i)` is the place of the back entry of `manyAt(i)` among the entries
    /// of `manyToOne()`, as found before the call (`manyToOne().size()` or more: none), so that a
    /// large batch does not look the back entries up again.
    template <typename ManyAt, typename OneAt, typename BackAt>
    [[nodiscard]] OneToManyLookup removeEachAt(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt, BackAt&& backAt) && {
        if (store_ && count > 0)
            store_->removeAll(count, manyAt, oneAt, backAt);
        return std::move(*this);
    }

    /// What remove(many, its owner) then add(many, one) give, the back entry changed in place
    /// (so it keeps its place in the order of iteration); a member with no owner is added.
    [[nodiscard]] OneToManyLookup reassign(Many many, One one) const& {
        return OneToManyLookup(*this).reassign(std::move(many), std::move(one));
    }
    [[nodiscard]] OneToManyLookup reassign(Many many, One one) && {
        Store& s = store();
        auto back = s.back.find(many);
        if (back == s.back.end())
            return std::move(*this).add(std::move(many), std::move(one));
        s.reassignAt(static_cast<std::uint32_t>(back - s.back.begin()), many, one);
        return std::move(*this);
    }

    /// What `reassign(manyAt(i), oneAt(i))` for every i below `count`, in order, gives. The back
    /// entries are found as one run (faster when many members move). The keys must not refer into
    /// the lookup.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup reassignEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        Store& s = store();
        // Reassigning held members adds and erases no back entry, so the places found first hold.
        std::vector<std::uint32_t> places(count, noSlot);
        s.back.findEach(count, manyAt, [&](std::size_t i, typename BackMap::const_iterator found) {
            if (found != s.back.end())
                places[i] = static_cast<std::uint32_t>(found - s.back.begin());
        });
        for (std::size_t i = 0; i < count; ++i) {
            if (places[i] != noSlot) {
                s.reassignAt(places[i], manyAt(i), oneAt(i));
                continue;
            }
            for (; i < count; ++i) // a member added moves no entry, but one named twice is held now
                *this = std::move(*this).reassign(manyAt(i), oneAt(i));
        }
        return std::move(*this);
    }

    /// The owner's entry goes, with the back entries of all its members.
    [[nodiscard]] OneToManyLookup remove(const One& one) const& { return OneToManyLookup(*this).remove(one); }
    [[nodiscard]] OneToManyLookup remove(const One& one) && {
        if (store_)
            store_->removeOwner(one);
        return std::move(*this);
    }

    friend bool operator==(const OneToManyLookup& a, const OneToManyLookup& b) {
        const Store& x = a.read();
        const Store& y = b.read();
        if (x.owners.size() != y.owners.size() || x.back.size() != y.back.size())
            return false;
        for (const auto& [one, id] : x.owners) {
            auto other = y.owners.find(one);
            if (other == y.owners.end() || !(x.sets[id] == y.sets[other->second]))
                return false;
        }
        for (const auto& [many, link] : x.back) {
            auto other = y.back.find(many);
            if (other == y.back.end() || !(x.ownerText(link) == y.ownerText(other->second)))
                return false;
        }
        return true;
    }

    /// Independent of insertion order: entries are summed, not chained.
    [[nodiscard]] std::size_t hash() const noexcept {
        const Store& s = read();
        std::size_t first = 0;
        for (const auto& [one, id] : s.owners) {
            std::size_t members = 0;
            for (const auto& many : s.sets[id])
                members += std::hash<Many>{}(many);
            first += hashCombine(std::hash<One>{}(one), members);
        }
        std::size_t second = 0;
        for (const auto& [many, link] : s.back)
            second += hashCombine(std::hash<Many>{}(many), std::hash<One>{}(s.ownerText(link)));
        return hashCombine(hashCombine(s.owners.size(), first), second);
    }

private:
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);

    // Whether two equal members are the same bytes: only then may a set share its member's text
    // with the back entry.
    template <typename T> static bool sameText(const T& a, const T& b) {
        if constexpr (requires { { a.id } -> std::convertible_to<std::string_view>; })
            return a.id == b.id;
        else if constexpr (requires { { a.id.id } -> std::convertible_to<std::string_view>; })
            return a.id.id == b.id.id;
        else
            return a == b;
    }

    struct Store {
        BackMap back;
        FlatHashMap<One, std::uint32_t> owners; // each owner's number, in the order of the owners' view
        std::vector<ManySet> sets;              // by owner number
        std::vector<std::uint32_t> freeIds;     // numbers of dropped owners, for reuse
        std::size_t lastOwner = absent;         // the position in `owners` that `ownerOf` tries first
        // The owner's text of the back entries that were given the owner in other bytes than its
        // set's (canonically equal ids).
        FlatHashMap<Many, One> ownTexts;

        Store() = default;
        Store(const Store& other)
            : back(other.back), owners(other.owners), sets(other.sets), freeIds(other.freeIds), lastOwner(other.lastOwner),
              ownTexts(other.ownTexts) {
            for (ManySet& set : sets)
                set.back_ = &back;
        }
        Store& operator=(const Store&) = delete;

        // The owner's number, the owner made (with an empty set) when it has none. Members come
        // in runs of one owner (a document's nodes of one type, a group's nodes), so the owner of
        // the last call is tried first; its position needs no upkeep, as the entry there is taken
        // only when it is that owner.
        std::uint32_t ownerOf(const One& one, KeyHash oneHash) {
            bool exact = false;
            return ownerOf(one, oneHash, exact);
        }
        // The same, `exact` set to whether the owner's text is `one`'s very bytes.
        std::uint32_t ownerOf(const One& one, KeyHash oneHash, bool& exact) {
            if (lastOwner < owners.size()) {
                const auto& [owner, id] = *(owners.begin() + static_cast<std::ptrdiff_t>(lastOwner));
                if (sameText(owner, one)) {
                    exact = true;
                    return id;
                }
            }
            return findOwner(one, oneHash, exact);
        }
        // `ownerOf` past the last call's owner: kept out of line, so that the run's path stays short.
        [[gnu::noinline]] std::uint32_t findOwner(const One& one, KeyHash oneHash, bool& exact) {
            auto found = owners.find(one, oneHash);
            if (found == owners.end()) {
                const std::uint32_t id = makeSet(one);
                try {
                    found = owners.try_emplace(oneHash, one, id).first;
                } catch (...) {
                    dropSet(id);
                    throw;
                }
            }
            lastOwner = static_cast<std::size_t>(found - owners.begin());
            exact = sameText(sets[found->second].one_, one);
            return found->second;
        }
        std::uint32_t makeSet(const One& one) {
            std::uint32_t id;
            if (!freeIds.empty()) {
                id = freeIds.back();
                sets[id].one_ = one;
                freeIds.pop_back();
            } else {
                id = static_cast<std::uint32_t>(sets.size());
                sets.emplace_back();
                sets.back().one_ = one;
            }
            sets[id].back_ = &back;
            sets[id].id_ = id;
            return id;
        }
        void dropSet(std::uint32_t id) {
            ManySet& set = sets[id];
            std::vector<std::uint32_t>().swap(set.refs_);
            set.strays_.reset();
            freeIds.push_back(id);
        }
        void dropOwner(std::uint32_t id) {
            owners.erase(sets[id].one_);
            dropSet(id);
        }

        ManySet& setOfLink(const Link& link) { return sets[link.owner]; }
        [[nodiscard]] const One& ownerText(const Link& link) const { return sets[link.owner].one_; }
        // The owner as the member's last naming gave it.
        [[nodiscard]] const One& ownerText(const Many& many, const Link& link) const {
            if (!ownTexts.empty())
                if (auto own = ownTexts.find(many); own != ownTexts.end())
                    return own->second;
            return sets[link.owner].one_;
        }
        // The member's back entry now names `one`, owner `id`.
        void named(const Many& many, const One& one, std::uint32_t id) {
            if (!sameText(one, sets[id].one_))
                ownTexts.insert_or_assign(many, one);
            else
                forgetOwnText(many);
        }
        void forgetOwnText(const Many& many) {
            if (!ownTexts.empty())
                ownTexts.erase(many);
        }

        // Links the back entry at `at`, naming owner `id`, into that owner's set: the member the
        // set holds already (unlinked) is taken; else `inserted` joins at the end.
        [[gnu::always_inline]] void link(std::uint32_t id, std::uint32_t at, const Many& inserted) {
            ManySet& set = sets[id];
            auto entry = back.begin() + static_cast<std::ptrdiff_t>(at);
            // The common case, inline: a new entry's own text joins a set without strays.
            if (!set.strays_ && &inserted == &entry->first && set.refs_.size() < strayBit) {
                const auto slot = static_cast<std::uint32_t>(set.refs_.size());
                set.refs_.push_back(at);
                entry->second.slot = slot;
                return;
            }
            linkSlow(set, entry, at, inserted);
        }
        [[gnu::noinline]] void linkSlow(ManySet& set, typename BackMap::iterator entry, std::uint32_t at, const Many& inserted) {
            if (set.strays_) {
                if (auto stray = set.strays_->find(entry->first); stray != set.strays_->end()) {
                    linkStray(set, stray, at);
                    return;
                }
            }
            if (set.refs_.size() >= strayBit)
                throw std::length_error("OneToManyLookup: set too large");
            const auto slot = static_cast<std::uint32_t>(set.refs_.size());
            if (&inserted == &entry->first || sameText(inserted, entry->first))
                set.refs_.push_back(at);
            else
                appendStray(set, inserted, true);
            entry->second.slot = slot;
        }
        // Links the back entry at `at` to an unlinked member the set holds: the set's text goes
        // when it is the entry's.
        void linkStray(ManySet& set, typename StrayMap::iterator stray, std::uint32_t at) {
            auto entry = back.begin() + static_cast<std::ptrdiff_t>(at);
            const std::uint32_t slot = stray->second.slot;
            entry->second.slot = slot;
            if (sameText(stray->first, entry->first)) {
                eraseStray(set, stray);
                set.refs_[slot] = at;
            } else {
                stray->second.linked = true;
            }
        }
        void appendStray(ManySet& set, const Many& many, bool linked) {
            if (!set.strays_)
                set.strays_ = std::make_unique<StrayMap>();
            const auto slot = static_cast<std::uint32_t>(set.refs_.size());
            auto [stray, made] = set.strays_->try_emplace(many, Stray{slot, linked});
            (void)made;
            set.refs_.push_back(strayBit | static_cast<std::uint32_t>(stray - set.strays_->begin()));
        }
        // Takes the stray text out of the side table (its place in the set is the caller's).
        void eraseStray(ManySet& set, typename StrayMap::iterator stray) {
            const auto at = static_cast<std::uint32_t>(stray - set.strays_->begin());
            const auto last = static_cast<std::uint32_t>(set.strays_->size() - 1);
            set.strays_->erase(stray);
            if (at != last) // the last text moved into the hole
                set.refs_[(set.strays_->begin() + static_cast<std::ptrdiff_t>(at))->second.slot] = strayBit | at;
            if (set.strays_->empty())
                set.strays_.reset();
        }
        // The back entry at `at` stops naming its owner, whose set keeps the member, now with its
        // own text.
        void unlink(const Link& link, std::uint32_t at) {
            ManySet& set = setOfLink(link);
            const std::uint32_t ref = set.refs_[link.slot];
            if (ref & strayBit) {
                (set.strays_->begin() + static_cast<std::ptrdiff_t>(ref & ~strayBit))->second.linked = false;
                return;
            }
            if (!set.strays_)
                set.strays_ = std::make_unique<StrayMap>();
            const Many& text = (back.begin() + static_cast<std::ptrdiff_t>(at))->first;
            auto [stray, made] = set.strays_->try_emplace(text, Stray{link.slot, false});
            (void)made;
            set.refs_[link.slot] = strayBit | static_cast<std::uint32_t>(stray - set.strays_->begin());
        }

        // Takes the member at `slot` out of the set, the last member moving into its place.
        void eraseSlot(ManySet& set, std::uint32_t slot) {
            if (const std::uint32_t ref = set.refs_[slot]; ref & strayBit)
                eraseStray(set, set.strays_->begin() + static_cast<std::ptrdiff_t>(ref & ~strayBit));
            const auto last = static_cast<std::uint32_t>(set.refs_.size() - 1);
            if (slot != last) {
                const std::uint32_t moved = set.refs_[last];
                set.refs_[slot] = moved;
                if (moved & strayBit) {
                    auto stray = set.strays_->begin() + static_cast<std::ptrdiff_t>(moved & ~strayBit);
                    stray->second.slot = slot;
                    if (stray->second.linked)
                        back.find(stray->first)->second.slot = slot;
                } else {
                    (back.begin() + static_cast<std::ptrdiff_t>(moved))->second.slot = slot;
                }
            }
            set.refs_.pop_back();
        }

        // The member leaves `one`'s set (an emptied set drops the owner); `at` is its back
        // entry's position (back.size() or more: none). The back entry stays, unlinked.
        void leaveSet(const Many& many, std::size_t at, const One& one) {
            auto owner = owners.find(one);
            if (owner == owners.end())
                return;
            const std::uint32_t id = owner->second;
            ManySet& set = sets[id];
            if (at < back.size()) {
                Link& link = (back.begin() + static_cast<std::ptrdiff_t>(at))->second;
                if (link.owner == id && link.slot != noSlot) {
                    eraseSlot(set, link.slot);
                    link.slot = noSlot;
                    if (set.refs_.empty())
                        dropOwner(id);
                    return;
                }
            }
            if (!set.strays_)
                return;
            auto stray = set.strays_->find(many);
            if (stray == set.strays_->end() || stray->second.linked)
                return;
            const std::uint32_t slot = stray->second.slot;
            eraseSlot(set, slot);
            if (set.refs_.empty())
                dropOwner(id);
        }

        // Erases the back entry at `at`; a set still holding its member keeps it with its own text.
        void eraseBack(std::size_t at) {
            auto entry = back.begin() + static_cast<std::ptrdiff_t>(at);
            if (entry->second.slot != noSlot)
                unlink(entry->second, static_cast<std::uint32_t>(at));
            forgetOwnText(entry->first);
            const std::size_t last = back.size() - 1;
            back.erase(entry);
            if (at != last) // the last entry moved into the hole
                relink(at);
        }
        // Points the set of the back entry at `at` to that place again.
        void relink(std::size_t at) {
            const Link& link = (back.begin() + static_cast<std::ptrdiff_t>(at))->second;
            if (link.slot == noSlot)
                return;
            std::uint32_t& ref = sets[link.owner].refs_[link.slot];
            if (!(ref & strayBit))
                ref = static_cast<std::uint32_t>(at);
        }

        // `remove(manyAt(i), oneAt(i))` for every i in order, `placeAt(i)` the back entry's
        // position before the call. Leaving the sets moves no back entry, so the sets are left
        // first; then the back entries go, a large batch in one pass.
        template <typename ManyAt, typename OneAt, typename PlaceAt>
        void removeAll(std::size_t count, ManyAt& manyAt, OneAt& oneAt, PlaceAt& placeAt) {
            const std::size_t size = back.size();
            for (std::size_t i = 0; i < count; ++i)
                leaveSet(manyAt(i), placeAt(i), oneAt(i));
            // A back entry still linked names another owner, whose set keeps the member.
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t at = placeAt(i);
                if (at >= size)
                    continue;
                const Link link = (back.begin() + static_cast<std::ptrdiff_t>(at))->second;
                if (link.slot != noSlot) {
                    unlink(link, static_cast<std::uint32_t>(at));
                    (back.begin() + static_cast<std::ptrdiff_t>(at))->second.slot = noSlot;
                }
            }
            if (count * 8 < size) {
                // Few: entry after entry, each moved entry's set pointed at its new place.
                std::vector<Many> keys;
                keys.reserve(count);
                for (std::size_t i = 0; i < count; ++i)
                    if (placeAt(i) < size)
                        keys.push_back((back.begin() + static_cast<std::ptrdiff_t>(placeAt(i)))->first);
                for (const Many& key : keys)
                    if (auto found = back.find(key); found != back.end())
                        eraseBack(static_cast<std::size_t>(found - back.begin()));
                return;
            }
            if (!ownTexts.empty())
                for (std::size_t i = 0; i < count; ++i)
                    if (placeAt(i) < size)
                        forgetOwnText((back.begin() + static_cast<std::ptrdiff_t>(placeAt(i)))->first);
            back.eraseAt(count, placeAt);
            for (std::size_t at = 0; at < back.size(); ++at)
                relink(at);
        }

        void reassignAt(std::uint32_t at, const Many& many, const One& one) {
            const Link was = (back.begin() + static_cast<std::ptrdiff_t>(at))->second;
            if (sets[was.owner].one_ == one)
                return;
            ManySet& old = sets[was.owner];
            eraseSlot(old, was.slot);
            if (old.refs_.empty())
                dropOwner(was.owner);
            const std::uint32_t id = ownerOf(one, KeyHash{std::hash<One>{}(one)});
            auto entry = back.begin() + static_cast<std::ptrdiff_t>(at);
            entry->second = Link{id, noSlot};
            link(id, at, many);
            named(entry->first, one, id);
        }

        void removeOwner(const One& one) {
            auto owner = owners.find(one);
            if (owner == owners.end())
                return;
            const std::uint32_t id = owner->second;
            // Every member's back entry goes, whatever owner it names, in the set's order.
            std::vector<Many> members(sets[id].begin(), sets[id].end());
            for (const Many& member : members) {
                auto found = back.find(member);
                if (found == back.end())
                    continue;
                if (found->second.owner == id)
                    found->second.slot = noSlot; // the whole set goes
                eraseBack(static_cast<std::size_t>(found - back.begin()));
            }
            dropOwner(id);
        }
    };

    Store& store() {
        if (!store_)
            store_ = std::make_unique<Store>();
        return *store_;
    }
    const Store& read() const noexcept {
        static const Store empty;
        return store_ ? *store_ : empty;
    }

    // On the heap, so that the sets' pointers to the back entries survive moving the lookup.
    std::unique_ptr<Store> store_;
};

} // namespace zgraph

template <typename One, typename Many> struct std::hash<zgraph::OneToManyLookup<One, Many>> {
    [[nodiscard]] std::size_t operator()(const zgraph::OneToManyLookup<One, Many>& lookup) const noexcept {
        return lookup.hash();
    }
};
