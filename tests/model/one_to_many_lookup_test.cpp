#include "model/one_to_many_lookup.hpp"

#include "foundation/identifier.hpp"
#include "support/invariants.hpp"
#include "text/small_text.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

using Lookup = OneToManyLookup<NodeTypeId, NodeId>;

// Both views hold equal entries in the same order.
bool sameInOrder(const Lookup& x, const Lookup& y) {
    const auto& a = x.oneToMany();
    const auto& b = y.oneToMany();
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& p, const auto& q) {
                          return p.first == q.first &&
                                 std::equal(p.second.begin(), p.second.end(), q.second.begin(), q.second.end());
                      }) &&
           std::equal(x.manyToOne().begin(), x.manyToOne().end(), y.manyToOne().begin(), y.manyToOne().end());
}

} // namespace

TEST(OneToManyLookup, AddingWithoutRemovingLeavesTheOldSet) {
    const Lookup empty;
    Lookup lookup = empty.add(NodeId("m"), NodeTypeId("a"));
    EXPECT_EQ(empty, Lookup()); // the receiver is unchanged
    lookup = std::move(lookup).add(NodeId("m"), NodeTypeId("b"));
    ASSERT_NE(lookup.many(NodeTypeId("a")), nullptr);
    EXPECT_TRUE(lookup.many(NodeTypeId("a"))->contains(NodeId("m")));
    EXPECT_TRUE(lookup.many(NodeTypeId("b"))->contains(NodeId("m")));
    EXPECT_EQ(*lookup.one(NodeId("m")), NodeTypeId("b"));

    // Removing from a drops the back entry although it named b; b's set keeps m.
    lookup = std::move(lookup).remove(NodeId("m"), NodeTypeId("a"));
    EXPECT_EQ(lookup.many(NodeTypeId("a")), nullptr);
    EXPECT_EQ(lookup.one(NodeId("m")), nullptr);
    EXPECT_TRUE(lookup.many(NodeTypeId("b"))->contains(NodeId("m")));

    // Adding to the owner it already has changes nothing.
    const Lookup once = Lookup().add(NodeId("m"), NodeTypeId("a"));
    EXPECT_EQ(once.add(NodeId("m"), NodeTypeId("a")), once);
}

TEST(OneToManyLookup, InsertingAnUnownedMemberIsAnAddAndRefusesAnOwnedOne) {
    const Lookup start = Lookup().add(NodeId("x"), NodeTypeId("a")).add(NodeId("y"), NodeTypeId("b"));
    struct Case {
        const char* member;
        const char* owner;
        bool inserted;
    };
    for (const Case& c : {Case{"z", "a", true}, Case{"z", "c", true}, Case{"x", "a", false}, Case{"x", "b", false},
                          Case{"y", "c", false}}) {
        Lookup lookup = start;
        NodeId member(c.member);
        const NodeTypeId owner(c.owner);
        EXPECT_EQ(lookup.insertUnowned(std::move(member), owner), c.inserted)
            << c.member << " " << c.owner;
        EXPECT_EQ(lookup, c.inserted ? start.add(NodeId(c.member), owner) : start) << c.member << " " << c.owner;
        if (!c.inserted) {
            EXPECT_EQ(member, NodeId(c.member)) << "a refused member is not moved from";
        }
    }
}

