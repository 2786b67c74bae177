#include "foundation/flat_hash.hpp"
#include "foundation/identifier.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace zgraph;

namespace {

// Few distinct hashes, so that long probe runs form and erasing has to shift them back.
struct CrowdedHash {
    std::size_t operator()(int key) const noexcept { return static_cast<std::size_t>(key % 7); }
};
// Every key in one home slot, told apart only by the bits above those that choose it, fewer of
// which a slot keeps as the table grows.
struct SameHomeHash {
    std::size_t operator()(int key) const noexcept { return static_cast<std::size_t>(key) << 20; }
};

template <typename Hash> void agreesWithAnOrderedMap() {
    FlatHashMap<int, int, Hash> flat;
    std::map<int, int> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const int key = static_cast<int>(random() % 300);
        switch (random() % 4) {
        case 0:
            flat.insert_or_assign(key, step);
            reference.insert_or_assign(key, step);
            break;
        case 3: // a key known to be new is appended unplaced, unless it is held
            if (!reference.contains(key)) {
                flat.emplaceNew(key, step);
                reference.emplace(key, step);
            }
            break;
        case 1:
            flat.try_emplace(key, step);
            reference.try_emplace(key, step);
            break;
        default:
            EXPECT_EQ(flat.erase(key), reference.erase(key));
        }
        if (step % 997 == 0) {
            // Read through a copy, made while entries may wait unplaced.
            const FlatHashMap<int, int, Hash> seen = flat;
            ASSERT_EQ(seen.size(), reference.size());
            for (int k = 0; k < 300; ++k) {
                auto found = seen.find(k);
                auto expected = reference.find(k);
                ASSERT_EQ(found == seen.end(), expected == reference.end()) << k;
                if (expected != reference.end()) {
                    EXPECT_EQ(found->second, expected->second) << k;
                }
            }
        }
    }
}

} // namespace

TEST(FlatHashMap, AgreesWithAnOrderedMapUnderRandomInsertsAndErasures) {
    agreesWithAnOrderedMap<CrowdedHash>();
    agreesWithAnOrderedMap<SameHomeHash>();
}

