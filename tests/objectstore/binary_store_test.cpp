/*
 * Tests the binary store file format: the layout the store writes, the rejection of truncated,
 * flipped, foreign or inconsistent files with the expected error case and message, and loading
 * across model versions, the secure-decoding class list, other file kinds and oversized files.
 * Helpers build files by hand. Records writes an object part as little-endian values, entity and
 * schema write the property-list part, and seal joins the two behind the 32-byte header and
 * appends the CRC-32. failureOf runs decodeBinaryStore and then validateStoreContents, the same
 * two steps loading uses, and returns the error case, so each table row states only the case it
 * expects.
 */
#include "support/files.hpp"
#include "objectstore/binary_store.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <limits>

using namespace objectstore;
using objectstore::fixtures::documentModel;
using objectstore::fixtures::load;
using Case = ObjectStoreError::Case;

namespace {

// Reads the file through the test helper and copies its characters into bytes.
Bytes fileBytes(const std::filesystem::path& url) {
    const std::string s = zgtest::fileBytes(url);
    return Bytes(s.begin(), s.end());
}

void putLittleEndian(Bytes& out, std::uint64_t v, unsigned width) {
    for (unsigned i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads from the highest index down, so bytes[at] ends up as the lowest byte; for example, 01 00
// 00 00 at offset 12 gives 1. There is no bounds check, so at + width must lie within the bytes.
std::uint64_t readLittleEndian(const Bytes& bytes, std::size_t at, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = width; i-- > 0;) v = (v << 8) | bytes[at + i];
    return v;
}

// A file in the binary store layout made of its two parts, lengths and checksum filled in.
Bytes seal(const Bytes& propertyListPart, const Bytes& objectPart, std::uint32_t version = 1) {
    // Header: the 12-byte magic, a 4-byte version, an 8-byte property-list length and an 8-byte
    // object length, 32 bytes in all. The parts follow, then the checksum; with two empty parts
    // the file is 36 bytes.
    Bytes out{'C', 'o', 'r', 'e', 'D', 'a', 't', 'a', 'Z', 'G', 'B', 'S'};
    putLittleEndian(out, version, 4);
    putLittleEndian(out, propertyListPart.size(), 8);
    putLittleEndian(out, objectPart.size(), 8);
    out.insert(out.end(), propertyListPart.begin(), propertyListPart.end());
    out.insert(out.end(), objectPart.begin(), objectPart.end());
    // The CRC covers the header and both parts and is taken before its own four bytes are
    // appended.
    putLittleEndian(out, crc32(out), 4);
    return out;
}

struct Parts {
    Bytes propertyList;
    Bytes objects;
};

// Reads the two lengths at offsets 16 and 24 and slices after the header. The lengths are trusted,
// so this is only for whole files.
Parts partsOf(const Bytes& file) {
    const auto p = static_cast<std::size_t>(readLittleEndian(file, 16, 8));
    const auto o = static_cast<std::size_t>(readLittleEndian(file, 24, 8));
    return {Bytes(file.begin() + 32, file.begin() + 32 + static_cast<std::ptrdiff_t>(p)),
            Bytes(file.begin() + 32 + static_cast<std::ptrdiff_t>(p),
                  file.begin() + 32 + static_cast<std::ptrdiff_t>(p + o))};
}

// Reads a file as loading does: decoding, then the checks every store kind shares.
void readAndValidate(const Bytes& file, const ManagedObjectModel& model) {
    // "store" is the name that appears in error messages.
    StoreContents contents = decodeBinaryStore(file, model, "store");
    validateStoreContents(model, contents, "store");
}

// The case of the error reading the file fails with, or nothing when it reads.
std::optional<Case> failureOf(const Bytes& file, const ManagedObjectModel& model, std::string* description = nullptr) {
    // Only ObjectStoreError is caught; any other exception escapes and fails the test.
    try {
        readAndValidate(file, model);
        return std::nullopt;
    } catch (const ObjectStoreError& e) {
        if (description) *description = e.description();
        return e.case_();
    }
}

// Object part builder for hand-made records.
struct Records {
    Bytes bytes;
    Records& count(std::uint64_t n) { return u64(n); }
    // Each record starts with its primary key, then the word 1. Attribute values and then
    // references follow in the order the schema lists them.
    Records& record(std::int64_t primaryKey) {
        u64(static_cast<std::uint64_t>(primaryKey));
        return u64(1);
    }
    Records& u64(std::uint64_t v) {
        putLittleEndian(bytes, v, 8);
        return *this;
    }
    Records& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Kind byte 4, then an 8-byte length, then the bytes. The "huge text length" row writes the
    // same prefix by hand.
    Records& text(const std::string& s) {
        u8(4).u64(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A count followed by object numbers. An object number is the 0-based position of a record
    // across the whole object part, in entity order; in the shared-partner row the Owners sit at 0
    // and 1 and the Tag at 2.
    Records& refs(std::vector<std::uint64_t> numbers) {
        u64(numbers.size());
        for (auto n : numbers) u64(n);
        return *this;
    }
};

PropertyList entity(const std::string& name, std::vector<std::string> attributes, std::vector<std::string> relationships) {
    PropertyList::Array a(attributes.begin(), attributes.end()), r(relationships.begin(), relationships.end());
    return PropertyList::Dictionary{{"name", name}, {"attributes", a}, {"relationships", r}, {"primaryKeyMax", 0}};
}

Bytes schema(PropertyList::Array entities) {
    return PropertyList(PropertyList::Dictionary{{"metadata", PropertyList::Dictionary{{"NSStoreType", "Binary"}}},
                                                 {"entities", std::move(entities)}})
        .toBinary();
}

} // namespace

TEST(BinaryStore, ChecksumIsTheUsualCrc32) {
    const std::string text = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())), 0xCBF43926u);
}

