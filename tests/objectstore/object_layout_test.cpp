// Objects keep their values, links and store identity apart from each other and from the fields of
// their classes, through every way they change: values of every type, links from either side,
// deletions with cascades, insertions, undo, rollback and saves. A plain reference follows the
// same edits; classes with fields before and after the object part check that nothing overlaps.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace objectstore;

namespace {

// Fields in front of the object part, so that it does not start its block.
struct InFront {
    // With a virtual destructor, InFront is polymorphic and brings its own words. expectSame
    // checks that those words stay at 11 to 15 after every step.
    virtual ~InFront() = default;
    std::array<std::uint64_t, 5> words{11, 12, 13, 14, 15};
};
class LayoutItem : public InFront, public ManagedObject {
public:
    // These fields follow the ManagedObject part; they are checked to stay 21, 22, 23.
    std::array<std::uint64_t, 3> own{21, 22, 23};
};
// A size that is no multiple of a pointer's.
class LayoutOwner : public ManagedObject {
public:
    // A single char field after the ManagedObject part.
    char own = 'o';
};

// The kitchen-sink model with its Items and Owners made of the classes above.
std::shared_ptr<const ManagedObjectModel> layoutModel() {
    // Registers the classes under the names the model's entities give below.
    registerManagedObjectClass<LayoutItem>("LayoutItem");
    registerManagedObjectClass<LayoutOwner>("LayoutOwner");
    std::vector<EntityDescription> entities;
    const auto kitchenSink = fixtures::kitchenSinkModel();
    for (const EntityDescription& e : kitchenSink->entities()) {
        // Item and Owner get the classes of this file; every other entity gets an empty class
        // name.
        const std::string className = e.name() == "Item" ? "LayoutItem" : e.name() == "Owner" ? "LayoutOwner" : "";
        entities.emplace_back(e.name(), e.attributes(), e.relationships(), className);
    }
    // Each entity keeps the kitchen-sink attributes and relationships; only its class name
    // changes.
    return ManagedObjectModel::make(std::move(entities), {"Layout 1"});
}

// Live objects' state, keyed by object and property name; sets are lists in join order.
struct State {
    std::map<ManagedObject*, std::vector<AttributeValue>> values;
    // Each live object's to-one targets per relationship name, with nullptr for no link.
    std::map<std::pair<ManagedObject*, std::string>, ManagedObject*> toOne;
    // Each to-many list is kept sorted by joinOrder, the order the checks expect from
    // toMany().objects().
    std::map<std::pair<ManagedObject*, std::string>, std::vector<ManagedObject*>> toMany;
    // Defaulted equality lets the test tell that an edit changed nothing, so no undo step is
    // expected.
    friend bool operator==(const State&, const State&) = default;

