#pragma once
// A two-way map between owners and their members: each owner has a set of members, each member
// names its one owner in its back entry. Adding a member does not take it out of an earlier
// owner's set; callers remove it first.
//
// The owners and the back entries are each a vector (the back entries, one per member, a chunked
// one) in the order callers see (an entry erased takes the last one's place), found by id through
// a PositionIndex. An owner's set lists its members in the same order, each by the position of
// the back entry whose text it shares. A member left in a set with no back entry naming that owner
// (the rule above lets that happen), or given to the set in other bytes than its back entry's
// (canonically equal ids), keeps its own text beside the set, so that both views give back the
// very texts they were given.
//
// Every edit finds and allocates what it needs before it changes anything, then commits with
// steps that cannot fail: an allocation failure leaves the lookup as it was. For a caller that
// changes other stores with it, inserts and removals offer the two steps apart: preparing a join
// copies the texts the entries will hold and reserves a slot for the back entry, in the owner's
// set and in the owners' list where it joins them; preparing a removal copies the texts that find
// each entry again without hashing.
#include "foundation/chunked_vector.hpp"
#include "foundation/edit_count.hpp"
#include "foundation/hash.hpp"
#include "foundation/id_key.hpp"
#include "foundation/invariants.hpp"
#include "foundation/position_index.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