TEST(BinaryStore, WritesItsDocumentedLayout) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    fixtures::writeSmallDocument(url, BinaryStoreType);
    const Bytes file = fileBytes(url);
    ASSERT_GT(file.size(), 36u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 12), "CoreDataZGBS");
    EXPECT_EQ(readLittleEndian(file, 12, 4), 1u);
    const Parts parts = partsOf(file);
    // The size must be exactly header plus parts plus checksum, with nothing after it.
    EXPECT_EQ(32 + parts.propertyList.size() + parts.objects.size() + 4, file.size());
    // Rebuilding the file with seal gives identical bytes, so the written lengths and CRC are
    // placed exactly as seal places them.
    EXPECT_EQ(seal(parts.propertyList, parts.objects), file);

    const PropertyList root = PropertyList::fromBinary(parts.propertyList);
    const PropertyList& metadata = *root.find("metadata");
    EXPECT_EQ(*metadata.find("NSStoreType"), PropertyList("Binary"));
    // A UUID in its 36-character text form.
    EXPECT_EQ(metadata.find("NSStoreUUID")->as<std::string>()->size(), 36u);
    EXPECT_EQ(*metadata.find("NSStoreModelVersionIdentifiers"), PropertyList(PropertyList::Array{"Document 18"}));
    std::vector<std::string> names;
    for (const auto& e : *root.find("entities")->as<PropertyList::Array>()) {
        names.push_back(*e.find("name")->as<std::string>());
        if (names.back() == "Node") {
            EXPECT_EQ(*e.find("primaryKeyMax"), PropertyList(3));
            // The persisted sides only: Database.nodes and NodeType.nodes come from their inverses.
            EXPECT_EQ(*e.find("relationships"),
                      PropertyList(PropertyList::Array{"database", "nodeType", "cluster"}));
        }
    }
    // The expected names are in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"Attribute", "Canvas", "Cluster", "Database", "Domain", "Edge", "Node",
                                               "NodeType"}));
    // The first entity's record count opens the object part: Attribute rows, two of them.
    EXPECT_EQ(readLittleEndian(parts.objects, 0, 8), 2u);
}

