/*
 * Exercises the typed fetch and context helpers of the legacy model on documents written by
 * LegacyDocumentWriter and reopened through LoadedDocument. It covers fetch requests built per
 * entity class, fetching and counting, find-or-fetch and find-or-create, the single-object cache
 * kept in the context's user information, identity lookup, fault fetching, the property dump, and
 * changes, saves and metadata queued on the context. Most tests build a ThreeNodes fixture, whose
 * nodes come back in store order as Why?, How? and What?. The death tests check the fatal messages
 * raised when a precondition fails.
 */
#include "legacy/model/attribute.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/context_helpers.hpp"
#include "legacy/model/context_notifications.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/managed_object_observer.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"
#include "objectstore/persistent_store_coordinator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using objectstore::FetchRequest;
using objectstore::ManagedObject;
using objectstore::ManagedObjectContext;
using objectstore::Predicate;
using objectstore::PropertyList;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

// Managed holds for each entity class of the legacy model, but not for the plain base object
// class.
static_assert(Managed<Attribute> && Managed<Canvas> && Managed<Cluster> && Managed<Database> && Managed<Domain> &&
              Managed<Edge> && Managed<Node> && Managed<NodeType>);
static_assert(!Managed<objectstore::ManagedObject>);

namespace {

// A document with three nodes of two types.
struct ThreeNodes {
    // Declared before doc so it is built first; the constructor fills it and then hands it to
    // LoadedDocument, which writes and reopens it.
    LegacyDocumentWriter writer;
    std::unique_ptr<LoadedDocument> doc;

    // One domain with two node types: the question node is written first and both ideas after it,
    // which fixes the store order the tests rely on.
    ThreeNodes() {
        auto& ibis = writer.domain("IBIS");
        auto& question = writer.nodeType(ibis, "Question");
        auto& idea = writer.nodeType(ibis, "Idea");
        writer.node(question, "Why?");
        writer.node(idea, "How?");
        writer.node(idea, "What?");
        doc = std::make_unique<LoadedDocument>(writer);
    }
    ManagedObjectContext& context() { return doc->context(); }
    // The label is passed as an argument to the format rather than pasted into it.
    static Predicate labelled(const std::string& label) { return Predicate::format("label == %@", {label}); }
    std::vector<std::string> labels(const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        // An unlabelled node shows as "-", so a missing label still appears in comparisons.
        for (const Node* n : nodes) out.push_back(n->label().value_or("-"));
        return out;
    }
};

} // namespace

TEST(Managed, RequestsCarryTheClassDefaultsAndTheGivenFilter) {
    EXPECT_EQ(entity<Node>().name(), "Node");
    EXPECT_EQ(&entity<Cluster>(), ZPersistentContainer::managedObjectModel()->entity("Cluster"));
    // With no filter the request keeps a true predicate and no sort order; a given filter is ANDed
    // after TRUEPREDICATE, as the expected format shows.
    const FetchRequest plain = sortedFetchRequest<Node>();
    EXPECT_EQ(plain.entityName, "Node");
    EXPECT_TRUE(plain.predicate.isTruePredicate());
    EXPECT_TRUE(plain.sortDescriptors.empty());
    EXPECT_EQ(sortedFetchRequest<Node>(ThreeNodes::labelled("x")).predicate.predicateFormat(),
              "TRUEPREDICATE AND label == \"x\"");
    // dbs<Node> builds a request on the Database entity, whatever the class argument.
    EXPECT_EQ(dbs<Node>().entityName, "Database");
    // The third argument sets fetchBatchSize, not a fetch limit.
    const FetchRequest convenient = fetchRequest(entity<Edge>(), std::nullopt, 20);
    EXPECT_EQ(convenient.entityName, "Edge");
    EXPECT_TRUE(convenient.predicate.isTruePredicate());
    EXPECT_EQ(convenient.fetchBatchSize, 20u);
}

