#pragma once
// A two-way map between owners and their members: each owner has a set of members, each member
// names its one owner. Adding a member does not take it out of an earlier owner's set; callers
// remove it first.
#include "foundation/flat_hash.hpp"
#include "foundation/hash.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

template <typename One, typename Many> class OneToManyLookup {
public:
    using ManySet = FlatHashSet<Many>;
    using OneToManyMap = FlatHashMap<One, ManySet>;
    using ManyToOneMap = FlatHashMap<Many, One>;

    OneToManyLookup() = default;
    /// Takes both maps as given; nothing is checked.
    OneToManyLookup(OneToManyMap oneToMany, ManyToOneMap manyToOne)
        : oneToMany_(std::move(oneToMany)), manyToOne_(std::move(manyToOne)) {}

    [[nodiscard]] const OneToManyMap& oneToMany() const noexcept { return oneToMany_; }
    [[nodiscard]] const ManyToOneMap& manyToOne() const noexcept { return manyToOne_; }

    /// The owner of a member; nullptr when it has none.
    [[nodiscard]] const One* one(const Many& many) const {
        auto it = manyToOne_.find(many);
        return it == manyToOne_.end() ? nullptr : &it->second;
    }
    [[nodiscard]] const One* one(const Many& many, KeyHash manyHash) const {
        auto it = manyToOne_.find(many, manyHash);
        return it == manyToOne_.end() ? nullptr : &it->second;
    }
    /// The members of an owner; nullptr (never an empty set) when it has none.
    [[nodiscard]] const ManySet* many(const One& one) const {
        auto it = oneToMany_.find(one);
        return it == oneToMany_.end() ? nullptr : &it->second;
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
    // Copied or moved straight into the maps' entries. A key may be an entry of the other map
    // (those do not move here) or of the map it goes into (then it is there and only looked up).
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    void insert(M&& many, O&& one) {
        oneToMany_[one].insert(many);
        manyToOne_.insert_or_assign(std::forward<M>(many), std::forward<O>(one));
    }
    /// The same with both keys' hashes given.
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    void insert(M&& many, KeyHash manyHash, O&& one, KeyHash oneHash) {
        membersOf(one, oneHash).insert(manyHash, many);
        manyToOne_.insert_or_assign(manyHash, std::forward<M>(many), std::forward<O>(one));
    }
    /// What `insert` with the hashes gives for a member that names no owner yet, the back map
    /// looked up once; false, with nothing changed, when the member names an owner already. A
    /// moved member is moved only when it is inserted.
    template <typename M, typename O>
        requires std::same_as<std::remove_cvref_t<M>, Many> && std::same_as<std::remove_cvref_t<O>, One>
    bool insertUnowned(M&& many, KeyHash manyHash, const O& one, KeyHash oneHash) {
        auto [back, made] = manyToOne_.try_emplace(manyHash, std::forward<M>(many), one);
        if (!made)
            return false;
        membersOf(one, oneHash).insert(manyHash, back->first);
        return true;
    }

    /// The member leaves the owner's set (an emptied set drops the owner) and loses its back
    /// entry, whatever owner that named.
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) const& {
        return OneToManyLookup(*this).remove(many, one);
    }
    [[nodiscard]] OneToManyLookup remove(const Many& many, const One& one) && {
        Many member = many; // the argument may be the very entry erased first
        if (auto it = oneToMany_.find(one); it != oneToMany_.end()) {
            it->second.erase(member);
            if (it->second.empty())
                oneToMany_.erase(it);
        }
        manyToOne_.erase(member);
        return std::move(*this);
    }

    /// What `remove(manyAt(i), oneAt(i))` for every i below `count`, in order, gives, each map
    /// changed in one pass (faster when many members go). The keys must not refer into the lookup.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup removeEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        eraseFromOwners(count, manyAt, oneAt);
        manyToOne_.eraseEach(count, std::forward<ManyAt>(manyAt));
        return std::move(*this);
    }
    /// The same where `backAt(i)` is the place of the back entry of `manyAt(i)` among the entries
    /// of `manyToOne()`, as found before the call (`manyToOne().size()` or more: none), so that a
    /// large batch does not look the back entries up again.
    template <typename ManyAt, typename OneAt, typename BackAt>
    [[nodiscard]] OneToManyLookup removeEachAt(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt, BackAt&& backAt) && {
        eraseFromOwners(count, manyAt, oneAt);
        manyToOne_.eraseAt(count, std::forward<BackAt>(backAt));
        return std::move(*this);
    }

    /// What remove(many, its owner) then add(many, one) give, the back entry changed in place
    /// (so it keeps its place in the order of iteration); a member with no owner is added.
    [[nodiscard]] OneToManyLookup reassign(Many many, One one) const& {
        return OneToManyLookup(*this).reassign(std::move(many), std::move(one));
    }
    [[nodiscard]] OneToManyLookup reassign(Many many, One one) && {
        auto back = manyToOne_.find(many);
        if (back == manyToOne_.end())
            return std::move(*this).add(std::move(many), std::move(one));
        if (back->second == one) {
            oneToMany_[one].insert(std::move(many));
            return std::move(*this);
        }
        if (auto it = oneToMany_.find(back->second); it != oneToMany_.end()) {
            it->second.erase(many);
            if (it->second.empty())
                oneToMany_.erase(it);
        }
        oneToMany_[one].insert(std::move(many));
        back->second = std::move(one);
        return std::move(*this);
    }

    /// What `reassign(manyAt(i), oneAt(i))` for every i below `count`, in order, gives. When every
    /// member is held and named once, and no owner both loses and gains members, the owners' sets
    /// lose their members in one pass each and the back entries are found as one run (faster when
    /// many members move); otherwise member after member. The keys must not refer into the lookup.
    template <typename ManyAt, typename OneAt>
    [[nodiscard]] OneToManyLookup reassignEach(std::size_t count, ManyAt&& manyAt, OneAt&& oneAt) && {
        if (!reassignDistinct(count, manyAt, oneAt))
            for (std::size_t i = 0; i < count; ++i)
                *this = std::move(*this).reassign(manyAt(i), oneAt(i));
        return std::move(*this);
    }

    /// The owner's entry goes, with the back entries of all its members.
    [[nodiscard]] OneToManyLookup remove(const One& one) const& { return OneToManyLookup(*this).remove(one); }
    [[nodiscard]] OneToManyLookup remove(const One& one) && {
        if (auto it = oneToMany_.find(one); it != oneToMany_.end()) {
            const ManySet& members = it->second;
            manyToOne_.eraseEach(members.size(), [&](std::size_t k) -> const Many& {
                return *(members.begin() + static_cast<std::ptrdiff_t>(k));
            });
            oneToMany_.erase(it);
        }
        return std::move(*this);
    }

    friend bool operator==(const OneToManyLookup& a, const OneToManyLookup& b) {
        return a.oneToMany_ == b.oneToMany_ && a.manyToOne_ == b.manyToOne_;
    }

    /// Independent of insertion order: entries are summed, not chained.
    [[nodiscard]] std::size_t hash() const noexcept {
        std::size_t first = 0;
        for (const auto& [one, set] : oneToMany_) {
            std::size_t members = 0;
            for (const auto& many : set)
                members += std::hash<Many>{}(many);
            first += hashCombine(std::hash<One>{}(one), members);
        }
        std::size_t second = 0;
        for (const auto& [many, one] : manyToOne_)
            second += hashCombine(std::hash<Many>{}(many), std::hash<One>{}(one));
        return hashCombine(hashCombine(oneToMany_.size(), first), second);
    }