template <typename One, typename Many> class OneToManyLookup {
    static constexpr std::uint32_t none = PositionIndex::none;
    static constexpr std::uint32_t strayBit = std::uint32_t{1} << 31;
    struct Store;

    // A member that a set holds with its own text, at `slot`; `back` is the back entry naming
    // this owner that it stands for (none: no back entry names this owner for it).
    struct Stray {
        Many text;
        std::uint32_t slot = 0;
        std::uint32_t back = none;
    };

public:
    /// Plain lists, the form the lookup is built from: each owner once with its members, each
    /// member once with its owner, in the orders the lookup is to keep.
    using OneToManyMap = std::vector<std::pair<One, std::vector<Many>>>;
    using ManyToOneMap = std::vector<std::pair<Many, One>>;

    /// An owner's members, in the order they joined (a member leaving takes the last one into its
    /// place). It reads the lookup's entries: valid, as are its copies, while the lookup is not
    /// edited.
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

        [[nodiscard]] std::size_t size() const noexcept { return refs_.size(); }
        [[nodiscard]] bool empty() const noexcept { return refs_.empty(); }
        [[nodiscard]] const_iterator begin() const noexcept { return const_iterator(this, 0); }
        [[nodiscard]] const_iterator end() const noexcept { return const_iterator(this, refs_.size()); }

        [[nodiscard]] bool contains(const Many& many) const {
            if (!store_)
                return false;
            const std::uint32_t back = store_->findBack(many);
            return (back != none && store_->backs[back].owner == owner_) || findStray(many) != none;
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

        [[nodiscard]] const Many& at(std::size_t k) const noexcept {
            const std::uint32_t ref = refs_[k];
            return ref & strayBit ? strays_[ref & ~strayBit].text : store_->backs[ref].member;
        }
        // The member's entry among those with their own text, or none.
        [[nodiscard]] std::uint32_t findStray(const Many& many) const {
            for (std::uint32_t i = 0; i < strays_.size(); ++i)
                if (strays_[i].text == many)
                    return i;
            return none;
        }
        // The same for an entry in either of these bytes, which cannot fail.
        [[nodiscard]] std::uint32_t findStrayBytes(const std::optional<Many>& a, const std::optional<Many>& b) const noexcept {
            for (std::uint32_t i = 0; i < strays_.size(); ++i)
                if ((a && sameBytes(strays_[i].text, *a)) || (b && sameBytes(strays_[i].text, *b)))
                    return i;
            return none;
        }

        const Store* store_ = nullptr;
        std::uint32_t owner_ = 0; // the owner's position
        // Each member: its back entry's position, or strayBit and its place in `strays_`.
        std::vector<std::uint32_t> refs_;
        std::vector<Stray> strays_;
    };

    /// The owners with their sets, as pairs of references, in the order owners came (an owner
    /// dropped takes the last one into its place).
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
            const_iterator(const Store* store, std::size_t at) : store_(store), at_(at) {}
            value_type operator*() const { return {store_->owners[at_].one, store_->owners[at_].set}; }
            const_iterator& operator++() { ++at_; return *this; }
            const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

        private:
            const Store* store_ = nullptr;
            std::size_t at_ = 0;
        };
        using iterator = const_iterator;

        explicit OwnersView(const Store& store) : store_(&store) {}
        [[nodiscard]] std::size_t size() const noexcept { return store_->owners.size(); }
        [[nodiscard]] bool empty() const noexcept { return store_->owners.empty(); }
        [[nodiscard]] const_iterator begin() const { return const_iterator(store_, 0); }
        [[nodiscard]] const_iterator end() const { return const_iterator(store_, size()); }

    private:
        const Store* store_;
    };

    /// The back entries as pairs of references (member, owner), in the order they came (an entry
    /// erased takes the last one's place); `find(many) - begin()` is an entry's position.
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
            const_iterator(const Store* store, std::size_t at) : store_(store), at_(at) {}
            value_type operator*() const {
                return {store_->backs[at_].member, store_->ownerText(static_cast<std::uint32_t>(at_))};
            }
            pointer operator->() const { return pointer{**this}; }
            const_iterator& operator++() { ++at_; return *this; }
            const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
            friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
                return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

        private:
            const Store* store_ = nullptr;
            std::size_t at_ = 0;
        };
        using iterator = const_iterator;

        explicit BackView(const Store& store) : store_(&store) {}
        [[nodiscard]] std::size_t size() const noexcept { return store_->backs.size(); }
        [[nodiscard]] bool empty() const noexcept { return store_->backs.empty(); }
        [[nodiscard]] const_iterator begin() const { return const_iterator(store_, 0); }
        [[nodiscard]] const_iterator end() const { return const_iterator(store_, size()); }
        [[nodiscard]] const_iterator find(const Many& many) const {
            const std::uint32_t at = store_->findBack(many);
            return const_iterator(store_, at == none ? size() : at);
        }
        [[nodiscard]] bool contains(const Many& many) const { return store_->findBack(many) != none; }

    private:
        const Store* store_;
    };

    OneToManyLookup() = default;
    OneToManyLookup(const OneToManyLookup& other) : store_(other.store_ ? std::make_unique<Store>(*other.store_) : nullptr) {}
    OneToManyLookup(OneToManyLookup&&) noexcept = default;
    OneToManyLookup& operator=(const OneToManyLookup& other) {
        if (this != &other) {
            store_ = other.store_ ? std::make_unique<Store>(*other.store_) : nullptr;
            edits_.advance();
        }
        return *this;
    }
    OneToManyLookup& operator=(OneToManyLookup&&) noexcept = default;

    /// Takes both lists as given, in their orders, an owner with no members left out; every back
    /// entry's owner must hold the member (std::invalid_argument otherwise).
    OneToManyLookup(const OneToManyMap& oneToMany, const ManyToOneMap& manyToOne) {
        Store& s = store();
        for (const auto& [one, members] : oneToMany)
            if (!members.empty())
                s.appendOwner(s.newOwner(one), keyOf(one));
        for (const auto& [many, one] : manyToOne) {
            const std::uint32_t owner = s.findOwner(one);
            if (owner == none)
                throw std::invalid_argument("OneToManyLookup: a back entry's owner does not hold its member");
            s.backIndex.push(keyOf(many).hash());
            Back& back = s.backs.emplace_back(many);
            back.owner = owner;
            back.slot = none;
            if (!sameBytes(one, s.owners[owner].one))
                s.named.emplace_back(static_cast<std::uint32_t>(s.backs.size() - 1), one); // in back order
        }
        std::uint32_t owner = 0;
        for (const auto& [one, members] : oneToMany) {
            if (members.empty())
                continue;
            ManySet& set = s.owners[owner].set;
            for (const Many& many : members) {
                const std::uint32_t back = s.findBack(many);
                const bool named = back != none && s.backs[back].owner == owner;
                const auto slot = static_cast<std::uint32_t>(set.refs_.size());
                if (named && sameBytes(many, s.backs[back].member)) {
                    set.refs_.push_back(back);
                } else {
                    set.strays_.push_back(Stray{many, slot, named ? back : none});
                    set.refs_.push_back(strayBit | static_cast<std::uint32_t>(set.strays_.size() - 1));
                }
                if (named)
                    s.backs[back].slot = slot;
            }
            ++owner;
        }
        for (const Back& back : s.backs)
            if (back.slot == none)
                throw std::invalid_argument("OneToManyLookup: a back entry's owner does not hold its member");
    }

    [[nodiscard]] OwnersView oneToMany() const noexcept { return OwnersView(read()); }
    [[nodiscard]] BackView manyToOne() const noexcept { return BackView(read()); }

    /// The owner of a member, as its back entry was last given it; nullptr when it has none.
    [[nodiscard]] const One* one(const Many& many) const {
        const Store& s = read();
        const std::uint32_t back = s.findBack(many);
        return back == none ? nullptr : &s.ownerText(back);
    }
    /// The same, given the key of the member's id.
    [[nodiscard]] const One* one(IdKey many) const {
        const Store& s = read();
        const std::uint32_t back = s.findBack(many);
        return back == none ? nullptr : &s.ownerText(back);
    }
    /// The same, looking first at the back entry at `place`. Where members joined in the order of
    /// another structure's entries (nodes added one by one join the type mapping in the order of
    /// their vertices), that is the member's entry, and looking there spares the index a random
    /// walk. The look is checked against the key, so any place gives the right answer.
    [[nodiscard]] const One* one(IdKey many, std::size_t place) const {
        const Store& s = read();
        if (place < s.backs.size() && many.matches(textOf(s.backs[place].member)))
            return &s.ownerText(static_cast<std::uint32_t>(place));
        return one(many);
    }
    /// The members of an owner; nullptr (never an empty set) when it has none.
    [[nodiscard]] const ManySet* many(const One& one) const {
        const Store& s = read();
        const std::uint32_t owner = s.findOwner(one);
        return owner == none ? nullptr : &s.owners[owner].set;
    }

    /// The member joins the owner's set and names this owner; another owner's set that still
    /// holds the member keeps it.
    [[nodiscard]] OneToManyLookup add(const Many& many, const One& one) const& {
        return OneToManyLookup(*this).add(many, one);
    }
    [[nodiscard]] OneToManyLookup add(const Many& many, const One& one) && {
        insert(many, one);
        return std::move(*this);
    }
