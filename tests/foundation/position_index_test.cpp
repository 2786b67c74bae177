/*
 * Tests `PositionIndex`, which maps a hash to a position and confirms each candidate with a
 * caller's predicate. `Indexed` keeps a vector of ids and hashes beside the index and applies
 * every edit to both the same way. The vector position is then the answer that `find` must give.
 * The fixture's hashes repeat on purpose, and a crowded random run adds copies partway through.
 */
#include "foundation/position_index.hpp"

#include "support/invariants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

// Entries with hashes of their own choosing, so that many share one, beside the index that finds
// them; each edit changes both alike.
struct Indexed {
    // The vector position of each pair is the truth the index has to reproduce.
    std::vector<std::pair<std::string, std::size_t>> entries; // id, hash
    PositionIndex index;

    void push(std::string id, std::size_t hash) {
        index.push(hash);
        entries.emplace_back(std::move(id), hash);
    }
    // The last entry moves into `at`, so after this the index must find it at `at`, not at its old
    // end position.
    void swapRemove(std::uint32_t at) {
        index.swapRemove(at);
        entries[at] = entries.back();
        entries.pop_back();
    }
    // Every later entry shifts down by one, so the index must renumber all of them.
    void erase(std::uint32_t at) {
        index.erase(at);
        entries.erase(entries.begin() + at);
    }
    // The predicate compares ids at a candidate position, which tells apart entries that share a
    // hash. The template lets callers pass either the chosen hash or the value from `keptAt`.
    template <typename Hash> [[nodiscard]] std::uint32_t find(const std::string& id, Hash hash) const {
        return index.find(hash, [&](std::uint32_t at) { return entries[at].first == id; });
    }
};

// Two hashes that differ but fold to the same 32 bits, and one that is alone.
constexpr std::size_t shared = 5;
constexpr std::size_t folds = (std::size_t{1} << 32) | 4;
constexpr std::size_t alone = 9;

// Yields six entries: positions 0, 1 and 4 use `shared`, 2 and 5 use `folds`, and 3 uses `alone`.
Indexed fixture() {
    Indexed made;
    const std::size_t hashes[] = {shared, shared, folds, alone, shared, folds};
    for (std::size_t k = 0; k < std::size(hashes); ++k)
        made.push("id" + std::to_string(k), hashes[k]);
    return made;
}

} // namespace

// After each edit every entry is found where it lies, by its own hash and by the hash the index
// kept for it, ids that went are found no more, and a later removal still finds its slot.
TEST(PositionIndex, EveryEditKeepsEveryOtherPositionFindable) {
    // Each edit has a name for `SCOPED_TRACE`, and each runs on a fresh fixture.
    const std::vector<std::pair<const char*, std::function<void(Indexed&)>>> edits{
        {"pop", [](Indexed& x) { x.index.pop(); x.entries.pop_back(); }},
        {"swap out the first", [](Indexed& x) { x.swapRemove(0); }},
        {"swap out one of a shared hash", [](Indexed& x) { x.swapRemove(1); }},
        {"swap out the last", [](Indexed& x) { x.swapRemove(5); }},
        {"erase the first", [](Indexed& x) { x.erase(0); }},
        {"erase one in the middle", [](Indexed& x) { x.erase(2); }},
        {"erase the last", [](Indexed& x) { x.erase(5); }},
        {"mixed, the new ids sharing hashes",
         [](Indexed& x) {
             x.erase(1);
             x.push("new1", shared);
             x.swapRemove(0);
             x.push("new2", folds);
             x.erase(3);
         }},
        {"grown, then thinned",
         [](Indexed& x) {
             for (int k = 0; k < 100; ++k)
                 x.push("more" + std::to_string(k), static_cast<std::size_t>(k % 3));
             bool erase = true;
             // `entries.size()` is read on every pass, so stepping by 3 while the vector shrinks
             // ends once `at` overtakes it. The loop alternates between `erase` and `swapRemove`.
             for (std::uint32_t at = 0; at < x.entries.size(); at += 3, erase = !erase)
                 erase ? x.erase(at) : x.swapRemove(at);
         }},
        {"erase several at once",
         [](Indexed& x) {
             // `index.erase` takes the positions in ascending order. The vector is edited from the
             // back so that the lower positions still name the same entries.
             const std::vector<std::uint32_t> ascending{0, 2, 3, 5};
             x.index.erase(ascending);
             for (auto at = ascending.rbegin(); at != ascending.rend(); ++at)
                 x.entries.erase(x.entries.begin() + *at);
         }},
        {"a copy, edited", [](Indexed& x) { Indexed copy = x; copy.erase(0); copy.push("new", shared); x = copy; }},
    };
    // Keeps the fixture's ids so the edited copy can be checked for the ones that are gone.
    const Indexed before = fixture();
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        Indexed x = fixture();
        edit(x);
        ASSERT_TRUE(invariantsHold(x.index));
        ASSERT_EQ(x.index.size(), x.entries.size());
        for (std::uint32_t at = 0; at < x.entries.size(); ++at) {
            const auto& [id, hash] = x.entries[at];
            EXPECT_EQ(x.find(id, hash), at) << id;
            EXPECT_EQ(x.find(id, x.index.keptAt(at)), at) << id;
        }
        for (const auto& [id, hash] : before.entries) {
            // Only ids that no longer appear anywhere are expected to be unfindable.
            if (std::none_of(x.entries.begin(), x.entries.end(), [&id = id](const auto& e) { return e.first == id; })) {
                EXPECT_EQ(x.find(id, hash), PositionIndex::none) << id;
            }
        }
        // Draining with `swapRemove(0)` moves the current last entry to the front each time, and
        // every remaining position is rechecked after each step.
        while (!x.entries.empty()) {
            x.swapRemove(0);
            for (std::uint32_t at = 0; at < x.entries.size(); ++at)
                ASSERT_EQ(x.find(x.entries[at].first, x.entries[at].second), at);
        }
    }
}