TEST(OneToManyLookup, MixedEditsMatchAPlainReference) {
    // Runs of one owner and switches between owners, with owners emptied and dropped in between,
    // against maps of sets that follow the documented rules.
    std::map<std::string, std::set<std::string>> owners;
    std::map<std::string, std::string> backs;
    auto dropMember = [&](const std::string& one, const std::string& many) {
        if (auto it = owners.find(one); it != owners.end() && it->second.erase(many) && it->second.empty())
            owners.erase(it);
    };
    std::mt19937 random(17);
    Lookup lookup;
    std::string owner = "T0";
    for (int step = 0; step < 4000; ++step) {
        if (random() % 6 == 0)
            owner = "T" + std::to_string(random() % 6);
        const std::string member = "n" + std::to_string(random() % 60);
        const NodeId many(member);
        const NodeTypeId one(owner);
        switch (random() % 6) {
        case 0:
        case 1:
            lookup.insert(many, one);
            owners[owner].insert(member);
            backs[member] = owner;
            break;
        case 2: {
            const bool unowned = !backs.contains(member);
            EXPECT_EQ(lookup.insertUnowned(NodeId(member), one), unowned) << step;
            if (unowned) {
                owners[owner].insert(member);
                backs[member] = owner;
            }
            break;
        }
        case 3:
            lookup = std::move(lookup).remove(many, one);
            dropMember(owner, member);
            backs.erase(member);
            break;
        case 4:
            if (random() % 4 == 0) {
                lookup = std::move(lookup).remove(one);
                if (auto it = owners.find(owner); it != owners.end()) {
                    for (const auto& gone : it->second)
                        backs.erase(gone);
                    owners.erase(it);
                }
            }
            break;
        default:
            lookup = std::move(lookup).reassign(many, one);
            if (auto back = backs.find(member); back != backs.end() && back->second != owner)
                dropMember(back->second, member);
            owners[owner].insert(member);
            backs[member] = owner;
            break;
        }
        ASSERT_TRUE(invariantsHold(lookup)) << step;
        ASSERT_EQ(lookup.oneToMany().size(), owners.size()) << step;
        for (const auto& [one, members] : owners) {
            const auto* held = lookup.many(NodeTypeId(one));
            ASSERT_NE(held, nullptr) << step << " " << one;
            std::set<std::string> got;
            for (const NodeId& m : *held)
                got.insert(m.id);
            ASSERT_EQ(got, members) << step << " " << one;
        }
        ASSERT_EQ(lookup.manyToOne().size(), backs.size()) << step;
        for (const auto& [many, one] : backs) {
            const NodeTypeId* held = lookup.one(NodeId(many));
            ASSERT_NE(held, nullptr) << step << " " << many;
            ASSERT_EQ(held->id, one) << step << " " << many;
        }
        // Looking at any back entry first, or past the last, gives the plain answer.
        const NodeId probe("n" + std::to_string(random() % 70));
        const std::size_t place = random() % 70;
        ASSERT_EQ(lookup.one(IdKey(probe), place), lookup.one(probe)) << step << " " << probe.id << " at " << place;
        std::size_t at = 0;
        for (const auto& [member, owner] : lookup.manyToOne())
            ASSERT_EQ(lookup.one(IdKey(member), at++), &owner) << step << " " << member.id;
    }
}

TEST(OneToManyLookup, AMemberInOtherBytesIsFound) {
    // The member is held in other bytes (composed and decomposed e-acute): the answer is the
    // owner's own text.
    Lookup lookup;
    const NodeId composed("caf\u00e9");
    const NodeId decomposed("cafe\u0301");
    lookup.insert(composed, NodeTypeId("T"));
    const NodeTypeId* found = lookup.one(decomposed);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, "T");
    EXPECT_EQ(lookup.one(NodeId("other")), nullptr);
}

TEST(OneToManyLookup, RemovingOwnersAndLastMembers) {
    Lookup lookup = Lookup()
                        .add(NodeId("x"), NodeTypeId("a"))
                        .add(NodeId("y"), NodeTypeId("a"))
                        .add(NodeId("z"), NodeTypeId("a"));
    lookup = std::move(lookup).add(NodeId("w"), NodeTypeId("b"));
    const Lookup withoutA = lookup.remove(NodeTypeId("a"));
    EXPECT_EQ(withoutA.many(NodeTypeId("a")), nullptr);
    for (const char* m : {"x", "y", "z"})
        EXPECT_EQ(withoutA.one(NodeId(m)), nullptr) << m;
    EXPECT_EQ(withoutA.manyToOne().size(), 1u);
    EXPECT_EQ(withoutA.remove(NodeTypeId("nothing")), withoutA);

    // The last member out takes the owner's entry with it: absent, not an empty set.
    const Lookup last = Lookup().add(NodeId("w"), NodeTypeId("b")).remove(NodeId("w"), NodeTypeId("b"));
    EXPECT_EQ(last.many(NodeTypeId("b")), nullptr);
    EXPECT_TRUE(last.oneToMany().empty());
    EXPECT_EQ(last, Lookup());
    // A member not in the set, or an owner without one, is no failure.
    EXPECT_EQ(lookup.remove(NodeId("q"), NodeTypeId("zz")), lookup);
}