private:
    struct Owner {
        One one;
        ManySet set;
    };

    struct Back {
        Many member;
        std::uint32_t owner = 0; // the owner's position
        std::uint32_t slot = 0;  // the member's place in that owner's set

        explicit Back(const Many& many) : member(many) {}
    };

    // What joining a back entry's member to an owner's set takes, made before anything changes.
    struct Join {
        std::uint32_t owner = none; // the owner's position; none: `fresh` joins the owners
        std::optional<Owner> fresh;
        std::optional<IdKey> freshKey;        // of `fresh`'s owner
        std::uint32_t stray = none;           // the set's entry of the member, to be linked; none: a new entry
        std::optional<Many> text;             // the new entry's own text, when in other bytes than the back's
        std::optional<One> named;             // the back entry's text of its owner, when named apart
    };

public:
    /// What `add` does, in place.
    void insert(const Many& many, const One& one) { insert(Key<Many>(many), Key<One>(one)); }
    /// The same, given the keys of the member and the owner.
    void insert(Key<Many> many, Key<One> one) { commit(prepareInsert(many, one)); }
    /// `insert` of a member that names no owner yet; false, with nothing changed, when it does.
    bool insertUnowned(const Many& many, const One& one) {
        if (read().findBack(many) != none)
            return false;
        insert(many, one);
        return true;
    }

    /// `insert` and `reassign` in place and in two steps, for an edit of several structures that
    /// changes all or none: `prepare` finds the entries and makes the texts and the room the
    /// commit takes, which may fail and changes nothing observable; `commit` of what it gave
    /// cannot fail, and comes before any other edit of the lookup. The keys' texts are read by
    /// `prepare` alone.
    class PreparedJoin {
        friend class OneToManyLookup;
        PreparedJoin(IdKey key, std::uint64_t at) : key_(key), at_(at) {}
        IdKey key_;                      // the member's
        std::uint64_t at_;               // the lookup's edit count when prepared
        bool moves_ = false;             // `reassign`: the member leaves its old owner's set
        bool unchanged_ = false;         // `reassign` to the owner the member names
        bool renames_ = false;           // `insert` to that owner: `named_` is its text as given
        std::uint32_t back_ = none;      // the member's back entry; none: `fresh_` is made
        std::uint32_t owner_ = none;     // with `join_` empty: `fresh_` joins this held owner
        std::optional<Back> fresh_;
        std::optional<One> named_;
        struct General {
            Join join;
            Many unlinked{}; // the text the old set keeps for an `insert`ed member
        };
        std::unique_ptr<General> join_;  // any other join, made apart to keep the common one small
    };
    [[nodiscard]] PreparedJoin prepareInsert(Key<Many> many, Key<One> one) { return prepare(many, one, false); }
    [[nodiscard]] PreparedJoin prepareReassign(Key<Many> many, Key<One> one) { return prepare(many, one, true); }
    [[gnu::flatten]] void commit(PreparedJoin&& p) noexcept {
        edits_.expect(p.at_, "OneToManyLookup");
        Store& s = *store_;
        if (p.unchanged_)
            return;
        edits_.advance();
        if (p.renames_) {
            s.setNamed(p.back_, std::move(p.named_));
            return;
        }
        if (!p.join_) {
            ManySet& set = s.owners[p.owner_].set;
            p.fresh_->owner = p.owner_;
            p.fresh_->slot = static_cast<std::uint32_t>(set.refs_.size());
            const auto back = static_cast<std::uint32_t>(s.backs.size());
            s.backIndex.push(p.key_.hash());
            s.backs.emplace_back(std::move(*p.fresh_));
            set.refs_.push_back(back);
            if (p.named_)
                s.named.emplace_back(back, std::move(*p.named_)); // the last entry: in order
            return;
        }
        if (p.back_ == none) {
            p.back_ = static_cast<std::uint32_t>(s.backs.size());
            s.backIndex.push(p.key_.hash());
            s.backs.emplace_back(std::move(*p.fresh_));
        } else if (!p.moves_) {
            s.unlink(p.back_, std::move(p.join_->unlinked));
        } else {
            const std::uint32_t old = s.backs[p.back_].owner;
            ManySet& set = s.owners[old].set;
            s.eraseSlot(set, s.backs[p.back_].slot);
            if (set.refs_.empty()) {
                if (p.join_->join.owner == s.owners.size() - 1)
                    p.join_->join.owner = old; // the last owner takes the dropped one's place
                s.dropOwner(old);
            }
        }
        s.commitJoin(p.back_, p.join_->join);
    }

    /// The member leaves the owner's set (an emptied set drops the owner) and loses its back
    /// entry, whatever owner that named.
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) const& {
        return OneToManyLookup(*this).remove(many, one);
    }
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) && {
        return std::move(*this).removeEach(1, [&](std::size_t) -> const Many& { return many; },
                                           [&](std::size_t) -> const One& { return one; });
    }

    /// What `remove(manyAt(i), oneAt(i))` for every i below `count`, in order, gives.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup removeEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        if (store_ && count > 0) {
            store_->removeAll(count, manyAt, oneAt);
            edits_.advance();
        }
        return std::move(*this);
    }

    /// `removeEach` in two steps, for an edit of several structures that changes all or none:
    /// `prepareRemoveEach` may fail and changes nothing; `commit` of what it gave cannot fail, and
    /// comes before any other edit of the lookup. Each removal takes its ids in the bytes the
    /// lookup holds, so that the commit finds them again byte for byte.
    struct Removal {
        std::optional<One> owner;
        PositionIndex::Kept ownerHash;
        std::optional<Many> member; // the back entry's text
        PositionIndex::Kept memberHash;
        std::optional<Many> stray; // the text of the owner's set's own entry of the member
    };
    struct PreparedRemoval {
        std::vector<Removal> removals;
        std::uint64_t at = 0; // the lookup's edit count when prepared
    };
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] PreparedRemoval prepareRemoveEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) {
        PreparedRemoval prepared{{}, edits_.now()};
        if (count > 0)
            prepared.removals = store().prepareRemoval(count, manyAt, oneAt);
        return prepared;
    }
    void commit(PreparedRemoval& removal) noexcept {
        edits_.expect(removal.at, "OneToManyLookup");
        if (removal.removals.empty())
            return;
        edits_.advance();
        store_->commitRemoval(removal.removals);
    }

    /// What remove(many, its owner) then add(many, one) give, the back entry changed in place
    /// (so it keeps its place in the order of iteration); a member with no owner is added.
    [[nodiscard]] OneToManyLookup reassign(const Many& many, const One& one) const& {
        return OneToManyLookup(*this).reassign(many, one);
    }
    [[nodiscard]] OneToManyLookup reassign(const Many& many, const One& one) && {
        commit(prepareReassign(Key<Many>(many), Key<One>(one)));
        return std::move(*this);
    }

    /// What `reassign(manyAt(i), oneAt(i))` for every i below `count`, in order, gives. Made on a
    /// copy, which then takes the lookup's place.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup reassignEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        if (count == 0)
            return std::move(*this);
        OneToManyLookup result(*this);
        for (std::size_t i = 0; i < count; ++i)
            result.commit(result.prepareReassign(Key<Many>(manyAt(i)), Key<One>(oneAt(i))));
        return result;
    }

    /// The owner's entry goes, with the back entries of all its members, whatever owner those name.
    [[nodiscard]] OneToManyLookup remove(const One& one) const& { return OneToManyLookup(*this).remove(one); }
    [[nodiscard]] OneToManyLookup remove(const One& one) && {
        if (store_) {
            store_->removeOwner(one);
            edits_.advance();
        }
        return std::move(*this);
    }

    friend bool operator==(const OneToManyLookup& a, const OneToManyLookup& b) {
        const Store& x = a.read();
        const Store& y = b.read();
        if (x.owners.size() != y.owners.size() || x.backs.size() != y.backs.size())
            return false;
        for (const Owner& owner : x.owners) {
            const std::uint32_t other = y.findOwner(owner.one);
            if (other == none || !(owner.set == y.owners[other].set))
                return false;
        }
        for (std::uint32_t back = 0; back < x.backs.size(); ++back) {
            const std::uint32_t other = y.findBack(x.backs[back].member);
            if (other == none || !(x.ownerText(back) == y.ownerText(other)))
                return false;
        }
        return true;
    }

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

    /// Independent of insertion order: entries are summed, not chained.
    [[nodiscard]] std::size_t hash() const noexcept {
        const Store& s = read();
        std::size_t first = 0;
        for (const Owner& owner : s.owners) {
            std::size_t members = 0;
            for (const Many& many : owner.set)
                members += std::hash<Many>{}(many);
            first += hashCombine(std::hash<One>{}(owner.one), members);
        }
        std::size_t second = 0;
        for (std::uint32_t back = 0; back < s.backs.size(); ++back)
            second += hashCombine(std::hash<Many>{}(s.backs[back].member), std::hash<One>{}(s.ownerText(back)));
        return hashCombine(hashCombine(s.owners.size(), first), second);
    }