    // Every insertion must be joined, so that pick, remove and the checks see the new object with
    // default values and empty links.
    void join(ManagedObject& o) {
        std::vector<AttributeValue>& v = values[&o];
        for (const auto& a : o.entity().attributes()) v.push_back(a.defaultValue);
        for (const auto& rel : o.entity().relationships()) {
            if (rel.isToMany())
                toMany[{&o, rel.name}] = {};
            else
                toOne[{&o, rel.name}] = nullptr;
        }
    }
    // operator[] creates a missing entry; for live objects join has already made every key.
    bool has(ManagedObject* o, const RelationshipDescription& rel, ManagedObject* t) {
        if (!rel.isToMany()) return toOne[{o, rel.name}] == t;
        return std::ranges::find(toMany[{o, rel.name}], t) != toMany[{o, rel.name}].end();
    }
    // Callers link both sides. When a to-one target is replaced, o is first unlinked from the old
    // target's inverse. For example, moving an item from owner A to owner B drops the item from
    // A's items before the caller adds it to B's.
    void link(ManagedObject* o, const RelationshipDescription& rel, ManagedObject* t) {
        if (rel.isToMany()) {
            auto& list = toMany[{o, rel.name}];
            // lower_bound on joinOrder finds where t goes; t is inserted only if it is not already
            // there.
            const auto at = std::ranges::lower_bound(list, t->joinOrder(), {}, &ManagedObject::joinOrder);
            if (at == list.end() || *at != t) list.insert(at, t);
            return;
        }
        ManagedObject* previous = toOne[{o, rel.name}];
        if (previous == t) return;
        if (previous && rel.inverseRelationship) unlink(previous, *rel.inverseRelationship, o);
        toOne[{o, rel.name}] = t;
    }
    // A to-one link is cleared only if it still points at t, so a link already moved elsewhere is
    // kept.
    void unlink(ManagedObject* o, const RelationshipDescription& rel, ManagedObject* t) {
        if (rel.isToMany())
            std::erase(toMany[{o, rel.name}], t);
        else if (toOne[{o, rel.name}] == t)
            toOne[{o, rel.name}] = nullptr;
    }
    // Deletes the object and what its cascading relationships reach; the others lose them.
    void remove(ManagedObject* d) {
        // gone grows while it is walked, so cascades of cascades are collected. Targets are read
        // before any link is cleared, and each object is added once.
        std::vector<ManagedObject*> gone{d};
        for (std::size_t i = 0; i < gone.size(); ++i)
            for (const auto& rel : gone[i]->entity().relationships()) {
                if (rel.deleteRule != DeleteRule::cascadeDeleteRule) continue;
                // A to-one link becomes a one-element list, which may hold nullptr; the null check
                // below skips it.
                for (ManagedObject* t : rel.isToMany() ? toMany[{gone[i], rel.name}]
                                                       : std::vector<ManagedObject*>{toOne[{gone[i], rel.name}]})
                    if (t && std::ranges::find(gone, t) == gone.end()) gone.push_back(t);
            }
        // The removed objects lose their own entries first; then surviving objects lose their
        // links to them.
        for (ManagedObject* g : gone) {
            values.erase(g);
            std::erase_if(toOne, [&](const auto& entry) { return entry.first.first == g; });
            std::erase_if(toMany, [&](const auto& entry) { return entry.first.first == g; });
        }
        for (auto& [key, t] : toOne)
            if (std::ranges::find(gone, t) != gone.end()) t = nullptr;
        for (auto& [key, list] : toMany)
            std::erase_if(list, [&](ManagedObject* t) { return std::ranges::find(gone, t) != gone.end(); });
    }
};

} // namespace