TEST(BinaryStore, TruncatedAndBitFlippedFilesFailWithAnError) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    fixtures::writeSmallDocument(url, BinaryStoreType);
    const Bytes file = fileBytes(url);
    const auto& model = *documentModel();
    // The unmodified file must read, or the failures below would prove nothing.
    ASSERT_EQ(failureOf(file, model), std::nullopt);

    for (std::size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const auto failure = failureOf(cut, model);
        ASSERT_TRUE(failure) << "cut at " << n;
        // A prefix shorter than 8 bytes cannot hold "CoreData" and is notAStore; any longer prefix
        // is damaged.
        EXPECT_EQ(*failure, n < 8 ? Case::notAStore : Case::damagedStore) << "cut at " << n;
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes flipped = file;
        // Flipping bit i % 8 of byte i reaches every bit position across the bytes, and each
        // change must be caught.
        flipped[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
        EXPECT_TRUE(failureOf(flipped, model)) << "bit flipped in byte " << i;
    }
    // Behind a valid checksum, damaged content fails or reads, but never crashes.
    const Parts parts = partsOf(file);
    for (std::size_t i = 0; i < parts.objects.size(); ++i) {
        Parts damaged = parts;
        // Re-sealing keeps the checksum valid, so only the content checks can object. Every third
        // byte is inverted whole. The result is ignored: the test only requires that reading
        // finishes.
        damaged.objects[i] ^= static_cast<std::uint8_t>(i % 3 == 0 ? 0xFF : 1u << (i % 8));
        failureOf(seal(damaged.propertyList, damaged.objects), model);
    }
}

TEST(BinaryStore, ForeignFilesWithTheMagicAreRefused) {
    const auto shared = fixtures::kitchenSinkModel();
    const auto& model = *shared;
    // The parts of a valid empty store for this model, re-sealed below with changes.
    const Parts valid = [&] {
        StoreContents empty = emptyStoreContents(model, BinaryStoreType);
        return partsOf(encodeBinaryStore(model, empty));
    }();
    std::string random = "CoreData";
    std::uint32_t x = 12345;
    // Deterministic pseudo-random bytes from a fixed seed, taking the top byte of each step.
    for (int i = 0; i < 200; ++i) random.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 24));
    const std::string platformLike = std::string("CoreData") + std::string(8, '\0') + "bplist00";

    struct Row {
        const char* name;
        Bytes file;
        Case expected;
    } rows[] = {
        {"empty", {}, Case::notAStore},
        {"a shorter magic", Bytes{'C', 'o', 'r', 'e', 'D', 'a', 't'}, Case::notAStore},
        {"the magic in lower case", seal(valid.propertyList, valid.objects), Case::notAStore},
        {"the magic and random bytes", Bytes(random.begin(), random.end()), Case::unsupportedStoreLayout},
        {"the magic and a property list", Bytes(platformLike.begin(), platformLike.end()), Case::unsupportedStoreLayout},
        {"a later version of our layout", seal(valid.propertyList, valid.objects, 2), Case::unsupportedStoreLayout},
        {"only the magic", Bytes{'C', 'o', 'r', 'e', 'D', 'a', 't', 'a'}, Case::damagedStore},
    };
    // The magic is lower-cased after sealing, so the checksum no longer matches. The result is
    // still notAStore, so the magic is checked before the checksum.
    rows[2].file[0] = 'c';
    for (const Row& row : rows) {
        std::string description;
        EXPECT_EQ(failureOf(row.file, model, &description), row.expected) << row.name;
        EXPECT_FALSE(description.empty()) << row.name;
    }
    std::string description;
    // rows[5] is the version-2 row; reordering the rows breaks this check.
    failureOf(rows[5].file, model, &description);
    EXPECT_EQ(description, "Unsupported store layout: version 2 of the binary store layout (this program reads version 1)");
}