private:
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);

    // The owners' side of `removeEach`: an owner whose set empties goes at the position that
    // emptied it.
    template <typename ManyAt, typename OneAt> void eraseFromOwners(std::size_t count, ManyAt& manyAt, OneAt& oneAt) {
        const auto named = groupByOwner(count, oneAt, [](std::size_t) { return true; });
        std::vector<std::pair<std::size_t, One>> emptied;
        for (const auto& [one, positions] : named)
            if (const auto last = eraseMembers(*one, positions, manyAt))
                emptied.emplace_back(*last, *one);
        std::sort(emptied.begin(), emptied.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : emptied)
            oneToMany_.erase(entry.second);
    }

    // The owner's set, made empty when the owner has none. Members come in runs of one owner (a
    // document's nodes of one type, a group's nodes), so the owner of the last call is tried
    // first; its position needs no upkeep, as the entry there is taken only when it is that owner.
    ManySet& membersOf(const One& one, KeyHash oneHash) {
        if (lastOwner_ < oneToMany_.size()) {
            auto& [owner, members] = *(oneToMany_.begin() + static_cast<std::ptrdiff_t>(lastOwner_));
            if (owner == one)
                return members;
        }
        auto it = oneToMany_.try_emplace(oneHash, one).first;
        lastOwner_ = static_cast<std::size_t>(it - oneToMany_.begin());
        return it->second;
    }

    // Takes the members at `positions` out of `one`'s set; the position whose member emptied the
    // set, if it emptied (the set stays, for the caller to drop in its order).
    template <typename ManyAt>
    std::optional<std::size_t> eraseMembers(const One& one, const std::vector<std::size_t>& positions,
                                            ManyAt& manyAt) {
        auto it = oneToMany_.find(one);
        if (it == oneToMany_.end())
            return std::nullopt;
        std::size_t last = 0;
        it->second.eraseEach(positions.size(), [&](std::size_t k) -> const Many& { return manyAt(positions[k]); },
                             [&](std::size_t k) { last = positions[k]; });
        if (!it->second.empty())
            return std::nullopt;
        return last;
    }

    // The positions naming each owner, owners in the order first named (a run naming one owner is
    // looked up once); `named(i)` picks the positions that count.
    template <typename OwnerAt, typename Named>
    static std::vector<std::pair<const One*, std::vector<std::size_t>>> groupByOwner(std::size_t count, OwnerAt&& ownerAt,
                                                                                   Named&& named) {
        FlatHashMap<One, std::size_t> ownerIndex;
        std::vector<std::pair<const One*, std::vector<std::size_t>>> groups;
        std::size_t current = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!named(i))
                continue;
            const One& one = ownerAt(i);
            if (groups.empty() || !(*groups[current].first == one)) {
                current = ownerIndex.try_emplace(one, groups.size()).first->second;
                if (current == groups.size())
                    groups.emplace_back(&one, std::vector<std::size_t>{});
            }
            groups[current].second.push_back(i);
        }
        return groups;
    }

    // The batch form of reassignEach; false, with nothing changed, when its conditions do not hold.
    template <typename ManyAt, typename OneAt> bool reassignDistinct(std::size_t count, ManyAt& manyAt, OneAt& oneAt) {
        std::vector<std::size_t> back(count, absent);
        manyToOne_.findEach(count, manyAt, [&](std::size_t i, auto found) {
            if (found != manyToOne_.end())
                back[i] = static_cast<std::size_t>(found - manyToOne_.begin());
        });
        std::vector<bool> seen(manyToOne_.size(), false);
        for (std::size_t i = 0; i < count; ++i) {
            if (back[i] == absent || seen[back[i]])
                return false;
            seen[back[i]] = true;
        }
        auto ownerBefore = [&](std::size_t i) -> const One& { return (manyToOne_.begin() + static_cast<std::ptrdiff_t>(back[i]))->second; };
        auto moves = [&](std::size_t i) { return !(ownerBefore(i) == oneAt(i)); };
        const auto losing = groupByOwner(count, ownerBefore, moves);
        const auto gaining = groupByOwner(count, oneAt, [](std::size_t) { return true; });
        FlatHashSet<One> losers;
        for (const auto& group : losing)
            losers.insert(*group.first);
        for (const auto& group : gaining)
            if (losers.contains(*group.first))
                return false;

        // Owner entries go when their set empties and come with their first member, in the order
        // the reassignments one by one would drop and make them (a drop before a make at one step).
        struct OwnerEvent {
            std::size_t at;
            bool made;
            const One* one;
        };
        std::vector<OwnerEvent> events;
        for (const auto& [one, positions] : losing)
            if (const auto last = eraseMembers(*one, positions, manyAt))
                events.push_back(OwnerEvent{*last, false, one});
        for (const auto& [one, positions] : gaining)
            if (!oneToMany_.contains(*one))
                events.push_back(OwnerEvent{positions.front(), true, one});
        std::sort(events.begin(), events.end(),
                  [](const OwnerEvent& a, const OwnerEvent& b) { return a.at != b.at ? a.at < b.at : !a.made && b.made; });
        for (const auto& event : events) {
            if (event.made)
                oneToMany_.try_emplace(*event.one);
            else
                oneToMany_.erase(*event.one);
        }
        for (const auto& [one, positions] : gaining) {
            ManySet& members = oneToMany_.find(*one)->second;
            for (std::size_t i : positions)
                members.insert(manyAt(i));
        }
        for (const auto& [one, positions] : losing)
            for (std::size_t i : positions)
                (manyToOne_.begin() + static_cast<std::ptrdiff_t>(back[i]))->second = oneAt(i);
        return true;
    }

    OneToManyMap oneToMany_;
    ManyToOneMap manyToOne_;
    std::size_t lastOwner_ = absent; // the position in oneToMany_ that `membersOf` tries first
};

} // namespace zgraph

template <typename One, typename Many> struct std::hash<zgraph::OneToManyLookup<One, Many>> {
    [[nodiscard]] std::size_t operator()(const zgraph::OneToManyLookup<One, Many>& lookup) const noexcept {
        return lookup.hash();
    }
};