// Long runs of slots, ones that wrap past the table's end among them, kept findable through
// random edits: few distinct hashes over many positions make every removal shift its run back.
TEST(PositionIndex, RandomEditsOnCrowdedHashesKeepEveryPositionFindable) {
    // A fixed seed makes any failure repeat exactly.
    std::mt19937_64 random(7);
    // Only 24 distinct hashes cover all positions, so long runs of equal hashes form.
    std::vector<std::size_t> hashes(24);
    for (std::size_t& hash : hashes)
        hash = random();
    Indexed x;
    std::vector<std::string> gone;
    int made = 0;
    for (int step = 0; step < 4000; ++step) {
        const auto size = static_cast<std::uint32_t>(x.entries.size());
        // `pick` runs only when `kind` is 2 or more, which needs `size >= 50`, so the modulo never
        // sees zero.
        const auto pick = [&] { return static_cast<std::uint32_t>(random() % size); };
        // Below 50 entries the step always pushes. Above that, pushes are 2 of 6 choices and the
        // rest remove one to three entries, so the size stays near 50.
        const std::uint64_t kind = size < 50 ? 0 : random() % 6;
        if (kind <= 1 || size == 0) {
            x.push("id" + std::to_string(made++), hashes[random() % hashes.size()]);
        } else if (kind == 2) {
            gone.push_back(x.entries.back().first);
            x.index.pop();
            x.entries.pop_back();
        } else if (kind == 3) {
            const std::uint32_t at = pick();
            gone.push_back(x.entries[at].first);
            x.swapRemove(at);
        } else if (kind == 4) {
            const std::uint32_t at = pick();
            gone.push_back(x.entries[at].first);
            x.erase(at);
        } else {
            std::vector<std::uint32_t> ascending{pick(), pick(), pick()};
            std::sort(ascending.begin(), ascending.end());
            // Duplicate picks are dropped, because a position can be erased only once.
            ascending.erase(std::unique(ascending.begin(), ascending.end()), ascending.end());
            x.index.erase(ascending);
            for (auto at = ascending.rbegin(); at != ascending.rend(); ++at) {
                gone.push_back(x.entries[*at].first);
                x.entries.erase(x.entries.begin() + *at);
            }
        }
        // Every 400th step continues on a copy, so copying must carry over the table's full state.
        if (step % 400 == 0)
            x = Indexed(x); // a copy carries on
        ASSERT_TRUE(invariantsHold(x.index)) << "step " << step;
        ASSERT_EQ(x.index.size(), x.entries.size());
        for (std::uint32_t at = 0; at < x.entries.size(); ++at)
            ASSERT_EQ(x.find(x.entries[at].first, x.entries[at].second), at) << "step " << step;
    }
    // Ids come from the `made` counter and never repeat, so no gone id may be found under any of
    // the 24 hashes.
    for (const std::string& id : gone)
        for (const std::size_t hash : hashes)
            EXPECT_EQ(x.find(id, hash), PositionIndex::none) << id;
}