private:
    template <typename T> static IdKey keyOf(const T& id) { return IdKey(textOf(id)); }
    template <typename T> static std::string_view textOf(const T& id) noexcept { return idText(id); }
    // Whether two ids are the very same bytes (a test of equality that cannot fail).
    template <typename T> static bool sameBytes(const T& a, const T& b) noexcept {
        return text::sameBytes(textOf(a), textOf(b));
    }

    struct Store {
        ChunkedVector<Back> backs;
        PositionIndex backIndex;
        std::vector<Owner> owners;
        PositionIndex ownerIndex;
        // The owner as a back entry was last given it, when in other bytes than the owner's own,
        // by the entry's position (ascending). Such texts are rare: kept aside, they cost the
        // common entry nothing.
        std::vector<std::pair<std::uint32_t, One>> named;

        Store() = default;
        Store(const Store& other)
            : backs(other.backs), backIndex(other.backIndex), owners(other.owners), ownerIndex(other.ownerIndex),
              named(other.named) {
            for (Owner& owner : owners)
                owner.set.store_ = this;
        }
        Store& operator=(const Store&) = delete;

        // ---- Finding (may allocate: canonical comparison) ----

        [[nodiscard]] std::uint32_t findBack(const Many& many) const { return findBack(keyOf(many)); }
        [[nodiscard]] std::uint32_t findBack(IdKey many) const {
            return backIndex.find(many.hash(), [&](std::uint32_t at) { return many.matches(textOf(backs[at].member)); });
        }
        [[nodiscard]] std::uint32_t findOwner(const One& one) const { return findOwner(keyOf(one)); }
        [[nodiscard]] std::uint32_t findOwner(IdKey one) const {
            return ownerIndex.find(one.hash(), [&](std::uint32_t at) { return one.matches(textOf(owners[at].one)); });
        }
        [[nodiscard]] std::uint32_t findBackBytes(PositionIndex::Kept hash, const std::optional<Many>& many) const noexcept {
            if (!many)
                return none;
            return backIndex.find(hash, [&](std::uint32_t at) { return sameBytes(backs[at].member, *many); });
        }
        [[nodiscard]] std::uint32_t findOwnerBytes(PositionIndex::Kept hash, const std::optional<One>& one) const noexcept {
            if (!one)
                return none;
            return ownerIndex.find(hash, [&](std::uint32_t at) { return sameBytes(owners[at].one, *one); });
        }
        [[nodiscard]] const One& ownerText(std::uint32_t back) const noexcept {
            if (const auto at = namedAt(back); at != named.end() && at->first == back)
                return at->second;
            return owners[backs[back].owner].one;
        }
        [[nodiscard]] auto namedAt(std::uint32_t back) const noexcept {
            return std::lower_bound(named.begin(), named.end(), back,
                                    [](const auto& entry, std::uint32_t at) { return entry.first < at; });
        }
        // ---- Preparing (may allocate; changes nothing observable) ----

        void makeBackRoom() {
            if (backs.size() >= strayBit - 1)
                throw std::length_error("OneToManyLookup: too many members");
            backs.reserveMore(1);
            backIndex.reserve(1);
        }
        [[nodiscard]] Owner newOwner(const One& one) {
            Owner owner{one, ManySet{}};
            owner.set.store_ = this;
            owner.set.refs_.reserve(1);
            return owner;
        }
        // The text a back entry naming the owner as `one` keeps aside, with room made for it.
        [[nodiscard]] std::optional<One> namedFor(std::uint32_t owner, const One& one) {
            if (sameBytes(one, owners[owner].one))
                return std::nullopt;
            makeRoom(named, 1);
            return one;
        }
        // The text `unlink(back, ...)` needs, with room for it in the set.
        [[nodiscard]] Many prepareUnlink(std::uint32_t back) {
            const Back& entry = backs[back];
            ManySet& set = owners[entry.owner].set;
            if (set.refs_[entry.slot] & strayBit)
                return Many{};
            makeRoom(set.strays_, 1);
            return entry.member;
        }
        // Joining the member, whose back entry holds `backText`, to the set of `owner` (none: a
        // new owner `one`), the back entry then naming it `one`.
        [[nodiscard]] Join prepareJoin(std::uint32_t owner, const One& one, const Many& many, const Many& backText) {
            Join join;
            join.owner = owner;
            if (owner == none) {
                join.fresh.emplace(newOwner(one));
                join.freshKey = keyOf(one); // the same text, which outlives the join
                makeRoom(owners, 1);
                ownerIndex.reserve(1);
            } else {
                join.stray = owners[owner].set.findStray(many);
                join.named = namedFor(owner, one);
            }
            ManySet& set = owner == none ? join.fresh->set : owners[owner].set;
            if (join.stray == none) {
                makeRoom(set.refs_, 1);
                if (!sameBytes(many, backText)) {
                    join.text.emplace(many);
                    makeRoom(set.strays_, 1);
                }
            }
            return join;
        }

        // ---- Committing (cannot fail, given the preparation) ----

        // The back entry's owner text aside becomes `text` (none: the owner's own).
        void setNamed(std::uint32_t back, std::optional<One>&& text) noexcept {
            const auto at = named.begin() + (namedAt(back) - named.cbegin());
            const bool held = at != named.end() && at->first == back;
            if (text && held)
                at->second = std::move(*text);
            else if (text)
                named.emplace(at, back, std::move(*text)); // room made by `namedFor`
            else if (held)
                named.erase(at);
        }

        // The key is the owner's, read before the owner moves.
        void appendOwner(Owner&& owner, IdKey key) {
            ownerIndex.push(key.hash());
            owners.push_back(std::move(owner));
            owners.back().set.owner_ = static_cast<std::uint32_t>(owners.size() - 1);
        }
        void commitJoin(std::uint32_t back, Join& join) noexcept {
            if (join.owner == none) {
                join.owner = static_cast<std::uint32_t>(owners.size());
                appendOwner(std::move(*join.fresh), *join.freshKey);
            }
            ManySet& set = owners[join.owner].set;
            Back& entry = backs[back];
            entry.owner = join.owner;
            setNamed(back, std::move(join.named));
            if (join.stray != none) {
                set.strays_[join.stray].back = back;
                entry.slot = set.strays_[join.stray].slot;
                return;
            }
            entry.slot = static_cast<std::uint32_t>(set.refs_.size());
            if (join.text) {
                set.strays_.push_back(Stray{std::move(*join.text), entry.slot, back});
                set.refs_.push_back(strayBit | static_cast<std::uint32_t>(set.strays_.size() - 1));
            } else {
                set.refs_.push_back(back);
            }
        }
        // The back entry stops standing for its set's entry, which the set keeps, with `text` as
        // its own when it had none (room made by `prepareUnlink`).
        void unlink(std::uint32_t back, Many&& text) noexcept {
            const Back& entry = backs[back];
            ManySet& set = owners[entry.owner].set;
            if (const std::uint32_t ref = set.refs_[entry.slot]; ref & strayBit) {
                set.strays_[ref & ~strayBit].back = none;
                return;
            }
            set.strays_.push_back(Stray{std::move(text), entry.slot, none});
            set.refs_[entry.slot] = strayBit | static_cast<std::uint32_t>(set.strays_.size() - 1);
        }
        // The entry at `slot` of the set moved there: what points to it follows.
        void entryMoved(ManySet& set, std::uint32_t slot) noexcept {
            const std::uint32_t ref = set.refs_[slot];
            if (!(ref & strayBit)) {
                backs[ref].slot = slot;
                return;
            }
            Stray& stray = set.strays_[ref & ~strayBit];
            stray.slot = slot;
            if (stray.back != none)
                backs[stray.back].slot = slot;
        }
        // Takes the entry at `slot` out of the set, the last entry moving into its place.
        void eraseSlot(ManySet& set, std::uint32_t slot) noexcept {
            if (const std::uint32_t ref = set.refs_[slot]; ref & strayBit) {
                const std::uint32_t stray = ref & ~strayBit;
                const auto lastStray = static_cast<std::uint32_t>(set.strays_.size() - 1);
                if (stray != lastStray) {
                    set.strays_[stray] = std::move(set.strays_[lastStray]);
                    set.refs_[set.strays_[stray].slot] = strayBit | stray;
                }
                set.strays_.pop_back();
            }
            const auto last = static_cast<std::uint32_t>(set.refs_.size() - 1);
            if (slot != last) {
                set.refs_[slot] = set.refs_[last];
                entryMoved(set, slot);
            }
            set.refs_.pop_back();
        }
        // Erases the back entry, whose set entry is gone, unlinked or going; the last entry takes
        // its place.
        void eraseBack(std::uint32_t back) noexcept {
            const auto last = static_cast<std::uint32_t>(backs.size() - 1);
            if (!named.empty()) {
                setNamed(back, std::nullopt);
                if (back != last)
                    if (auto at = named.begin() + (namedAt(last) - named.cbegin());
                        at != named.end() && at->first == last) {
                        std::optional<One> text(std::move(at->second));
                        named.erase(at);
                        setNamed(back, std::move(text)); // into the room just freed
                    }
            }
            backIndex.swapRemove(back);
            if (back != last) {
                backs[back] = std::move(backs[last]);
                ManySet& set = owners[backs[back].owner].set;
                std::uint32_t& ref = set.refs_[backs[back].slot];
                if (ref & strayBit)
                    set.strays_[ref & ~strayBit].back = back;
                else
                    ref = back;
            }
            backs.pop_back();
        }
        // Drops the owner, whose members' back entries name it no more; the last owner takes its place.
        void dropOwner(std::uint32_t owner) noexcept {
            const auto last = static_cast<std::uint32_t>(owners.size() - 1);
            ownerIndex.swapRemove(owner);
            if (owner != last) {
                owners[owner] = std::move(owners[last]);
                ManySet& set = owners[owner].set;
                set.owner_ = owner;
                for (const std::uint32_t ref : set.refs_)
                    if (!(ref & strayBit))
                        backs[ref].owner = owner;
                for (const Stray& stray : set.strays_)
                    if (stray.back != none)
                        backs[stray.back].owner = owner;
            }
            owners.pop_back();
        }

        // ---- The edits ----

        template <typename ManyAt, typename OneAt> void removeAll(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) {
            std::vector<Removal> removals = prepareRemoval(count, manyAt, oneAt);
            commitRemoval(removals);
        }

        // The removals, each member's and owner's texts found, and room made for what they move:
        // nothing changes, and the commit that follows allocates nothing.
        template <typename ManyAt, typename OneAt>
        std::vector<Removal> prepareRemoval(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) {
            std::vector<Removal> removals(count);
            std::vector<std::uint32_t> unlinkedInto; // owners whose sets may come to hold a member with its own text
            for (std::size_t i = 0; i < count; ++i) {
                Removal& r = removals[i];
                const Many& many = manyAt(i);
                const std::uint32_t owner = findOwner(oneAt(i));
                if (owner != none) {
                    r.owner = owners[owner].one;
                    r.ownerHash = ownerIndex.keptAt(owner);
                    if (const std::uint32_t stray = owners[owner].set.findStray(many); stray != none)
                        r.stray = owners[owner].set.strays_[stray].text;
                }
                if (const std::uint32_t back = findBack(many); back != none) {
                    r.member = backs[back].member;
                    r.memberHash = backIndex.keptAt(back);
                    if (backs[back].owner != owner)
                        unlinkedInto.push_back(backs[back].owner);
                }
            }
            // Room for the members that back entries leave with their own text in these sets.
            std::sort(unlinkedInto.begin(), unlinkedInto.end());
            for (auto run = unlinkedInto.begin(); run != unlinkedInto.end();) {
                const auto end = std::upper_bound(run, unlinkedInto.end(), *run);
                makeRoom(owners[*run].set.strays_, static_cast<std::size_t>(end - run));
                run = end;
            }
            return removals;
        }

        void commitRemoval(std::vector<Removal>& removals) noexcept {
            for (Removal& r : removals) {
                const std::uint32_t owner = findOwnerBytes(r.ownerHash, r.owner);
                const std::uint32_t back = findBackBytes(r.memberHash, r.member);
                std::uint32_t slot = none;
                if (owner != none) {
                    const ManySet& set = owners[owner].set;
                    if (back != none && backs[back].owner == owner)
                        slot = backs[back].slot;
                    else if (const std::uint32_t stray = set.findStrayBytes(r.stray, r.member); stray != none)
                        slot = set.strays_[stray].slot;
                }
                if (back != none && backs[back].owner != owner)
                    unlink(back, std::move(backs[back].member));
                if (slot != none)
                    eraseSlot(owners[owner].set, slot);
                if (back != none)
                    eraseBack(back);
                if (slot != none && owners[owner].set.refs_.empty())
                    dropOwner(owner);
            }
        }

        void removeOwner(const One& one) {
            const std::uint32_t owner = findOwner(one);
            if (owner == none)
                return;
            // Each member in the set's order leaves it and loses its back entry; the last takes
            // the owner with it.
            const ManySet& set = owners[owner].set;
            removeAll(set.size(), [&](std::size_t k) -> const Many& { return set.at(k); },
                      [&](std::size_t) -> const One& { return one; });
        }
    };

    [[gnu::flatten]] PreparedJoin prepare(Key<Many> many, Key<One> one, bool moves) {
        Store& s = store();
        PreparedJoin p(many, edits_.now());
        p.moves_ = moves;
        p.back_ = s.findBack(many);
        const std::uint32_t owner = s.findOwner(one);
        if (p.back_ != none && s.backs[p.back_].owner == owner) {
            p.unchanged_ = moves;
            p.renames_ = !moves;
            if (!moves)
                p.named_ = s.namedFor(owner, one.id());
            return p;
        }
        if (p.back_ == none) {
            p.fresh_.emplace(many.id());
            s.makeBackRoom();
            if (owner != none && s.owners[owner].set.strays_.empty()) {
                // A new member of an owner whose set holds every member by its back entry, as a
                // graph being built gives: it joins without a prepared join.
                p.owner_ = owner;
                p.named_ = s.namedFor(owner, one.id());
                makeRoom(s.owners[owner].set.refs_, 1);
                return p;
            }
        }
        p.join_ = std::make_unique<typename PreparedJoin::General>();
        auto& join = *p.join_;
        if (p.back_ != none && !moves)
            join.unlinked = s.prepareUnlink(p.back_);
        join.join = s.prepareJoin(owner, one.id(), many.id(), p.back_ == none ? many.id() : s.backs[p.back_].member);
        return p;
    }

    Store& store() {
        if (!store_)
            store_ = std::make_unique<Store>();
        return *store_;
    }
    const Store& read() const noexcept {
        static const Store empty;
        return store_ ? *store_ : empty;
    }

    // On the heap, so that the sets' pointers to it survive moving the lookup.
    std::unique_ptr<Store> store_;
    // No part of equality.
    EditCount edits_;
};