TEST(BinaryStore, DamagedContentBehindAValidChecksumIsAnError) {
    const auto model = fixtures::kitchenSinkModel();
    const auto items = [](std::vector<std::string> attributes, std::vector<std::string> relationships) {
        return schema({entity("Item", std::move(attributes), std::move(relationships))});
    };
    const auto itemAndOwner = schema({entity("Item", {}, {"owner"}), entity("Owner", {}, {"partner"})});
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    // "a record cut short" ends after the text, before the flag. In "a reference to an object of
    // another entity", Item's owner points at object 0, the Item itself. In "a shared one-to-one
    // partner", both Owners point at object 2, the only Tag. "two Items with one key" repeats
    // primary key 4.
    struct Row {
        const char* name;
        Bytes file;
        const char* message;
    } rows[] = {
        {"a property list part that is none", seal(Bytes{'x'}, {}), "its property list cannot be read"},
        {"no metadata", seal(PropertyList(PropertyList::Dictionary{{"entities", PropertyList::Array{}}}).toBinary(), {}),
         "the property list has no metadata"},
        {"an entity listed twice", seal(schema({entity("Tag", {}, {}), entity("Tag", {}, {})}), Records{}.count(0).count(0).bytes),
         "the entity Tag is listed twice"},
        {"an attribute named twice", seal(items({"text", "text"}, {}), Records{}.count(0).bytes), "name text twice"},
        {"a huge record count", seal(items({}, {}), Records{}.count(huge).bytes), "fewer Item records than it says"},
        {"a record cut short", seal(items({"text", "flag"}, {}), Records{}.count(1).record(1).text("").bytes),
         "Item 1: the object part ends inside a value"},
        {"a huge text length", seal(items({"text"}, {}), Records{}.count(1).record(1).u8(4).u64(huge).bytes),
         "Item 1: the object part ends inside a text"},
        {"an unknown value kind", seal(items({"text"}, {}), Records{}.count(1).record(1).u8(9).bytes), "unknown kind"},
        {"a Boolean of 2", seal(items({"flag"}, {}), Records{}.count(1).record(1).u8(3).u8(2).bytes), "neither 0 nor 1"},
        {"a value of the wrong type", seal(items({"flag"}, {}), Records{}.count(1).record(1).text("yes").bytes),
         "Item 1: flag:"},
        {"a huge reference count", seal(items({}, {"parent"}), Records{}.count(1).record(1).u64(huge).bytes),
         "fewer references than it says"},
        {"a dangling reference", seal(items({}, {"parent"}), Records{}.count(1).record(1).refs({7}).bytes),
         "Item 1: parent refers to object number 7, which is not in the store"},
        {"a reference to an entity the model lacks",
         seal(schema({entity("Gone", {}, {}), entity("Item", {}, {"parent"})}),
              Records{}.count(1).record(1).count(1).record(1).refs({0}).bytes),
         "an entity the model does not have"},
        {"a reference to an object of another entity",
         seal(itemAndOwner, Records{}.count(1).record(1).refs({0}).count(1).record(1).refs({}).bytes),
         "instead of a Owner"},
        {"bytes after the last record", seal(items({}, {}), Records{}.count(0).u8(0).bytes), "after its last record"},
        {"two Items with one key", seal(items({}, {}), Records{}.count(2).record(4).record(4).bytes),
         "two Item objects with primary key 4"},
        {"a shared one-to-one partner",
         seal(schema({entity("Owner", {}, {"partner"}), entity("Tag", {}, {})}),
              Records{}.count(2).record(1).refs({2}).record(2).refs({2}).count(1).record(1).bytes),
         "is the partner of two objects"},
    };
    for (const Row& row : rows) {
        std::string description;
        EXPECT_EQ(failureOf(row.file, *model, &description), Case::damagedStore) << row.name;
        // The message only has to appear somewhere inside the description.
        EXPECT_NE(description.find(row.message), std::string::npos) << row.name << ": " << description;
    }
}

// The references of a cycle of parents are sound: it reads as stored, and the classes that walk a
// hierarchy keep their walks bounded.
TEST(BinaryStore, AParentCycleReadsAsStored) {
    const auto model = fixtures::kitchenSinkModel();
    const auto items = schema({entity("Item", {}, {"parent"})});
    const struct {
        const char* name;
        Bytes file;
        std::vector<std::size_t> parents; // of each record, by position
    } rows[] = {
        {"a parent cycle",
         seal(items, Records{}.count(3).record(1).refs({1}).record(2).refs({2}).record(3).refs({1}).bytes), {1, 2, 1}},
        {"its own parent", seal(items, Records{}.count(1).record(1).refs({0}).bytes), {0}},
    };
    // The position of the parent relationship within relationshipValues.
    const std::size_t parent = model->entityNamed("Item").relationship("parent")->index;
    for (const auto& row : rows) {
        // Decoding and validation run separately, so ASSERT_NO_THROW covers validation alone.
        StoreContents contents = decodeBinaryStore(row.file, *model, "store");
        ASSERT_NO_THROW(validateStoreContents(*model, contents, "store")) << row.name;
        std::vector<std::size_t> parents;
        // at(0) is the first reference and throws if there is none.
        for (const ObjectRecord& r : contents.objects) parents.push_back(r.relationshipValues[parent].at(0));
        EXPECT_EQ(parents, row.parents) << row.name;
    }
}