TEST(ObjectLayout, ValuesLinksAndStoreIdentityFollowAPlainReferenceUnderRandomEdits) {
    // An in-memory store built from the layout model.
    fixtures::Loaded store = fixtures::load("", layoutModel(), std::string(InMemoryStoreType));
    ManagedObjectContext& context = store.context();
    context.setUndoManager(std::make_unique<UndoManager>());
    // A fixed seed makes every run the same, so a failing step number can be replayed.
    std::mt19937 random(55057);
    const std::array<const char*, 3> entityNames{"Item", "Owner", "Tag"};

    State now;
    // 18 insertions cycling through the three entities give six of each.
    for (int i = 0; i < 18; ++i) now.join(context.insertNewObject(entityNames[static_cast<std::size_t>(i) % 3]));
    context.save();
    // saved is the state that rollback returns to.
    State saved = now;
    std::vector<State> steps; // the state before each undo step
    std::map<ManagedObject*, std::pair<std::int64_t, std::int64_t>> identity; // primary key and version as saved
    // Records the primary key and version of every live object right after a save.
    auto noteSave = [&] {
        for (const auto& [o, values] : now.values) identity[o] = {o->primaryKey(), o->version()};
    };
    noteSave();

    // Picks a uniform live object by walking the map. The map is never empty, since deletions stop
    // below six live objects.
    auto pick = [&]() -> ManagedObject* {
        auto it = now.values.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(random() % now.values.size()));
        return it->first;
    };
    // Returns nullptr when no live object has the wanted entity.
    auto pickOf = [&](const EntityDescription* entity) -> ManagedObject* {
        std::vector<ManagedObject*> of;
        for (const auto& [o, values] : now.values)
            if (&o->entity() == entity) of.push_back(o);
        return of.empty() ? nullptr : of[random() % of.size()];
    };
    // One value in five is null. Otherwise n is in -1000 to 1000, and each type derives from it.
    // The attribute "large" is scaled past 32 bits; for example, n = 1000 gives 4e15.
    auto randomValue = [&](const AttributeDescription& a) -> AttributeValue {
        if (random() % 5 == 0) return std::monostate{};
        const auto n = static_cast<std::int64_t>(random() % 2001) - 1000;
        switch (a.attributeType) {
        case AttributeType::integer16AttributeType:
        case AttributeType::integer32AttributeType:
        case AttributeType::integer64AttributeType: return a.name == "large" ? n * 4'000'000'000'000LL : n;
        case AttributeType::doubleAttributeType:
        case AttributeType::floatAttributeType: return static_cast<double>(n) / 4;
        case AttributeType::stringAttributeType:
            // A run of up to 39 copies of one random letter.
            return std::string(static_cast<std::size_t>(random() % 40), static_cast<char>('a' + random() % 26));
        case AttributeType::booleanAttributeType: return n % 2 == 0;
        case AttributeType::dateAttributeType: return Date{static_cast<double>(n) * 86400};
        case AttributeType::binaryDataAttributeType:
        case AttributeType::transformableAttributeType:
            // Up to 49 copies of the low byte of n.
            return Bytes(static_cast<std::size_t>(random() % 50), static_cast<std::uint8_t>(n));
        }
        return std::monostate{};
    };

    // Fetches must return each entity's live objects in join order. Every value and link must
    // match the reference. Saved objects keep their key, version and store; unsaved objects have a
    // temporary ID and no store. The layout fields must be untouched.
    auto expectSame = [&](int step) {
        for (const char* name : entityNames) {
            std::vector<ManagedObject*> expected;
            for (const auto& [o, values] : now.values)
                if (o->entity().name() == name) expected.push_back(o);
            std::ranges::sort(expected, {}, &ManagedObject::joinOrder);
            ASSERT_EQ(context.fetch({.entityName = name}), expected) << step;
        }
        for (const auto& [o, values] : now.values) {
            ASSERT_EQ(o->managedObjectContext(), &context) << step;
            ASSERT_FALSE(o->isDeleted()) << step;
            for (const auto& a : o->entity().attributes()) ASSERT_EQ(o->value(a.name), values[a.index]) << step;
            for (const auto& rel : o->entity().relationships()) {
                const std::pair<ManagedObject*, std::string> key{o, rel.name};
                if (rel.isToMany())
                    ASSERT_EQ(o->toMany(rel.name).objects(), now.toMany[key]) << step << " " << rel.name;
                else
                    ASSERT_EQ(o->toOne(rel.name), now.toOne[key]) << step << " " << rel.name;
            }
            if (const auto it = identity.find(o); it != identity.end()) {
                ASSERT_EQ(o->primaryKey(), it->second.first) << step;
                ASSERT_EQ(o->version(), it->second.second) << step;
                ASSERT_EQ(o->persistentStore(), context.persistentStoreCoordinator()->persistentStores().front());
            } else {
                ASSERT_TRUE(o->hasTemporaryID()) << step;
                ASSERT_EQ(o->persistentStore(), nullptr) << step;
            }
            if (const auto* item = dynamic_cast<const LayoutItem*>(o)) {
                ASSERT_EQ(item->words, (std::array<std::uint64_t, 5>{11, 12, 13, 14, 15})) << step;
                ASSERT_EQ(item->own, (std::array<std::uint64_t, 3>{21, 22, 23})) << step;
            } else if (const auto* owner = dynamic_cast<const LayoutOwner*>(o)) {
                ASSERT_EQ(owner->own, 'o') << step;
            }
        }
    };

    // what is 0 to 23: 0 undoes, 1 rolls back, 2 saves, 3 to 4 insert, 5 to 6 delete, 7 to 14 set
    // a value, and 15 to 23 change a link.
    for (int step = 0; step < 3000; ++step) {
        const unsigned what = random() % 24;
        if (what == 0) {
            // continue skips the check, since nothing changed.
            if (steps.empty()) continue;
            context.undo();
            now = std::move(steps.back());
            steps.pop_back();
        } else if (what == 1) {
            context.rollback();
            now = saved;
            steps.clear();
            std::erase_if(identity, [&](const auto& entry) { return !now.values.contains(entry.first); });
        } else if (what == 2) {
            std::map<ManagedObject*, std::int64_t> versions;
            for (const auto& [o, values] : now.values)
                versions[o] = o->isInserted() ? 1 : o->isUpdated() ? o->version() + 1 : o->version();
            context.save();
            saved = now;
            steps.clear();
            // The identity map is rebuilt from the live objects, so objects deleted and saved drop
            // out.
            identity.clear();
            noteSave();
            for (const auto& [o, version] : versions) {
                ASSERT_NE(o->primaryKey(), 0) << step;
                ASSERT_EQ(o->version(), version) << step;
            }
        } else {
            const State before = now;
            // Each edit is grouped so that one undo reverts exactly one step. pick runs on every
            // branch, which keeps the random sequence the same.
            context.undoManager()->beginUndoGrouping();
            ManagedObject* o = pick();
            if (what <= 4) {
                now.join(context.insertNewObject(entityNames[random() % 3]));
            } else if (what <= 6) {
                // Keeps at least six live objects; the group is closed before skipping.
                if (now.values.size() < 6) {
                    context.undoManager()->endUndoGrouping();
                    continue;
                }
                context.deleteObject(*o);
                now.remove(o);
            } else if (what <= 14) {
                const auto& attributes = o->entity().attributes();
                const AttributeDescription& a = attributes[random() % attributes.size()];
                AttributeValue v = randomValue(a);
                o->setValue(a.name, v);
                now.values[o][a.index] = std::move(v);
            } else {
                const auto& relationships = o->entity().relationships();
                const RelationshipDescription& rel = relationships[random() % relationships.size()];
                ManagedObject* t = pickOf(rel.destinationEntity);
                const RelationshipDescription* inverse = rel.inverseRelationship;
                if (!rel.isToMany()) {
                    // One time in four the to-one link is cleared.
                    if (random() % 4 == 0) t = nullptr;
                    // The reference changes only if the link would change. setToOne still runs,
                    // and the check at 561 expects a no-op to record no step.
                    if (!now.has(o, rel, t)) {
                        now.link(o, rel, t);
                        if (t && inverse) now.link(t, *inverse, o);
                    }
                    o->setToOne(rel.name, t);
                } else if (t && now.has(o, rel, t)) {
                    now.unlink(o, rel, t);
                    if (inverse) now.unlink(t, *inverse, o);
                    o->removeFromMany(rel.name, *t);
                } else if (t) {
                    now.link(o, rel, t);
                    if (inverse) now.link(t, *inverse, o);
                    o->addToMany(rel.name, *t);
                }
            }
            context.undoManager()->endUndoGrouping();
            // Pending changes are processed after the group is closed, before the step is checked.
            context.processPendingChanges();
            // An edit that changes nothing records no undo step.
            if (now != before) steps.push_back(before);
        }
        expectSame(step);
        // An ASSERT in expectSame returns only from the lambda, so the test must stop here itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Large deletions record long runs (of deleted objects and of objects leaving one set) between
// other changes; undoing step by step must give back each state before, in every set's order.
TEST(ObjectLayout, UndoingLargeDeletionsGivesBackEachStateBefore) {
    fixtures::Loaded store = fixtures::load("", layoutModel(), std::string(InMemoryStoreType));
    ManagedObjectContext& context = store.context();
    context.setUndoManager(std::make_unique<UndoManager>());
    // A fixed seed makes every run the same.
    std::mt19937 random(55106);
    const std::array<const char*, 3> entityNames{"Item", "Owner", "Tag"};

    State now;
    std::vector<State> steps; // the state before each undo step
    // A snapshot of live objects in map order.
    auto live = [&] {
        std::vector<ManagedObject*> objects;
        for (const auto& [o, values] : now.values) objects.push_back(o);
        return objects;
    };
    // Links o through one random relationship to a live object of its destination. It does nothing
    // if there is no candidate or the link already exists. Both sides of the reference are linked,
    // as the context does.
    auto linkRandomly = [&](ManagedObject* o) {
        const auto& relationships = o->entity().relationships();
        const RelationshipDescription& rel = relationships[random() % relationships.size()];
        std::vector<ManagedObject*> candidates;
        for (ManagedObject* t : live())
            if (&t->entity() == rel.destinationEntity) candidates.push_back(t);
        if (candidates.empty()) return;
        ManagedObject* t = candidates[random() % candidates.size()];
        if (now.has(o, rel, t)) return;
        now.link(o, rel, t);
        if (rel.inverseRelationship) now.link(t, *rel.inverseRelationship, o);
        if (rel.isToMany())
            o->addToMany(rel.name, *t);
        else
            o->setToOne(rel.name, t);
    };
    auto expectSame = [&](int round) {
        for (const auto& [o, values] : now.values) {
            ASSERT_FALSE(o->isDeleted()) << round;
            for (const auto& a : o->entity().attributes()) ASSERT_EQ(o->value(a.name), values[a.index]) << round;
            for (const auto& rel : o->entity().relationships()) {
                const std::pair<ManagedObject*, std::string> key{o, rel.name};
                if (rel.isToMany())
                    ASSERT_EQ(o->toMany(rel.name).objects(), now.toMany[key]) << round << " " << rel.name;
                else
                    ASSERT_EQ(o->toOne(rel.name), now.toOne[key]) << round << " " << rel.name;
            }
        }
        // Fetch counts per entity must match the reference; objects were compared one by one
        // above.
        for (const char* name : entityNames)
            ASSERT_EQ(context.fetch({.entityName = name}).size(),
                      static_cast<std::size_t>(std::ranges::count_if(
                          now.values, [&](const auto& entry) { return entry.first->entity().name() == name; })))
                << round;
    };

    for (int round = 0; round < 40; ++round) {
        // Grow the document, then take a large part of it away in one step, with a few insertions
        // between the deletions so that runs end and begin again.
        steps.push_back(now);
        context.undoManager()->beginUndoGrouping();
        for (int i = 0; i < 150; ++i) now.join(context.insertNewObject(entityNames[random() % 3]));
        // 600 link attempts on random live objects, all in the same undo group as the insertions.
        for (int i = 0; i < 600; ++i) linkRandomly(live()[random() % now.values.size()]);
        context.undoManager()->endUndoGrouping();
        context.processPendingChanges();
        expectSame(round);
        if (::testing::Test::HasFatalFailure()) return;

        steps.push_back(now);
        context.undoManager()->beginUndoGrouping();
        // Shuffled, then cut to one, two or three quarters. For example, 200 live objects with
        // random() % 3 == 1 gives 200 × 2 / 4 = 100 victims.
        std::vector<ManagedObject*> victims = live();
        std::shuffle(victims.begin(), victims.end(), random);
        victims.resize(victims.size() * (1 + random() % 3) / 4);
        for (ManagedObject* o : victims) {
            if (!now.values.contains(o)) continue; // gone with an earlier cascade in the reference
            context.deleteObject(*o);
            now.remove(o);
            // One time in 40 an insertion breaks the run of deletions; the new object is not among
            // the victims.
            if (random() % 40 == 0) now.join(context.insertNewObject(entityNames[random() % 3]));
        }
        context.undoManager()->endUndoGrouping();
        context.processPendingChanges();
        expectSame(round);
        if (::testing::Test::HasFatalFailure()) return;

        // Back one or two steps now and then, else on.
        for (unsigned back = random() % 3; back > 0 && !steps.empty(); --back) {
            context.undo();
            context.processPendingChanges();
            now = std::move(steps.back());
            steps.pop_back();
            expectSame(round);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // Undoes every remaining step back to the empty start; -1 marks this final unwinding in
    // failure messages.
    while (!steps.empty()) {
        context.undo();
        context.processPendingChanges();
        now = std::move(steps.back());
        steps.pop_back();
        expectSame(-1);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