template <typename One, typename Many> void OneToManyLookup<One, Many>::checkInvariants() const {
    static constexpr std::string_view name = "OneToManyLookup";
    auto broken = [](const std::string& rule) { invariantBroken(name, rule); };
    auto number = [](auto n) { return std::to_string(n); };
    const Store& s = read();
    // Names for the rules, made only for one that is broken.
    auto member = [&](std::uint32_t back) { return "member " + std::string(textOf(s.backs[back].member)); };
    auto setOf = [&](std::uint32_t owner) {
        return "owner " + std::string(textOf(s.owners[owner].one)) + "'s set";
    };
    checkPart(name, "member index", [&] { s.backIndex.checkInvariants(); });
    checkPart(name, "owner index", [&] { s.ownerIndex.checkInvariants(); });
    if (s.backIndex.size() != s.backs.size() || s.ownerIndex.size() != s.owners.size())
        broken(number(s.backs.size()) + " members, " + number(s.backIndex.size()) + " indexed; " +
               number(s.owners.size()) + " owners, " + number(s.ownerIndex.size()) + " indexed");

    // Each member and each owner is held once, indexed under its id's hash. A cursor over the back
    // entries (the ZGL writer's, over the edge type mapping) needs no more: it takes an entry at
    // its place only when that holds the member in the caller's bytes, and looks up otherwise.
    for (std::uint32_t back = 0; back < s.backs.size(); ++back) {
        if (!s.backIndex.keeps(back, keyOf(s.backs[back].member).hash()))
            broken(member(back) + " is indexed under another hash than its id's");
        if (s.findBack(s.backs[back].member) != back)
            broken(member(back) + " is held twice");
    }
    for (std::uint32_t owner = 0; owner < s.owners.size(); ++owner) {
        const One& one = s.owners[owner].one;
        if (!s.ownerIndex.keeps(owner, keyOf(one).hash()))
            broken("owner " + std::string(textOf(one)) + " is indexed under another hash than its id's");
        if (s.findOwner(one) != owner)
            broken("owner " + std::string(textOf(one)) + " is held twice");
    }

    // Every back entry stands at its place in its owner's set.
    for (std::uint32_t back = 0; back < s.backs.size(); ++back) {
        const Back& entry = s.backs[back];
        if (entry.owner >= s.owners.size())
            broken(member(back) + " names owner " + number(entry.owner) + " of " + number(s.owners.size()));
        const ManySet& set = s.owners[entry.owner].set;
        if (entry.slot >= set.refs_.size())
            broken(member(back) + " stands at place " + number(entry.slot) + " of " + setOf(entry.owner) +
                   ", which has " + number(set.refs_.size()));
        const std::uint32_t ref = set.refs_[entry.slot];
        const bool there = ref & strayBit ? (ref & ~strayBit) < set.strays_.size() &&
                                                set.strays_[ref & ~strayBit].back == back
                                          : ref == back;
        if (!there)
            broken(member(back) + " stands at place " + number(entry.slot) + " of " + setOf(entry.owner) +
                   ", which holds another member");
    }

    // Every place of a set holds a back entry that names the owner and the place, or a member
    // with its own text, which may stand for such a back entry; no member twice. So a set without
    // members of their own text holds every member by its back entry, which lets a new member
    // join it without a prepared join.
    for (std::uint32_t owner = 0; owner < s.owners.size(); ++owner) {
        const ManySet& set = s.owners[owner].set;
        if (set.store_ != &s || set.owner_ != owner)
            broken(setOf(owner) + " belongs to another place");
        if (set.refs_.empty())
            broken(setOf(owner) + " is empty"); // an owner goes with its last member
        std::size_t strays = 0;
        for (std::uint32_t slot = 0; slot < set.refs_.size(); ++slot) {
            auto place = [&] { return "place " + number(slot) + " of " + setOf(owner); };
            const std::uint32_t ref = set.refs_[slot];
            if (!(ref & strayBit)) {
                if (ref >= s.backs.size() || s.backs[ref].owner != owner || s.backs[ref].slot != slot)
                    broken(place() + " names a member whose back entry names another place");
                continue;
            }
            ++strays;
            const std::uint32_t k = ref & ~strayBit;
            if (k >= set.strays_.size() || set.strays_[k].slot != slot)
                broken(place() + " names a member with its own text that stands elsewhere");
            const Stray& stray = set.strays_[k];
            auto held = [&] { return place() + " (" + std::string(textOf(stray.text)) + ")"; };
            if (set.findStray(stray.text) != k)
                broken(held() + " holds a member the set holds twice with its own text");
            if (stray.back == none) {
                if (const std::uint32_t back = s.findBack(stray.text);
                    back != none && s.backs[back].owner == owner)
                    broken(held() + " holds a member whose back entry names the owner elsewhere in the set");
            } else if (stray.back >= s.backs.size() || s.backs[stray.back].owner != owner ||
                       s.backs[stray.back].slot != slot || !(s.backs[stray.back].member == stray.text)) {
                broken(held() + " stands for a back entry of another member or place");
            }
        }
        if (strays != set.strays_.size())
            broken(setOf(owner) + " names " + number(strays) + " members with their own text but keeps " +
                   number(set.strays_.size()));
    }

    // A back entry's other spelling of its owner, by the entry's position.
    for (std::size_t k = 0; k < s.named.size(); ++k) {
        const auto& [back, text] = s.named[k];
        if (k > 0 && s.named[k - 1].first >= back)
            broken("the owners named apart are out of the order of their members");
        if (back >= s.backs.size())
            broken("an owner is named apart for member " + number(back) + " of " + number(s.backs.size()));
        const One& owner = s.owners[s.backs[back].owner].one;
        if (!(text == owner) || sameBytes(text, owner))
            broken(member(back) + " names its owner " + std::string(textOf(owner)) + " as " +
                   std::string(textOf(text)) + ", not another spelling of it");
    }
}

