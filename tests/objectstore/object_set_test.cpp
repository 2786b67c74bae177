// To-many sets, small and large, answer as plain lists kept in join order, through every way they
// change: links from either side, relationships without inverse, deletions, undo, rollback, saves.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

using namespace objectstore;

namespace {

// Every live object's to-many sets, by (object, relationship name), each a list in join order.
struct Reference {
    // Expected contents of each to-many set, keyed by object and relationship name; every list
    // stays sorted by the insertion index in joined, not by address or entity.
    std::map<std::pair<ManagedObject*, std::string>, std::vector<ManagedObject*>> sets;
    // Objects not yet deleted. Only these are checked, so a deleted object's own lists may go
    // stale.
    std::vector<ManagedObject*> live;
};

} // namespace

TEST(ObjectSet, AnswersAsJoinOrderedListsUnderRandomEdits) {
    fixtures::Loaded store = fixtures::load("", fixtures::kitchenSinkModel(), std::string(InMemoryStoreType));
    ManagedObjectContext& context = store.context();
    // Must be set before the loop, because every edit opens and closes a group on
    // context.undoManager().
    context.setUndoManager(std::make_unique<UndoManager>());
    // Insertion index of every object, shared by items and tags. This is the join order the sets
    // must follow.
    std::map<const ManagedObject*, int> joined;
    std::vector<ManagedObject*> items, tags;
    // i % 3 == 0 makes 8 tags (0, 3, ..., 21) and 16 items.
    for (int i = 0; i < 24; ++i) {
        // Interleaved, so that join order is no order of either entity alone.
        ManagedObject& o = context.insertNewObject(i % 3 == 0 ? "Tag" : "Item");
        joined[&o] = i;
        (i % 3 == 0 ? tags : items).push_back(&o);
    }
    Reference now;
    for (ManagedObject* o : items) {
        now.live.push_back(o);
        now.sets[{o, "tags"}] = {};
        now.sets[{o, "related"}] = {};
    }
    for (ManagedObject* o : tags) {
        now.live.push_back(o);
        now.sets[{o, "items"}] = {};
    }
    // This first save fixes the baseline that rollback in case 2 returns to.
    context.save();
    Reference saved = now;
    std::vector<Reference> steps; // the state before each undo step

    std::mt19937 random(20261213);
    // Draws from the shared generator, so the picks inside expectSame also shift later steps. The
    // fixed seed keeps the run reproducible.
    auto pick = [&](const std::vector<ManagedObject*>& from) { return from[random() % from.size()]; };
    auto isLive = [&](const ManagedObject* o) { return std::ranges::find(now.live, o) != now.live.end(); };
    // Inserts o at its join-order place by binary search on joined, and a duplicate link leaves
    // the list unchanged. Example: a list holding joined 1 and 5 gets joined 4 placed between
    // them.
    auto add = [&](std::vector<ManagedObject*>& list, ManagedObject* o) {
        const auto at = std::ranges::lower_bound(list, joined[o], {}, [&](const ManagedObject* x) { return joined[x]; });
        if (at == list.end() || *at != o) list.insert(at, o);
    };
    auto expectSame = [&](int step) {
        for (ManagedObject* o : now.live)
            for (const auto& rel : o->entity().relationships()) {
                if (!rel.isToMany()) continue;
                const std::vector<ManagedObject*>& expected = now.sets[{o, rel.name}];
                const ObjectSet& set = o->toMany(rel.name);
                ASSERT_EQ(set.objects(), expected) << step << " " << rel.name;
                ASSERT_EQ(set.size(), expected.size()) << step;
                ASSERT_EQ(set.empty(), expected.empty()) << step;
                for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(set[i], expected[i]) << step;
                ASSERT_TRUE(std::equal(set.begin(), set.end(), expected.begin(), expected.end())) << step;
                // Tests contains on random members and on o itself against a linear search of the
                // expected list.
                for (ManagedObject* candidate : {pick(items), pick(tags), o})
                    ASSERT_EQ(set.contains(candidate), std::ranges::find(expected, candidate) != expected.end())
                        << step;
                ASSERT_FALSE(set.contains(nullptr)) << step;
                const ObjectSet copy = set;
                ASSERT_TRUE(copy == set) << step;
                // inJoinOrder must sort a reversed copy back into the set's order, which shows it
                // orders by join and not by input.
                ASSERT_EQ(ObjectSet::inJoinOrder(std::vector<ManagedObject*>(expected.rbegin(), expected.rend())), set)
                    << step;
            }
    };

    for (int step = 0; step < 4000; ++step) {
        ManagedObject* item = pick(items);
        ManagedObject* tag = pick(tags);
        ManagedObject* other = pick(items);
        // 0–1 undo, 2 rollback, 3 save, 4–8 change nothing but still check, 9–12 link a tag, 13–14
        // unlink it, 15–16 add to related, 17 remove from related, 18 delete the tag, 19 delete
        // the item.
        const unsigned what = random() % 20;
        // Deleted objects stay in items and tags, so picks can land on them. Any edit needs all
        // three picked objects live.
        if (what >= 9 && (!isLive(item) || !isLive(tag) || !isLive(other))) continue;
        // An edit that changes nothing records no undo step.
        const auto tagged = std::ranges::find(now.sets[{item, "tags"}], tag) != now.sets[{item, "tags"}].end();
        const auto related = std::ranges::find(now.sets[{item, "related"}], other) != now.sets[{item, "related"}].end();
        // Skips links that already exist and removals of absent links. Deletions always go ahead.
        if (((what >= 9 && what <= 12) && tagged) || ((what == 13 || what == 14) && !tagged) ||
            ((what == 15 || what == 16) && related) || (what == 17 && !related))
            continue;
        const bool edit = what >= 9;
        if (edit) {
            // Snapshot taken before the edit, so an undo can restore exactly this state.
            steps.push_back(now);
            context.undoManager()->beginUndoGrouping();
        }
        switch (what) {
        case 0:
        case 1:
            // Undoes only when the reference has a snapshot to match, and pops one snapshot per
            // undo.
            if (!steps.empty()) {
                context.undo();
                now = std::move(steps.back());
                steps.pop_back();
            }
            break;
        case 2:
            context.rollback();
            now = saved;
            // Rollback and save both discard the reference snapshots, so later undos only reverse
            // edits made after this point.
            steps.clear();
            break;
        case 3:
            context.save();
            saved = now;
            steps.clear();
            break;
        case 9:
        case 10:
        case 11:
        case 12:
            // Linked from the item side, yet the tag's items list must change too. Removal in
            // 13–14 goes from the tag side.
            item->addToMany("tags", *tag);
            add(now.sets[{item, "tags"}], tag);
            add(now.sets[{tag, "items"}], item);
            break;
        case 13:
        case 14:
            tag->removeFromMany("items", *item);
            std::erase(now.sets[{item, "tags"}], tag);
            std::erase(now.sets[{tag, "items"}], item);
            break;
        case 15:
        case 16:
            // Only the item's list changes, because related is expected to have no inverse side.
            item->addToMany("related", *other);
            add(now.sets[{item, "related"}], other);
            break;
        case 17:
            item->removeFromMany("related", *other);
            std::erase(now.sets[{item, "related"}], other);
            break;
        case 18:
        case 19: {
            ManagedObject* gone = what == 18 ? tag : item;
            context.deleteObject(*gone);
            std::erase(now.live, gone);
            // The deleted object is dropped from every other list. Its own lists are kept but
            // never checked again, since it is no longer live.
            for (auto& [key, list] : now.sets)
                if (key.first != gone) std::erase(list, gone);
            break;
        }
        default:
            break;
        }
        if (edit) {
            context.undoManager()->endUndoGrouping();
            // Changes are processed once the group is closed and before expectSame compares the
            // sets.
            context.processPendingChanges();
        }
        expectSame(step);
        // An ASSERT inside the lambda only leaves the lambda, so this check stops the loop at the
        // first fatal failure.
        if (::testing::Test::HasFatalFailure()) return;
    }
}