TEST(Managed, FetchAndCountTakeTheConfiguredRequest) {
    ThreeNodes f;
    auto& context = f.context();
    EXPECT_EQ(f.labels(fetch<Node>(context)), (std::vector<std::string>{"Why?", "How?", "What?"}));
    // predicate(format:) selects exactly what the formatted predicate selects.
    const auto ideas = [&](FetchRequest& r) {
        r.predicate = predicate<Node>("nodeType.label == %@", {std::string("Idea")});
        // Sorting by label puts "How?" before "What?"; count takes the same configuration and
        // finds the two ideas.
        r.sortDescriptors = {{.key = "label"}};
    };
    EXPECT_EQ(f.labels(fetch<Node>(context, ideas)), (std::vector<std::string>{"How?", "What?"}));
    EXPECT_EQ(count<Node>(context, ideas), 2u);
    EXPECT_EQ(count<Node>(context), 3u);
    EXPECT_EQ(fetch<Database>(context).size(), 1u);
}

TEST(Managed, FindOrFetchLooksInMemoryBeforeTheStore) {
    ThreeNodes f;
    auto& context = f.context();
    // The inserted node is unsaved, so only an in-memory lookup can find it.
    Node& fresh = insertObject<Node>(context);
    fresh.setLabel("unsaved");
    EXPECT_EQ(findOrFetch<Node>(context, f.labelled("unsaved")), &fresh);
    EXPECT_EQ(materializedObject<Node>(context, f.labelled("How?"))->label(), "How?");
    // materializedObject also filters by class: a Node that matches the predicate is not returned
    // when an Edge is asked for.
    EXPECT_EQ(materializedObject<Edge>(context, f.labelled("How?")), nullptr) << "of another class";
    EXPECT_EQ(findOrFetch<Node>(context, f.labelled("nowhere")), nullptr);
}

TEST(Managed, FindOrCreateConfiguresOnlyWhatItCreates) {
    ThreeNodes f;
    auto& context = f.context();
    int configured = 0;
    auto configure = [&](Node& n) {
        ++configured;
        n.setLabel("made");
    };
    // The configure callback runs only on a node that is created; later calls that find the new
    // node or a stored one leave configured at 1 and the count at 4.
    Node& made = findOrCreate<Node>(context, f.labelled("made"), configure);
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(count<Node>(context), 4u);
    EXPECT_EQ(&findOrCreate<Node>(context, f.labelled("made"), configure), &made);
    EXPECT_EQ(&findOrCreate<Node>(context, f.labelled("Why?"), configure), fetch<Node>(context).front());
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(count<Node>(context), 4u);
}

TEST(Managed, SingleObjectFetchUsesAndKeepsTheContextCache) {
    ThreeNodes f;
    auto& context = f.context();
    auto database = [](FetchRequest&) {};
    // An empty configuration fetches the one Database, and the result is kept under "db" in the
    // context's cache.
    Database* db = fetchSingleObject<Database>(context, "db", database);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "db"), db);
    // A configuration that fails the test if it is called shows that a cached hit skips the fetch
    // entirely.
    EXPECT_EQ(fetchSingleObject<Database>(context, "db", [](FetchRequest&) { FAIL() << "served from the cache"; }), db);

    auto made = [&](FetchRequest& r) { r.predicate = f.labelled("made"); };
    // Planting the Database under "made" checks that a cached object of the wrong class is not
    // returned, and that its entry is dropped when the fetch finds nothing.
    setForSingleObjectCacheKey(context, db, "made");
    EXPECT_EQ(fetchSingleObject<Node>(context, "made", made), nullptr) << "a cached object of another class is ignored";
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "made"), nullptr) << "no result removes the entry";
    // Once a matching node exists in memory, the same key fetches and caches it, while the "db"
    // entry stays as it was.
    insertObject<Node>(context).setLabel("made");
    Node* found = fetchSingleObject<Node>(context, "made", made);
    ASSERT_NE(found, nullptr) << "fetched again";
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "made"), found);
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "db"), db);
}

// A configured limit below two is raised to two: the second match is noticed.
TEST(ManagedDeathTest, ASecondSingleObjectIsFatal) {
    ThreeNodes f;
    auto ideas = [](FetchRequest& r) {
        r.predicate = Predicate::format("nodeType.label == %@", {std::string("Idea")});
        r.fetchLimit = 1;
    };
    // Two idea nodes match; although the configuration asks for one, the second is noticed and the
    // process dies with this message.
    EXPECT_DEATH((void)fetchSingleObject<Node>(f.context(), ideas), "Returned multiple objects, expected max 1");
}