TEST(OneToManyLookup, EqualityAndHashIgnoreInsertionOrder) {
    const Lookup first = Lookup()
                             .add(NodeId("1"), NodeTypeId("a"))
                             .add(NodeId("2"), NodeTypeId("a"))
                             .add(NodeId("3"), NodeTypeId("b"));
    const Lookup second = Lookup()
                              .add(NodeId("3"), NodeTypeId("b"))
                              .add(NodeId("2"), NodeTypeId("a"))
                              .add(NodeId("1"), NodeTypeId("a"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<Lookup>{}(first), std::hash<Lookup>{}(second));
    EXPECT_NE(first, second.remove(NodeId("1"), NodeTypeId("a")));

    // Built from maps as given.
    const Lookup given(
        Lookup::OneToManyMap{{NodeTypeId("a"), {NodeId("1"), NodeId("2")}}, {NodeTypeId("b"), {NodeId("3")}}},
        Lookup::ManyToOneMap{
            {NodeId("1"), NodeTypeId("a")}, {NodeId("2"), NodeTypeId("a")}, {NodeId("3"), NodeTypeId("b")}});
    EXPECT_EQ(given, first);
}

TEST(OneToManyLookup, RemoveEachLeavesWhatRemovingPairAfterPairLeaves) {
    // Batches small and large against the lookup, with members named twice, members and owners it
    // lacks, a wrong owner named, and owners emptied in either order; both maps must iterate alike.
    std::mt19937 random(3);
    auto type = [&] { return NodeTypeId("T" + std::to_string(random() % 5)); };
    auto node = [&] { return NodeId("n" + std::to_string(random() % 400)); };
    for (int round = 0; round < 300; ++round) {
        Lookup batch;
        const auto size = random() % 300;
        for (std::size_t i = 0; i < size; ++i) {
            batch = std::move(batch).add(node(), type());
            ASSERT_TRUE(invariantsHold(batch)) << "round " << round << ", add " << i;
        }
        Lookup oneByOne = batch;
        std::vector<NodeId> members(random() % (size + 10));
        std::vector<NodeTypeId> owners;
        for (NodeId& member : members) {
            member = node();
            const NodeTypeId* owner = batch.one(member);
            owners.push_back(owner && random() % 8 != 0 ? *owner : type());
        }
        batch = std::move(batch).removeEach(
            members.size(), [&](std::size_t k) -> const NodeId& { return members[k]; },
            [&](std::size_t k) -> const NodeTypeId& { return owners[k]; });
        ASSERT_TRUE(invariantsHold(batch)) << "round " << round;
        for (std::size_t k = 0; k < members.size(); ++k) {
            oneByOne = std::move(oneByOne).remove(members[k], owners[k]);
            ASSERT_TRUE(invariantsHold(oneByOne)) << "round " << round << ", removal " << k;
        }

        ASSERT_TRUE(sameInOrder(batch, oneByOne)) << "round " << round;
    }
}

TEST(OneToManyLookup, ReassignEachLeavesWhatReassigningInTurnLeaves) {
    // Batches where members move between disjoint owners (emptying some, making others), keep
    // their owner, or break the one-pass conditions: a member named twice or not held, an owner
    // that both loses and gains. Both maps must iterate alike.
    std::mt19937 random(9);
    for (int round = 0; round < 400; ++round) {
        Lookup batch;
        const auto size = random() % 200;
        for (std::size_t i = 0; i < size; ++i) {
            batch = std::move(batch).add(NodeId("n" + std::to_string(random() % 300)), NodeTypeId("T" + std::to_string(random() % 3)));
            ASSERT_TRUE(invariantsHold(batch)) << "round " << round << ", add " << i;
        }
        Lookup inTurn = batch;
        // All to new owners, all kept, or mixed (mostly member after member).
        const int mode = round % 3;
        std::vector<NodeId> members;
        std::vector<NodeTypeId> owners;
        for (const auto& [member, owner] : batch.manyToOne()) {
            if (random() % 3 == 0)
                continue;
            members.push_back(member);
            const bool keep = mode == 1 || (mode == 2 && random() % 3 == 0);
            owners.push_back(keep ? owner : NodeTypeId((mode == 2 ? "T" : "U") + std::to_string(random() % 3)));
        }
        if (random() % 5 == 0)
            members.push_back(NodeId(random() % 2 == 0 ? "absent" : (members.empty() ? "n0" : members.front().id.str()))),
                owners.push_back(NodeTypeId("U0"));
        batch = std::move(batch).reassignEach(
            members.size(), [&](std::size_t k) -> const NodeId& { return members[k]; },
            [&](std::size_t k) -> const NodeTypeId& { return owners[k]; });
        ASSERT_TRUE(invariantsHold(batch)) << "round " << round;
        for (std::size_t k = 0; k < members.size(); ++k) {
            inTurn = std::move(inTurn).reassign(members[k], owners[k]);
            ASSERT_TRUE(invariantsHold(inTurn)) << "round " << round << ", reassignment " << k;
        }

        ASSERT_TRUE(sameInOrder(batch, inTurn)) << "round " << round;
    }
}

namespace {

// The lookup's rules on plain vectors: entries in the order they came, an erased entry's place
// taken by the last one, keys compared as ids (canonically); a set is a map to nothing.
template <typename K, typename V> struct OrderedMap {
    std::vector<std::pair<K, V>> entries;

    V* find(const K& key) {
        for (auto& entry : entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    V& tryEmplace(const K& key) {
        if (V* held = find(key))
            return *held;
        return entries.emplace_back(key, V{}).second;
    }
    bool erase(const K& key) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first == key) {
                if (i + 1 != entries.size())
                    entries[i] = std::move(entries.back());
                entries.pop_back();
                return true;
            }
        }
        return false;
    }
};

struct ReferenceLookup {
    OrderedMap<NodeTypeId, OrderedMap<NodeId, bool>> owners;
    OrderedMap<NodeId, NodeTypeId> backs;

    void joinSet(const NodeTypeId& one, const NodeId& many) { owners.tryEmplace(one).tryEmplace(many); }
    void leaveSet(const NodeTypeId& one, const NodeId& many) {
        if (auto* set = owners.find(one); set && set->erase(many) && set->entries.empty())
            owners.erase(one);
    }
    void insert(const NodeId& many, const NodeTypeId& one) {
        joinSet(one, many);
        backs.tryEmplace(many) = one;
    }
    bool insertUnowned(const NodeId& many, const NodeTypeId& one) {
        if (backs.find(many))
            return false;
        backs.tryEmplace(many) = one;
        joinSet(one, many);
        return true;
    }
    void remove(const NodeId& many, const NodeTypeId& one) {
        leaveSet(one, many);
        backs.erase(many);
    }
    void remove(const NodeTypeId& one) {
        if (auto* set = owners.find(one)) {
            for (const auto& member : set->entries)
                backs.erase(member.first);
            owners.erase(one);
        }
    }
    void reassign(const NodeId& many, const NodeTypeId& one) {
        NodeTypeId* back = backs.find(many);
        if (!back)
            return insert(many, one);
        if (*back == one) // the back entry keeps its bytes
            return joinSet(one, many);
        leaveSet(NodeTypeId(*back), many);
        joinSet(one, many);
        *back = one;
    }
};

// Both views, in order and byte for byte, and the readers, against the reference.
void expectSame(const Lookup& lookup, const ReferenceLookup& reference, int step) {
    const auto owners = lookup.oneToMany();
    ASSERT_EQ(owners.size(), reference.owners.entries.size()) << step;
    auto owner = owners.begin();
    for (const auto& [one, members] : reference.owners.entries) {
        const auto [heldOne, heldMembers] = *owner++;
        ASSERT_EQ(heldOne.id, one.id) << step;
        ASSERT_EQ(heldMembers.size(), members.entries.size()) << step << " " << one.id;
        auto member = heldMembers.begin();
        for (const auto& entry : members.entries) {
            ASSERT_EQ((member++)->id, entry.first.id) << step << " " << one.id;
            ASSERT_TRUE(heldMembers.contains(entry.first)) << step << " " << one.id << " " << entry.first.id;
        }
        ASSERT_EQ(lookup.many(one), &heldMembers) << step;
    }
    const auto backs = lookup.manyToOne();
    ASSERT_EQ(backs.size(), reference.backs.entries.size()) << step;
    auto back = backs.begin();
    for (const auto& [many, one] : reference.backs.entries) {
        const auto [heldMany, heldOne] = *back++;
        ASSERT_EQ(heldMany.id, many.id) << step;
        ASSERT_EQ(heldOne.id, one.id) << step << " " << many.id;
        const NodeTypeId* named = lookup.one(many);
        ASSERT_NE(named, nullptr) << step << " " << many.id;
        ASSERT_EQ(named->id, one.id) << step << " " << many.id;
    }
}

} // namespace