TEST(FlatHashMap, ConstLookupsFromManyThreadsFindEntriesAppendedUnplaced) {
    constexpr int count = 20000;
    FlatHashMap<std::string, int> map;
    for (int i = 0; i < count; ++i)
        map.emplaceNew("k" + std::to_string(i), i);
    const FlatHashMap<std::string, int>& shared = map;
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&shared, &wrong, t] {
            for (int i = t; i < count + 50; i += 3) {
                auto found = shared.find("k" + std::to_string(i));
                if (i < count ? found == shared.end() || found->second != i : found != shared.end())
                    ++wrong;
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(shared.size(), static_cast<std::size_t>(count));
}

TEST(FlatHashMap, KeysCompareCanonicallyAndEqualityIgnoresOrder) {
    // "é" precomposed and decomposed are one key.
    FlatHashMap<NodeId, int> map{{NodeId("\xC3\xA9"), 1}, {NodeId("b"), 2}};
    EXPECT_TRUE(map.contains(NodeId("e\xCC\x81")));
    EXPECT_FALSE(map.try_emplace(NodeId("e\xCC\x81"), 3).second);
    EXPECT_EQ(map.at(NodeId("\xC3\xA9")), 1);

    const FlatHashMap<NodeId, int> reordered{{NodeId("b"), 2}, {NodeId("e\xCC\x81"), 1}};
    EXPECT_EQ(map, reordered);
    map[NodeId("b")] = 5;
    EXPECT_FALSE(map == reordered);

    FlatHashSet<NodeId> set{NodeId("a"), NodeId("b")};
    set.erase(NodeId("a"));
    EXPECT_EQ(set, (FlatHashSet<NodeId>{NodeId("b")}));
    EXPECT_THROW(static_cast<void>(FlatHashMap<NodeId, int>().at(NodeId("x"))), std::out_of_range);
}

TEST(FlatHashMap, EditsWithAGivenHashAnswerAsThoseThatHashThemselves) {
    // Random edits through both forms on one map and one set; canonically equal texts ("é"
    // precomposed and decomposed) are one key whichever form hashed them.
    const std::vector<NodeId> keys{NodeId("\xC3\xA9"), NodeId("e\xCC\x81"), NodeId("a"), NodeId("b"), NodeId("n12")};
    auto hashOf = [](const NodeId& key) { return KeyHash{std::hash<NodeId>{}(key)}; };
    FlatHashMap<NodeId, int> map;
    FlatHashSet<NodeId> set;
    std::map<std::string, int> reference; // by the key's canonical index in `keys`
    auto canonical = [&](std::size_t k) { return k == 1 ? std::string("0") : std::to_string(k); };
    std::mt19937 random(11);
    for (int step = 0; step < 2000; ++step) {
        const std::size_t k = random() % keys.size();
        const NodeId& key = keys[k];
        switch (random() % 5) {
        case 0:
            map.insert_or_assign(hashOf(key), key, step);
            set.insert(hashOf(key), key);
            reference.insert_or_assign(canonical(k), step);
            break;
        case 1:
            map.try_emplace(hashOf(key), NodeId(key), step);
            set.insert(hashOf(key), NodeId(key));
            reference.try_emplace(canonical(k), step);
            break;
        case 2:
            map.insert_or_assign(key, step);
            set.insert(key);
            reference.insert_or_assign(canonical(k), step);
            break;
        default:
            EXPECT_EQ(map.erase(key), reference.erase(canonical(k)));
            set.erase(key);
        }
        for (std::size_t q = 0; q < keys.size(); ++q) {
            const auto expected = reference.find(canonical(q));
            map.prefetch(hashOf(keys[q])); // changes nothing, also on an empty map
            const auto found = map.find(keys[q], hashOf(keys[q]));
            ASSERT_EQ(found == map.end(), expected == reference.end()) << step;
            ASSERT_EQ(map.contains(keys[q], hashOf(keys[q])), expected != reference.end());
            ASSERT_EQ(set.contains(keys[q], hashOf(keys[q])), expected != reference.end());
            // A narrower test than the set's equality: the member with these very bytes.
            auto sameBytes = [&](const NodeId& held) { return held.id == keys[q].id; };
            ASSERT_EQ(set.containsWhere(hashOf(keys[q]), sameBytes), std::any_of(set.begin(), set.end(), sameBytes));
            if (found != map.end()) {
                EXPECT_EQ(found->second, expected->second);
            }
        }
    }
}

TEST(FlatHashMap, FindEachAnswersLikeFindKeyByKeyInOrder) {
    // Runs shorter and longer than the look-ahead, keys present and absent, crowded probe runs, and
    // an empty map.
    std::mt19937 random(11);
    for (const int size : {0, 5, 200, 3000}) {
        FlatHashMap<int, int, CrowdedHash> flat;
        for (int i = 0; i < size; ++i)
            flat.insert_or_assign(static_cast<int>(random() % 5000), i);
        for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{40}, std::size_t{5000}}) {
            std::vector<int> keys(count);
            for (int& key : keys)
                key = static_cast<int>(random() % 6000);
            std::vector<std::size_t> visited;
            flat.findEach(
                count, [&](std::size_t i) -> const int& { return keys[i]; },
                [&](std::size_t i, FlatHashMap<int, int, CrowdedHash>::const_iterator found) {
                    visited.push_back(i);
                    EXPECT_EQ(found, flat.find(keys[i])) << "size " << size << ", key " << keys[i];
                });
            std::vector<std::size_t> inOrder(count);
            for (std::size_t i = 0; i < count; ++i)
                inOrder[i] = i;
            EXPECT_EQ(visited, inOrder);
        }
    }
}