/// Prepares removing the members `memberAt(i)`, i below `count`, each from the owner `lookup` gives
/// it, in the lookup that `edit()` gives: called only when some member has an owner, so that an
/// unchanged lookup stays shared. The lookup prepared, to commit `prepared` on; nullptr when none.
template <typename Lookup, typename Edit, typename MemberAt>
Lookup* prepareRemovalFromOwners(const Lookup& lookup, Edit&& edit, std::size_t count, MemberAt&& memberAt,
                                 typename Lookup::PreparedRemoval& prepared) {
    using One = std::remove_cvref_t<decltype(*lookup.one(memberAt(0)))>;
    std::vector<std::size_t> owned;
    std::vector<const One*> owners; // in `lookup`, which a clone made by `edit` leaves as it is
    for (std::size_t i = 0; i < count; ++i)
        if (const One* owner = lookup.one(memberAt(i))) {
            owned.push_back(i);
            owners.push_back(owner);
        }
    if (owned.empty())
        return nullptr;
    Lookup& edited = edit();
    prepared = edited.prepareRemoveEach(
        owned.size(), [&](std::size_t k) -> decltype(auto) { return memberAt(owned[k]); },
        [&](std::size_t k) -> const One& { return *owners[k]; });
    return &edited;
}

} // namespace zgraph

template <typename One, typename Many> struct std::hash<zgraph::OneToManyLookup<One, Many>> {
    [[nodiscard]] std::size_t operator()(const zgraph::OneToManyLookup<One, Many>& lookup) const noexcept {
        return lookup.hash();
    }
};