TEST(BinaryStore, StoresOfOtherModelVersionsOpenByName) {
    using T = AttributeType;
    // Builds a model with an Item entity and, when withOld is set, an Old entity.
    auto version = [](std::vector<AttributeDescription> attributes, bool withOld) {
        std::vector<EntityDescription> entities;
        entities.emplace_back("Item", std::move(attributes), std::vector<RelationshipDescription>{});
        if (withOld)
            entities.emplace_back("Old", std::vector<AttributeDescription>{{.name = "x", .attributeType = T::stringAttributeType}},
                                  std::vector<RelationshipDescription>{});
        return ManagedObjectModel::make(std::move(entities));
    };
    const auto older = version({{.name = "gone", .attributeType = T::stringAttributeType},
                                {.name = "label", .attributeType = T::stringAttributeType}},
                               true);
    const auto newer = version({{.name = "label", .attributeType = T::stringAttributeType},
                                {.name = "fresh", .attributeType = T::integer64AttributeType, .defaultValue = std::int64_t{7}}},
                               false);
    TemporaryDirectory dir;
    const auto url = dir.path() / "versions.store";
    {
        auto store = load(url, older, std::string(BinaryStoreType));
        auto& item = store.context().insertNewObject("Item");
        item.setValue("gone", std::string("dropped"));
        item.setValue("label", std::string("kept"));
        store.context().insertNewObject("Old");
        store.context().save();
    }
    // The newer model drops "gone" and Old and adds "fresh". "label" is matched by name, and
    // "fresh" takes its default of 7.
    auto loaded = load(url, newer, std::string(BinaryStoreType));
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    const auto items = loaded.all("Item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->stringValue("label"), "kept");
    EXPECT_EQ(items[0]->int64Value("fresh"), 7);
}

TEST(BinaryStore, SecureDecodingAdmitsOnlyTheNamedArchivedClasses) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    // Written without the option, so nothing is checked on the way in.
    {
        auto store = load(url, documentModel(), std::string(BinaryStoreType));
        auto& cluster = store.context().insertNewObject("Cluster");
        // Raw bytes that are not an archive are stored in the colour attribute.
        cluster.setValue("color", Bytes{1, 2, 3});
        cluster.setFontValue("font", ArchivedFont{.name = "Helvetica", .size = 12});
        store.context().save();
    }
    // Opens the store with the secure-decoding class list as an option and records any load error
    // from the callback.
    auto open = [&](std::vector<std::string> classes) {
        fixtures::Loaded loaded{std::make_unique<PersistentContainer>("test", documentModel()), std::nullopt};
        PersistentStoreDescription description{.url = url, .type = std::string(BinaryStoreType)};
        description.setOption(std::move(classes), std::string(BinaryStoreSecureDecodingClassesKey));
        loaded.container->setPersistentStoreDescriptions({description});
        loaded.container->loadPersistentStores([&](const auto&, const ObjectStoreError* e) {
            if (e) loaded.error = *e;
        });
        return loaded;
    };
    auto refused = open({"NSColor", "NSFont"});
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->case_(), Case::damagedStore);
    // rfind(prefix, 0) == 0 checks that the description begins with the prefix.
    EXPECT_EQ(refused.error->description().rfind("Damaged store: Cluster 1: color: Archive is malformed", 0), 0u)
        << refused.error->description();

    // Without the option the bytes load unchecked; the colour is an error of that one value.
    auto unchecked = load(url, documentModel(), std::string(BinaryStoreType));
    ASSERT_FALSE(unchecked.error);
    ManagedObject& cluster = *unchecked.all("Cluster").at(0);
    EXPECT_FALSE(cluster.colorValue("color").ok());
    // Replacing the colour with a valid one and saving leaves the font as the only archived value.
    cluster.setColorValue("color", ArchivedColor::deviceWhite(0.5));
    unchecked.context().save();
    EXPECT_FALSE(open({"NSColor", "NSFont"}).error);
    auto colourOnly = open({"NSColor"});
    ASSERT_TRUE(colourOnly.error);
    EXPECT_EQ(colourOnly.error->description(),
              "Damaged store: Cluster 1: font: Archived class NSFont is not allowed here (expected NSColor)");

    // A save never writes what the option would refuse.
    auto checked = open({"NSColor", "NSFont"});
    ASSERT_FALSE(checked.error);
    // Sets raw non-archive bytes again, so the save must throw storeWriteFailed.
    checked.all("Cluster").at(0)->setValue("color", Bytes{4, 5, 6});
    try {
        checked.context().save();
        ADD_FAILURE() << "saved";
    } catch (const ObjectStoreError& e) {
        EXPECT_EQ(e.case_(), Case::storeWriteFailed);
    }
    // After the failed save the file still opens with both classes, so the stored colour was left
    // as it was.
    EXPECT_FALSE(open({"NSColor", "NSFont"}).error);
}