TEST(FlatHashMap, KeepsInsertionOrderChangedByErasures) {
    // Sizes climb and fall back; the order of iteration is that of a plain array where an erased
    // entry's place takes the last entry. A copy taken on the way answers alike and stays as it was
    // while the original changes.
    FlatHashMap<int, int> flat;
    std::vector<std::pair<int, int>> reference;
    auto place = [&](int key) {
        for (std::size_t i = 0; i < reference.size(); ++i)
            if (reference[i].first == key)
                return i;
        return reference.size();
    };
    auto agree = [&](const FlatHashMap<int, int>& map, const std::vector<std::pair<int, int>>& expected) {
        ASSERT_EQ(map.size(), expected.size());
        ASSERT_TRUE(std::equal(map.begin(), map.end(), expected.begin(), expected.end()));
        for (const auto& [key, value] : expected)
            ASSERT_EQ(map.at(key), value) << key;
    };
    std::mt19937 random(5);
    std::optional<FlatHashMap<int, int>> copy;
    std::vector<std::pair<int, int>> copied;
    for (int step = 0; step < 12000; ++step) {
        const bool growing = (step / 3000) % 2 == 0;
        const int key = static_cast<int>(random() % 4000);
        const std::size_t at = place(key);
        if (random() % 4 != 0 && growing) {
            const bool inserted = flat.try_emplace(key, step).second;
            EXPECT_EQ(inserted, at == reference.size());
            if (inserted)
                reference.emplace_back(key, step);
        } else if (random() % 4 != 0 || !growing) {
            EXPECT_EQ(flat.erase(key), at == reference.size() ? 0u : 1u);
            if (at != reference.size()) {
                reference[at] = reference.back();
                reference.pop_back();
            }
        } else {
            flat.insert_or_assign(key, -step);
            if (at == reference.size())
                reference.emplace_back(key, -step);
            else
                reference[at].second = -step;
        }
        if (step % 1499 == 0) {
            agree(flat, reference);
            if (copy)
                agree(*copy, copied);
            copy = flat;
            copied = reference;
        }
    }
    agree(flat, reference);
    EXPECT_FALSE(flat.contains(4000));
}

TEST(ChunkedEntries, AnswersAsAVectorAcrossChunkBoundaries) {
    // Chunks of eight entries, so that the sizes cross many boundaries both ways; copies and
    // assignments taken on the way must stay as they were (their chunk addresses are their own).
    using Chunked = detail::ChunkedEntries<std::string, 3>;
    Chunked entries;
    std::vector<std::string> reference;
    std::vector<std::pair<Chunked, std::vector<std::string>>> kept;
    auto agree = [](const Chunked& chunked, const std::vector<std::string>& expected) {
        ASSERT_EQ(chunked.size(), expected.size());
        ASSERT_TRUE(std::equal(chunked.begin(), chunked.end(), expected.begin(), expected.end()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(chunked[i], expected[i]) << i;
        ASSERT_EQ(static_cast<std::size_t>(chunked.end() - chunked.begin()), expected.size());
    };
    std::mt19937 random(3);
    for (int step = 0; step < 4000; ++step) {
        const bool growing = (step / 500) % 2 == 0;
        if (random() % 3 != 0 ? growing : reference.empty()) {
            // Long enough texts to live outside the string object.
            std::string text = "entry number " + std::to_string(step) + " of the randomized run";
            entries.push_back(text);
            reference.push_back(std::move(text));
        } else if (!reference.empty()) {
            entries.pop_back();
            reference.pop_back();
        }
        if (!reference.empty() && random() % 5 == 0) {
            const std::size_t at = random() % reference.size();
            entries[at] += "!";
            reference[at] += "!";
        }
        if (step % 97 == 0) {
            agree(entries, reference);
            if (kept.size() == 3) {
                kept[step % 3].first = entries; // assigned over an older copy
                kept[step % 3].second = reference;
            } else {
                kept.emplace_back(entries, reference);
            }
        }
    }
    agree(entries, reference);
    for (const auto& [chunked, expected] : kept)
        agree(chunked, expected);
    Chunked moved = std::move(entries);
    agree(moved, reference);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    moved.reserve(5);
    moved.push_back("after clear");
    EXPECT_EQ(moved[0], "after clear");
}

TEST(ChunkedEntries, AppendsAfterAReserveOfAnySizeAnswerAsAVector) {
    // A reserve leaves the first chunk with room other than a power of two; appends then fill it,
    // let it grow past the room and go on into whole chunks, each entry staying where it was put.
    using Chunked = detail::ChunkedEntries<std::string, 3>;
    for (const std::size_t reserved : {0, 1, 3, 5, 7, 8, 9, 20}) {
        Chunked entries;
        std::vector<std::string> reference;
        entries.reserve(reserved);
        for (int i = 0; i < 40; ++i) {
            reference.push_back("entry " + std::to_string(i) + " of a run long enough to live apart");
            entries.push_back(reference.back());
            ASSERT_EQ(entries.size(), reference.size()) << reserved;
            for (std::size_t k = 0; k < reference.size(); ++k)
                ASSERT_EQ(entries[k], reference[k]) << "reserved " << reserved << ", entry " << k;
        }
        const Chunked copy = entries;
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), reference.begin(), reference.end())) << reserved;
    }
}