TEST(ContextHelpers, TheSingleObjectCacheLivesInTheUserInformation) {
    ThreeNodes f;
    auto& context = f.context();
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "k"), nullptr);
    // A value of the wrong type under the cache's user-info key is read as an empty cache, not as
    // an error.
    context.userInfo()["SingleObjectCache"] = std::string("not a cache");
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "k"), nullptr);
    Node* x = fetch<Node>(context).at(0);
    Node* y = fetch<Node>(context).at(1);
    setForSingleObjectCacheKey(context, x, "k");
    setForSingleObjectCacheKey(context, y, "other");
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "k"), x);
    // Setting nullptr removes only that key's entry; other keys stay.
    setForSingleObjectCacheKey(context, nullptr, "k");
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "k"), nullptr);
    EXPECT_EQ(objectForSingleObjectCacheKey(context, "other"), y);
}

TEST(Managed, IdentityIsNotEquality) {
    ThreeNodes f;
    const auto nodes = fetch<Node>(f.context());
    Database* db = fetch<Database>(f.context()).at(0);
    // The list holds one node and the Database; the lookup compares object addresses, so another
    // node of the same entity is not found.
    const std::vector<ManagedObject*> objects{nodes[0], db};
    struct Case {
        const void* what;
        const ManagedObject* object;
        bool contained;
    } cases[] = {{"a node in the list", nodes[0], true}, {"a node not in it", nodes[1], false},
                 {"the database, a class of two bases", db, true}, {"none", nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(containsObjectIdentical(objects, c.object), c.contained) << c.what;
    // The searched pointer may have a different static type than the list's elements.
    EXPECT_TRUE(containsObjectIdentical(nodes, static_cast<const Node*>(nodes[2])));
}

TEST(ManagedDeathTest, FaultsNeedAContext) {
    ThreeNodes f;
    auto nodes = fetch<Node>(f.context());
    // Empty input and live objects are accepted; after the delete and save the node has no
    // context, and passing it is fatal.
    fetchFaults({});
    fetchFaults({nodes.begin(), nodes.end()});
    Node& gone = *nodes[0];
    f.context().deleteObject(gone);
    f.context().save();
    EXPECT_DEATH(fetchFaults({&gone}), "Managed object must have context");
}

namespace {

// Claims the node entity without being its class.
struct Imposter : XQManagedObject {
    // Names the Node entity while deriving only from XQManagedObject, so insertObject sees that
    // the created object is not of this class.
    static constexpr std::string_view entityName = "Node";
};

} // namespace

TEST(ManagedDeathTest, InsertingAsTheWrongClassIsFatal) {
    ThreeNodes f;
    EXPECT_NE(dynamic_cast<Node*>(&insertObject<Node>(f.context())), nullptr);
    EXPECT_DEATH((void)insertObject<Imposter>(f.context()), "Wrong object type: not Node");
}

TEST(Managed, LogPropertiesDumpsANodeAndWhatItLeadsTo) {
    ThreeNodes f;
    Node* node = fetch<Node>(f.context()).at(0);
    // A cleared annotation prints as <null>.
    node->setAnnotation(std::nullopt);
    testing::internal::CaptureStdout();
    logProperties(*node);
    const std::string out = testing::internal::GetCapturedStdout();
    // The dump starts with the class name and then the label. A set to-one link prints "()" and
    // its target is dumped after it, a to-many link prints its count, and an unset to-one such as
    // cluster prints no line.
    EXPECT_EQ(out.rfind("ClassName: Optional(\"Node\")\nlabel: Why?\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nannotation: <null>\n"), std::string::npos);
    EXPECT_NE(out.find("\nprobability: 0.0\n"), std::string::npos);
    EXPECT_NE(out.find("\nuid: " + std::to_string(node->uid()) + "\n"), std::string::npos);
    EXPECT_NE(out.find("ClassName: Optional(\"Database\")\n"), std::string::npos) << "to-one links are followed";
    EXPECT_NE(out.find("\ndatabase: ()\n"), std::string::npos);
    EXPECT_NE(out.find("\nincoming: 0\n"), std::string::npos);
    EXPECT_EQ(out.find("cluster: ()"), std::string::npos) << "no cluster, no line";
}

// Clusters that are each other's parents: each is dumped once on the way.
TEST(Managed, LogPropertiesEndsOnACycleOfToOneLinks) {
    ThreeNodes f;
    Cluster& a = insertObject<Cluster>(f.context());
    Cluster& b = insertObject<Cluster>(f.context());
    a.setLabel("a");
    b.setLabel("b");
    // a and b point at each other, so following parent links without remembering visited objects
    // would not end.
    a.setParent(&b);
    b.setParent(&a);
    testing::internal::CaptureStdout();
    logProperties(a);
    const std::string out = testing::internal::GetCapturedStdout();
    auto occurrences = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
        return n;
    };
    // Each cluster is dumped once with its parent line, and a, the starting object, comes before
    // b.
    EXPECT_EQ(occurrences("ClassName: Optional(\"Cluster\")\n"), 2u) << out;
    EXPECT_EQ(occurrences("\nparent: ()\n"), 2u);
    EXPECT_LT(out.find("label: a\n"), out.find("label: b\n"));
}

TEST(ContextHelpers, ScheduledWorkWaitsForTheQueueAndKeepsItsOrder) {
    ThreeNodes f;
    auto& context = f.context();
    std::vector<std::string> ran;
    Node* node = fetch<Node>(context).at(0);
    // performChanges, setMetaData, performSaveOrRollback and perform only queue their work;
    // nothing runs until runPendingWork, which runs it in queued order.
    performChanges(context, [&] {
        ran.push_back("changes");
        node->setLabel("edited");
    });
    setMetaData(context, PropertyList(std::string("kept")), "note");
    performSaveOrRollback(context);
    context.perform([&] { ran.push_back("last"); });
    // Before the queue runs, no closure has run, the context has no changes and the metadata key
    // is absent.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(context.hasChanges() == false);
    EXPECT_EQ(metaData(context).find("note"), nullptr);
    context.runPendingWork();
    EXPECT_EQ(ran, (std::vector<std::string>{"changes", "last"}));
    EXPECT_FALSE(context.hasChanges()) << "saved";
    ASSERT_NE(metaData(context).find("note"), nullptr);

    // Both read back from the file.
    auto& store = *context.persistentStoreCoordinator()->persistentStores().front();
    // A second context on the same store rereads what the save wrote, both the edited label and
    // the metadata.
    ManagedObjectContext reopened(ZPersistentContainer::managedObjectModel());
    reopened.loadObjects(store, store.readAll(reopened.model()));
    EXPECT_EQ(*store.metadata().find("note")->as<std::string>(), "kept");
    EXPECT_EQ(fetch<Node>(reopened).at(0)->label(), "edited");

    // Passing nullopt queues removal of the key, which shows after the next run and reload.
    setMetaData(context, std::nullopt, "note");
    context.runPendingWork();
    reopened.loadObjects(store, store.readAll(reopened.model()));
    EXPECT_EQ(store.metadata().find("note"), nullptr);
}

TEST(ContextHelpersDeathTest, MetadataNeedsACoordinatorAndAStore) {
    // With no coordinator, reading or writing metadata dies at once, while the call with an empty
    // list and no key only queues work that dies when it is run.
    ManagedObjectContext loose(ZPersistentContainer::managedObjectModel());
    EXPECT_DEATH((void)metaData(loose), "must have PSC");
    EXPECT_DEATH(setMetaData(loose, PropertyList(1), "k"), "must have PSC");
    setMetaData(loose, PropertyList());
    EXPECT_DEATH(loose.runPendingWork(), "PSC missing");
    // A coordinator with no stores passes the coordinator check but dies on the missing store.
    objectstore::PersistentStoreCoordinator empty(ZPersistentContainer::managedObjectModel());
    loose.setPersistentStoreCoordinator(&empty);
    EXPECT_DEATH((void)metaData(loose), "No Store");
}