TEST(OneToManyLookup, RandomEditsAndBatchesMatchAnOrderedReferenceByteForByte) {
    // Members left in earlier owners' sets, owners emptied and made again, batches of removals
    // and reassignments, copies edited apart; ids come in two canonically equal byte forms, and
    // each view must give back the bytes the reference keeps, in its order.
    std::mt19937 random(29);
    auto spelled = [&](const char* prefix, unsigned number) {
        return prefix + std::to_string(number) + (random() % 4 == 0 ? "e\xCC\x81" : "\xC3\xA9");
    };
    auto member = [&] { return NodeId(spelled("n", random() % 40)); };
    auto owner = [&] { return NodeTypeId(spelled("T", random() % 5)); };
    Lookup lookup;
    ReferenceLookup reference;
    for (int step = 0; step < 6000; ++step) {
        const NodeId many = member();
        const NodeTypeId one = owner();
        // The member's own owner, or any owner.
        const NodeTypeId* named = lookup.one(many);
        const NodeTypeId ownerOrAny = named && random() % 2 == 0 ? *named : one;
        switch (random() % 10) {
        case 0:
        case 1:
            lookup.insert(many, one);
            reference.insert(many, one);
            break;
        case 2:
            lookup = std::move(lookup).add(many, one);
            reference.insert(many, one);
            break;
        case 3:
            ASSERT_EQ(lookup.insertUnowned(NodeId(many), one), reference.insertUnowned(many, one)) << step;
            break;
        case 4:
            lookup = std::move(lookup).remove(many, ownerOrAny);
            reference.remove(many, ownerOrAny);
            break;
        case 5:
            if (random() % 4 == 0) {
                lookup = std::move(lookup).remove(one);
                reference.remove(one);
            }
            break;
        case 6:
            lookup = std::move(lookup).reassign(many, one);
            reference.reassign(many, one);
            break;
        case 7: {
            // A batch of removals.
            std::vector<NodeId> members;
            std::vector<NodeTypeId> owners;
            const std::size_t count = random() % 30;
            for (std::size_t k = 0; k < count; ++k) {
                members.push_back(member());
                const NodeTypeId* held = lookup.one(members.back());
                owners.push_back(held && random() % 4 != 0 ? *held : owner());
            }
            lookup = std::move(lookup).removeEach(count, [&](std::size_t k) -> const NodeId& { return members[k]; },
                                                  [&](std::size_t k) -> const NodeTypeId& { return owners[k]; });
            for (std::size_t k = 0; k < count; ++k)
                reference.remove(members[k], owners[k]);
            break;
        }
        case 8: {
            std::vector<NodeId> members;
            std::vector<NodeTypeId> owners;
            for (std::size_t k = random() % 20; k > 0; --k) {
                members.push_back(member());
                owners.push_back(owner());
            }
            lookup = std::move(lookup).reassignEach(
                members.size(), [&](std::size_t k) -> const NodeId& { return members[k]; },
                [&](std::size_t k) -> const NodeTypeId& { return owners[k]; });
            for (std::size_t k = 0; k < members.size(); ++k)
                reference.reassign(members[k], owners[k]);
            break;
        }
        default: {
            // A copy goes on in place of the lookup; the lookup it was copied from stays as it was.
            const Lookup copy = lookup;
            ASSERT_EQ(copy, lookup) << step;
            ASSERT_EQ(std::hash<Lookup>{}(copy), std::hash<Lookup>{}(lookup)) << step;
            const ReferenceLookup before = reference;
            Lookup edited = copy.add(many, one);
            reference.insert(many, one);
            ASSERT_TRUE(invariantsHold(edited)) << step;
            expectSame(edited, reference, step);
            expectSame(copy, before, step);
            // Built again from plain maps of its views, in their orders.
            Lookup::OneToManyMap plainOwners;
            for (const auto& [heldOne, heldMembers] : copy.oneToMany())
                plainOwners.emplace_back(heldOne, std::vector<NodeId>(heldMembers.begin(), heldMembers.end()));
            Lookup::ManyToOneMap plainBacks;
            for (const auto& [heldMany, heldOne] : copy.manyToOne())
                plainBacks.emplace_back(heldMany, heldOne);
            const Lookup rebuilt(plainOwners, plainBacks);
            ASSERT_TRUE(invariantsHold(rebuilt)) << step;
            expectSame(rebuilt, before, step);
            lookup = std::move(edited).remove(many, one);
            reference.remove(many, one);
            break;
        }
        }
        ASSERT_TRUE(invariantsHold(lookup)) << step;
        expectSame(lookup, reference, step);
    }
    // The two byte forms are one id to equality and hashing.
    const Lookup composed = Lookup().add(NodeId("n\xC3\xA9"), NodeTypeId("T\xC3\xA9"));
    const Lookup decomposed = Lookup().add(NodeId("ne\xCC\x81"), NodeTypeId("Te\xCC\x81"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<Lookup>{}(composed), std::hash<Lookup>{}(decomposed));
}

namespace {

// Both views, in order and byte for byte.
template <typename L> std::string describe(const L& lookup) {
    std::string out;
    for (const auto& [one, members] : lookup.oneToMany()) {
        out += std::string(one.id) + ":";
        for (const auto& member : members)
            out += " " + std::string(member.id);
        out += "\n";
    }
    for (const auto& [many, one] : lookup.manyToOne())
        out += std::string(many.id) + " -> " + std::string(one.id) + "\n";
    return out;
}

// Canonically equal ids in two byte forms: "\u00e9" composed and "e\u0301" decomposed.
constexpr const char* composed = "\xC3\xA9";
constexpr const char* decomposed = "e\xCC\x81";

// Members left in earlier owners' sets, a set entry and its back entry in other bytes, and a
// back entry naming its owner in other bytes.
template <typename L, typename M, typename O> L oddities() {
    return L()
        .add(M("a"), O("T"))
        .add(M("b"), O("T"))
        .add(M("c"), O("U"))
        .add(M("a"), O("U")) // T keeps a
        .add(M(decomposed), O("V"))
        .remove(M(decomposed), O("X")) // V keeps the decomposed form with no back entry
        .add(M(composed), O("V"))      // a back entry in the other form
        .add(M("d"), O(composed))
        .add(M("f"), O(decomposed)); // names the owner in the other form
}

} // namespace

// An insert or reassign in two steps: prepared and dropped, it leaves the lookup as it was;
// committed, it gives what the one-step edit gives.
TEST(OneToManyLookup, APreparedJoinChangesNothingUntilCommitted) {
    // Into an owner it has, a new owner, and an owner whose set holds the member already.
    const Lookup start = oddities<Lookup, NodeId, NodeTypeId>().remove(NodeId("c"), NodeTypeId("X"));
    struct Case {
        const char* name;
        const char* member;
        std::string owner;
        bool reassign;
    };
    const std::vector<Case> cases = {
        {"insert, owner held", "n", "T", false},
        {"insert, new owner", "n", "W", false},
        {"insert, owner in other bytes", "n", decomposed, false},
        {"insert, member held by the set", "c", "U", false},
        {"insert, member named by another owner", "a", "W", false},
        {"insert, owner named again", "a", "U", false},
        {"insert, owner named in other bytes", "f", composed, false},
        {"reassign, member without a back entry", "c", "W", true},
        {"reassign, member named by another owner", "a", "W", true},
        {"reassign, to its owner", "a", "U", true},
    };
    for (const Case& c : cases) {
        const NodeId member(c.member);
        const NodeTypeId owner(c.owner);
        const Lookup expected =
            c.reassign ? start.reassign(member, owner) : [&] { Lookup l = start; l.insert(member, owner); return l; }();
        Lookup lookup = start;
        const Key<NodeId> memberKey(member);
        const Key<NodeTypeId> ownerKey(owner);
        (void)(c.reassign ? lookup.prepareReassign(memberKey, ownerKey) : lookup.prepareInsert(memberKey, ownerKey));
        EXPECT_TRUE(invariantsHold(lookup)) << c.name;
        EXPECT_EQ(describe(lookup), describe(start)) << c.name;
        lookup.commit(c.reassign ? lookup.prepareReassign(memberKey, ownerKey) : lookup.prepareInsert(memberKey, ownerKey));
        EXPECT_TRUE(invariantsHold(lookup)) << c.name;
        EXPECT_EQ(describe(lookup), describe(expected)) << c.name;
        EXPECT_EQ(lookup, expected) << c.name;
    }
}

// A lookup takes one prepared change at a time: the first commit of two outstanding ones drops the
// emptied owner A and moves owner B into its place, where the second one's prepared join still
// names A. Committing that stale join would give a -> B and b -> B with every rule kept, so it
// stops the program instead.
TEST(OneToManyLookupDeathTest, RefusesASecondPreparedChangeAfterTheFirstCommit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const NodeId a("a");
    const NodeId b("b");
    const NodeTypeId typeA("A");
    const NodeTypeId typeB("B");
    Lookup lookup = Lookup().add(a, typeA).add(b, typeB);
    Lookup::PreparedJoin first = lookup.prepareReassign(Key<NodeId>(a), Key<NodeTypeId>(typeB));
    Lookup::PreparedJoin second = lookup.prepareReassign(Key<NodeId>(b), Key<NodeTypeId>(typeA));
    lookup.commit(std::move(first));
    EXPECT_DEATH(lookup.commit(std::move(second)), "OneToManyLookup: a prepared change was committed after another change");
    // Prepared again, the swap comes out right.
    lookup.commit(lookup.prepareReassign(Key<NodeId>(b), Key<NodeTypeId>(typeA)));
    EXPECT_EQ(*lookup.one(a), typeB);
    EXPECT_EQ(*lookup.one(b), typeA);
    EXPECT_TRUE(invariantsHold(lookup));
}

namespace {

// Copies of a Flaky id fail with std::bad_alloc once `copiesLeft` more have been made (negative:
// never), standing in for an allocation failure wherever the lookup copies an id.
int copiesLeft = -1;

template <int Kind> struct Flaky {
    text::SmallText id;

    Flaky() = default;
    explicit Flaky(const char* text) : id(std::string_view(text)) {}
    Flaky(const Flaky& other) : id(other.id) { count(); }
    Flaky(Flaky&&) noexcept = default;
    Flaky& operator=(const Flaky& other) {
        count();
        id = other.id;
        return *this;
    }
    Flaky& operator=(Flaky&&) noexcept = default;
    friend bool operator==(const Flaky& a, const Flaky& b) { return text::equal(a.id, b.id); }

    static void count() {
        if (copiesLeft == 0)
            throw std::bad_alloc();
        if (copiesLeft > 0)
            --copiesLeft;
    }
};

} // namespace

template <int Kind> struct std::hash<Flaky<Kind>> {
    std::size_t operator()(const Flaky<Kind>& f) const noexcept { return text::hash(f.id); }
};

TEST(OneToManyLookup, AFailedCopyOfAnIdLeavesTheLookupAsItWas) {
    // Every edit in place fails at each copy of an id in turn, then succeeds; each failure must
    // leave both views as they were, byte for byte.
    using M = Flaky<0>;
    using O = Flaky<1>;
    using FlakyLookup = OneToManyLookup<O, M>;
    const FlakyLookup start = oddities<FlakyLookup, M, O>();
    auto manyAt = [](const std::vector<M>& members) {
        return [&members](std::size_t k) -> const M& { return members[k]; };
    };
    auto oneAt = [](const std::vector<O>& owners) { return [&owners](std::size_t k) -> const O& { return owners[k]; }; };
    const std::vector<M> members{M("a"), M("b"), M(decomposed), M("c"), M("b")};
    const std::vector<O> owners{O("T"), O("U"), O("V"), O("Y"), O("T")};
    struct Case {
        const char* name;
        std::function<void(FlakyLookup&)> edit;
    };
    const std::vector<Case> cases = {
        {"insert new", [](FlakyLookup& l) { l.insert(M("n"), O("W")); }},
        {"insert held member elsewhere", [](FlakyLookup& l) { l.insert(M("b"), O("W")); }},
        {"insert into a set holding it", [](FlakyLookup& l) { l.insert(M("a"), O("T")); }},
        {"insert renaming the owner", [](FlakyLookup& l) { l.insert(M("d"), O(decomposed)); }},
        {"remove", [](FlakyLookup& l) { l = std::move(l).remove(M("b"), O("T")); }},
        {"remove by another owner", [](FlakyLookup& l) { l = std::move(l).remove(M("c"), O("T")); }},
        {"remove a member held in other bytes", [](FlakyLookup& l) { l = std::move(l).remove(M(decomposed), O("V")); }},
        {"removeEach", [&](FlakyLookup& l) { l = std::move(l).removeEach(members.size(), manyAt(members), oneAt(owners)); }},
        {"reassign", [](FlakyLookup& l) { l = std::move(l).reassign(M("b"), O("U")); }},
        {"reassign to a new owner", [](FlakyLookup& l) { l = std::move(l).reassign(M(composed), O("W")); }},
        {"reassignEach", [&](FlakyLookup& l) { l = std::move(l).reassignEach(members.size(), manyAt(members), oneAt(owners)); }},
        {"remove owner", [](FlakyLookup& l) { l = std::move(l).remove(O("T")); }},
        {"remove owner holding other bytes", [](FlakyLookup& l) { l = std::move(l).remove(O("V")); }},
    };
    for (const Case& c : cases) {
        const std::string before = describe(start);
        FlakyLookup edited = start;
        c.edit(edited);
        for (int allowed = 0;; ++allowed) {
            ASSERT_LT(allowed, 100) << c.name;
            FlakyLookup lookup = start;
            copiesLeft = allowed;
            try {
                c.edit(lookup);
                copiesLeft = -1;
                break;
            } catch (const std::bad_alloc&) {
                copiesLeft = -1;
            }
            ASSERT_TRUE(invariantsHold(lookup)) << c.name << " failing after " << allowed << " copies";
            ASSERT_EQ(describe(lookup), before) << c.name << " failing after " << allowed << " copies";
            // What the lookup holds inside agrees too: the edit tried again gives what it gives.
            c.edit(lookup);
            ASSERT_TRUE(invariantsHold(lookup)) << c.name << " failing after " << allowed << " copies";
            ASSERT_EQ(describe(lookup), describe(edited)) << c.name << " failing after " << allowed << " copies";
        }
    }
}