TEST(FlatHashMap, EraseEachLeavesWhatErasingKeyAfterKeyLeaves) {
    // Batches of every share of the table (both ways of erasing), with keys absent, listed twice,
    // and crowded probe runs; the entries must stand in the same order, and the same keys count as
    // erased. The batch by the entries' places, found before, leaves the same.
    using Map = FlatHashMap<int, int, CrowdedHash>;
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const int size = static_cast<int>(random() % 600);
        Map batch;
        for (int i = 0; i < size; ++i)
            batch.insert_or_assign(static_cast<int>(random() % 900), i);
        Map oneByOne = batch;
        Map byPlace = batch;
        std::vector<int> keys(random() % (static_cast<std::size_t>(size) + 20));
        std::vector<std::size_t> places;
        for (int& key : keys) {
            key = static_cast<int>(random() % 1000);
            places.push_back(static_cast<std::size_t>(byPlace.find(key) - byPlace.begin()));
        }

        std::vector<std::size_t> erased;
        const std::size_t count =
            batch.eraseEach(keys.size(), [&](std::size_t i) -> const int& { return keys[i]; },
                            [&](std::size_t i) { erased.push_back(i); });
        std::vector<std::size_t> erasedByPlace;
        const std::size_t countByPlace = byPlace.eraseAt(keys.size(), [&](std::size_t i) { return places[i]; },
                                                         [&](std::size_t i) { erasedByPlace.push_back(i); });
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (oneByOne.erase(keys[i]) != 0)
                expected.push_back(i);

        ASSERT_EQ(erased, expected) << "round " << round;
        ASSERT_EQ(erasedByPlace, expected) << "round " << round;
        EXPECT_EQ(count, expected.size());
        EXPECT_EQ(countByPlace, expected.size());
        ASSERT_TRUE(std::equal(batch.begin(), batch.end(), oneByOne.begin(), oneByOne.end())) << "round " << round;
        ASSERT_TRUE(std::equal(byPlace.begin(), byPlace.end(), oneByOne.begin(), oneByOne.end())) << "round " << round;
        for (int key = 0; key < 1000; ++key)
            ASSERT_EQ(batch.find(key) == batch.end(), oneByOne.find(key) == oneByOne.end()) << key;
        batch.insert_or_assign(1000, 1); // the slots still take new entries
        EXPECT_EQ(batch.at(1000), 1);
    }
}

TEST(FlatHashMap, EraseEachMayTakeItsKeysFromTheTableItself) {
    for (const std::size_t share : {std::size_t{1}, std::size_t{100}}) {
        FlatHashSet<NodeId> set;
        for (int i = 0; i < 100; ++i)
            set.insert(NodeId("n" + std::to_string(i)));
        const std::vector<NodeId> all(set.begin(), set.end());
        const std::vector<NodeId> keys(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(share));
        EXPECT_EQ(set.eraseEach(share, [&](std::size_t i) -> const NodeId& { return *(set.begin() + static_cast<std::ptrdiff_t>(i)); }),
                  share);
        for (const NodeId& key : keys)
            EXPECT_FALSE(set.contains(key)) << key.id;
        EXPECT_EQ(set.size(), 100 - share);
    }
}