TEST(BinaryStore, OtherFilesAndLocations) {
    TemporaryDirectory dir;
    const auto sqliteFile = dir.path() / "doc.sqlite";
    fixtures::writeSmallDocument(sqliteFile);
    auto asBinary = load(sqliteFile, documentModel(), std::string(BinaryStoreType));
    ASSERT_TRUE(asBinary.error);
    EXPECT_EQ(asBinary.error->case_(), Case::notAStore);
    // A directory is refused as notAStore.
    EXPECT_EQ(load(dir.path(), documentModel(), std::string(BinaryStoreType)).error->case_(), Case::notAStore);
    EXPECT_EQ(load(dir.path() / "missing", documentModel(), std::string(BinaryStoreType), true).error->case_(),
              Case::storeNotFound);
    // A new store is made by the first save, and nothing is left beside it.
    std::filesystem::create_directory(dir.path() / "new");
    const auto fresh = dir.path() / "new" / "fresh.store";
    {
        auto store = load(fresh, fixtures::kitchenSinkModel(), std::string(BinaryStoreType));
        ASSERT_FALSE(store.error);
        store.context().insertNewObject("Tag");
        store.context().save();
    }
    std::size_t files = 0;
    // Counts the directory entries: only the store file may remain.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path() / "new")) ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(load(fresh, fixtures::kitchenSinkModel(), std::string(BinaryStoreType)).all("Tag").size(), 1u);
}

TEST(BinaryStore, TheHeaderIsCheckedAgainstTheFileSizeBeforeTheRestIsRead) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.ebrin";
    fixtures::writeSmallDocument(url, BinaryStoreType);
    const Bytes file = fileBytes(url);
    // ru_maxrss is the process's peak resident size, so the difference below only grows if the
    // load raises that peak.
    auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };

    // A valid store followed by four gigabytes of a hole: read whole, it would cost that much memory.
    std::filesystem::resize_file(url, std::uint64_t{4} << 30);
    const long before = peakKilobytes();
    auto loaded = load(url, documentModel(), std::string(BinaryStoreType));
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->description(), "Damaged store: the file goes on after its end");
    // 256 * 1024 kilobytes, as the lambda's name takes the unit, is 256 MiB.
    EXPECT_LT(peakKilobytes() - before, 256 * 1024) << "kilobytes more at the peak";

    // Part lengths beyond the file's end are refused before anything is allocated for them.
    Bytes claimsMore = file;
    // Sets bytes 24 to 31, the object-part length, to 0x7F, a length far beyond the file's size.
    for (unsigned i = 0; i < 8; ++i) claimsMore[24 + i] = 0x7F;
    zgtest::writeFileBytes(url, std::string(claimsMore.begin(), claimsMore.end()));
    loaded = load(url, documentModel(), std::string(BinaryStoreType));
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->description(), "Damaged store: the file is shorter than its header says (it was cut off)");

    // Only the header: each cut the header check sees first.
    zgtest::writeFileBytes(url, std::string(file.begin(), file.begin() + 20));
    EXPECT_EQ(load(url, documentModel(), std::string(BinaryStoreType)).error->description(),
              "Damaged store: the file ends inside its header");
    // Restoring the original bytes makes the file load again.
    zgtest::writeFileBytes(url, std::string(file.begin(), file.end()));
    EXPECT_FALSE(load(url, documentModel(), std::string(BinaryStoreType)).error);
}
