// make_binary_store_seeds DIRECTORY: writes the seeds of the binary store fuzz target into
// DIRECTORY (made if missing; the files must not exist yet). Each is a small store saved through
// a container as a program saves one, in the test model the target reads: between them every
// attribute type with and without a value, every relationship shape, archived values, metadata of
// every property-list kind, and a store of another model version whose entities, attributes and
// relationships the reader has to skip. The identifier is fixed, so the same build writes the
// same bytes.
#include "document_writer/document_writer.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/test_model.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace objectstore;

namespace {

// Saves what `fill` inserts as a new binary store at `url`, with the given metadata beside the
// identifier.
void writeStore(const fs::path& url, std::shared_ptr<const ManagedObjectModel> model,
                const std::function<void(ManagedObjectContext&)>& fill, PropertyList::Dictionary metadata = {}) {
    PersistentContainer container("seeds", std::move(model));
    fill(container.viewContext());
    zgtest::addNewStore(container, url, BinaryStoreType);
    metadata.emplace_back(std::string(StoreUUIDKey), "5EED5EED-0000-4000-8000-000000000001");
    PersistentStore& store = *container.persistentStoreCoordinator().persistentStores().at(0);
    container.persistentStoreCoordinator().setMetadata(PropertyList(std::move(metadata)), store);
    container.viewContext().save();
}

void values(ManagedObjectContext& context) {
    ManagedObject& full = context.insertNewObject("Item");
    full.setValue("small", std::int64_t{-32768});
    full.setValue("medium", std::int64_t{std::numeric_limits<std::int32_t>::max()});
    full.setValue("large", std::numeric_limits<std::int64_t>::min());
    full.setValue("ratio", -0.1);
    full.setValue("fraction", 0.5);
    full.setValue("text", std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xF0\x9F\x8C\xB1"));
    full.setValue("flag", true);
    full.setValue("when", Date{-978307200.5});
    full.setValue("blob", Bytes{0, 1, 0xFE, 0xFF});
    full.setValue("archived", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    full.setValue("counter", std::int64_t{0});
    // Nothing set: no values, and the counter's default.
    context.insertNewObject("Item");
    ManagedObject& edges = context.insertNewObject("Item");
    edges.setValue("small", std::int64_t{32767});
    edges.setValue("medium", std::int64_t{std::numeric_limits<std::int32_t>::min()});
    edges.setValue("large", std::numeric_limits<std::int64_t>::max());
    edges.setValue("ratio", 1e308);
    edges.setValue("fraction", -3.0e38);
    edges.setValue("text", std::string());
    edges.setValue("flag", false);
    edges.setValue("when", Date{1e10});
    edges.setValue("blob", Bytes{});
}

void archives(ManagedObjectContext& context) {
    context.insertNewObject("Item").setColorValue("archived", ArchivedColor::sRGB(0.25, 0.5, 0.75, 0.5));
    context.insertNewObject("Item").setColorValue("archived", ArchivedColor::deviceWhite(0.5));
    context.insertNewObject("Item").setFontValue("archived", ArchivedFont{.name = "Helvetica-Bold", .size = 12.5});
}

// Owners own items (one-to-many), items have tags (many-to-many), an owner and a tag are partners
// (one-to-one), items form a chain (next, previous), a tree (parent, children) and refer to others
// without an inverse (related), itself and twice the same among them, out of order.
void relationships(ManagedObjectContext& context) {
    ManagedObject& ann = context.insertNewObject("Owner");
    ann.setValue("name", std::string("Ann"));
    ManagedObject& bob = context.insertNewObject("Owner");
    ManagedObject& red = context.insertNewObject("Tag");
    red.setValue("name", std::string("red"));
    ManagedObject& blue = context.insertNewObject("Tag");
    ann.setToOne("partner", &red);
    ManagedObject* items[4];
    for (ManagedObject*& item : items) item = &context.insertNewObject("Item");
    items[0]->setToOne("owner", &ann);
    items[1]->setToOne("owner", &ann);
    items[2]->setToOne("owner", &bob);
    items[0]->addToMany("tags", red);
    items[0]->addToMany("tags", blue);
    items[1]->addToMany("tags", red);
    items[0]->setToOne("next", items[1]);
    items[1]->setToOne("next", items[2]);
    items[1]->setToOne("parent", items[0]);
    items[2]->setToOne("parent", items[0]);
    items[3]->setToOne("parent", items[2]);
    items[3]->addToMany("related", *items[2]);
    items[3]->addToMany("related", *items[3]);
    items[3]->addToMany("related", *items[0]);
    items[0]->addToMany("related", *items[1]);
}

// An earlier version of the test model: an attribute and an entity dropped since, a relationship
// kept from the other side since (children), and none of the later attributes.
std::shared_ptr<const ManagedObjectModel> earlierModel() {
    using T = AttributeType;
    std::vector<EntityDescription> entities;
    entities.emplace_back(
        "Item",
        std::vector<AttributeDescription>{{.name = "text", .attributeType = T::stringAttributeType},
                                          {.name = "gone", .attributeType = T::integer64AttributeType}},
        std::vector<RelationshipDescription>{
            {.name = "children", .destinationEntityName = "Item", .maxCount = 0},
            {.name = "retired", .destinationEntityName = "Retired"},
        });
    entities.emplace_back("Retired",
                          std::vector<AttributeDescription>{{.name = "label", .attributeType = T::stringAttributeType}},
                          std::vector<RelationshipDescription>{
                              {.name = "items", .destinationEntityName = "Item", .maxCount = 0},
                          });
    return ManagedObjectModel::make(std::move(entities), {"Test 0"});
}

void earlierVersion(ManagedObjectContext& context) {
    ManagedObject& parent = context.insertNewObject("Item");
    parent.setValue("text", std::string("kept"));
    parent.setValue("gone", std::int64_t{7});
    ManagedObject& child = context.insertNewObject("Item");
    parent.addToMany("children", child);
    ManagedObject& retired = context.insertNewObject("Retired");
    retired.setValue("label", std::string("old"));
    retired.addToMany("items", parent);
    retired.addToMany("items", child);
    child.setToOne("retired", &retired);
}

PropertyList::Dictionary everyKind() {
    return {
        {"flag", true},
        {"count", -3},
        {"scale", 2.5},
        {"bytes", Bytes{1, 2, 3}},
        {"saved", Date{700000000.0}},
        {"list", PropertyList::Array{"a", 1, PropertyList::Array{}}},
        {"nested", PropertyList::Dictionary{{"key", "value"}}},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: make_binary_store_seeds DIRECTORY\n", stderr);
        return 64;
    }
    const fs::path dir = argv[1];
    try {
        fs::create_directories(dir);
        const auto model = fixtures::kitchenSinkModel();
        writeStore(dir / "seed-store-no-objects", model, [](ManagedObjectContext&) {}, everyKind());
        writeStore(dir / "seed-store-values", model, values);
        writeStore(dir / "seed-store-archived-values", model, archives);
        writeStore(dir / "seed-store-relationships", model, relationships);
        writeStore(dir / "seed-store-earlier-version", earlierModel(), earlierVersion);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_binary_store_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
