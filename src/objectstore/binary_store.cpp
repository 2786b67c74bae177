/*
 * Reads and writes a store kept in one file: a 32-byte header (the "CoreData" magic, the layout
 * tag, a 32-bit version, then the byte lengths of the two parts), a binary property list holding
 * the metadata and the entity schema as written, an object part of little-endian records grouped
 * by entity, and a CRC-32 of everything before it. encodeBinaryStore numbers the objects in entity
 * order and writes each reference as such a number. Reader checks the header and checksum, matches
 * the stored names against the model, reads the records, then turns the numbers into positions in
 * the contents. BinaryStore::readAll reads no more than the checked header declares, and writeAll
 * replaces the file only once the new one is complete.
 */
#include "objectstore/binary_store.hpp"

#include "objectstore/archive/archive.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/uuid.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

namespace objectstore {
namespace {

// Bytes 0 to 7 of the header; a file that does not start with them is reported as not a store at
// all.
constexpr std::string_view magic = "CoreData";
// Bytes 8 to 11, followed by the version at 12, the property list length at 16 and the object part
// length at 24.
constexpr std::string_view layoutTag = "ZGBS";
constexpr std::uint32_t layoutVersion = 1;
constexpr std::size_t headerSize = 32;
constexpr std::size_t checksumSize = 4;
// Marks an object number whose record was skipped because its entity is not in the model; also the
// clamp for reference numbers too large for size_t.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The byte written before each attribute value; these numbers are part of the file layout, so
// changing one makes older files unreadable.
enum ValueKind : std::uint8_t {
    noValueKind = 0,
    integerKind = 1,
    realKind = 2,
    booleanKind = 3,
    textKind = 4,
    dateKind = 5,
    dataKind = 6,
};

// The last byte is the most significant: bytes 01 02 with width 2 give 0x0201, that is 513.
std::uint64_t littleEndian(const std::uint8_t* p, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = width; i-- > 0;) v = (v << 8) | p[i];
    return v;
}

std::string objectName(const std::string& entity, std::int64_t primaryKey) {
    return entity + " " + std::to_string(primaryKey);
}

// ---- Writing

class Output {
public:
    // Appends everything little-endian to bytes, the buffer that becomes the file.
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    // Written as its two's-complement bit pattern, so -1 becomes eight 0xFF bytes and reads back
    // as -1 through Input::i64.
    void i64(std::int64_t v) { put(static_cast<std::uint64_t>(v), 8); }
    // The double's exact bit pattern, so NaN and negative zero survive a round trip.
    void f64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }
    void raw(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void raw(std::span<const std::uint8_t> s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // Overwrites eight bytes that must already exist; encodeBinaryStore reserves them first with
    // u64(0).
    void patch64(std::size_t at, std::uint64_t v) {
        for (unsigned i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    Bytes bytes;

private:
    void put(std::uint64_t v, unsigned width) {
        for (unsigned i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// One kind byte, then the payload: 8 bytes for integers, reals and dates, 1 for Booleans, and a
// 64-bit length followed by the bytes for text and data. Any alternative not matched above is
// written as data.
void writeValue(Output& out, const AttributeValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.u8(noValueKind);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.u8(integerKind);
                out.i64(v);
            } else if constexpr (std::is_same_v<T, double>) {
                out.u8(realKind);
                out.f64(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.u8(booleanKind);
                out.u8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.u8(textKind);
                out.u64(v.size());
                out.raw(v);
            } else if constexpr (std::is_same_v<T, Date>) {
                out.u8(dateKind);
                out.f64(v.timeIntervalSinceReferenceDate);
            } else {
                out.u8(dataKind);
                out.u64(v.size());
                out.raw(v);
            }
        },
        value);
}

PropertyList textArray(const std::vector<std::string>& texts) {
    PropertyList::Array items;
    for (const auto& t : texts) items.emplace_back(t);
    return PropertyList(std::move(items));
}

// ---- Reading

// The object part, read with every length checked against what is left.
class Input {
public:
    // Keeps a reference to url, so the path must outlive the Input.
    Input(std::span<const std::uint8_t> bytes, const std::filesystem::path& url) : bytes_(bytes), url_(url) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    // Where the reader is, for messages; the record's entity name must outlive the reading of it.
    void enterRecord(const std::string* entity, std::int64_t primaryKey) {
        entity_ = entity;
        primaryKey_ = primaryKey;
    }
    void leaveRecord() { entity_ = nullptr; }

    std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(fixed(1, what)); }
    std::uint64_t u64(const char* what) { return fixed(8, what); }
    std::int64_t i64(const char* what) { return static_cast<std::int64_t>(fixed(8, what)); }
    double f64(const char* what) { return std::bit_cast<double>(fixed(8, what)); }

    // The length is compared with what is left before any cast to size_t, so a huge 64-bit length
    // fails here instead of wrapping or allocating.
    std::span<const std::uint8_t> take(std::uint64_t length, const char* what) {
        if (length > remaining()) fail(std::string("the object part ends inside ") + what);
        auto s = bytes_.subspan(pos_, static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return s;
    }

    // Messages name the record being read, e.g. "Person 7: ", while enterRecord is in effect.
    [[noreturn]] void fail(const std::string& detail) const {
        const std::string where = entity_ ? objectName(*entity_, primaryKey_) + ": " : std::string();
        throw ObjectStoreError::damagedStore(url_, where + detail);
    }

private:
    std::uint64_t fixed(unsigned width, const char* what) {
        const auto s = take(width, what);
        return littleEndian(s.data(), width);
    }

    std::span<const std::uint8_t> bytes_;
    const std::filesystem::path& url_;
    std::size_t pos_ = 0;
    const std::string* entity_ = nullptr;
    std::int64_t primaryKey_ = 0;
};

// The inverse of writeValue; text and data lengths go through take, so nothing is allocated for a
// length the part cannot hold.
AttributeValue readValue(Input& in) {
    switch (in.u8("a value")) {
    case noValueKind: return std::monostate{};
    case integerKind: return in.i64("an integer");
    case realKind: return in.f64("a number");
    case booleanKind: {
        const std::uint8_t b = in.u8("a Boolean");
        // Only 0 and 1 are accepted, so each Boolean has one byte form.
        if (b > 1) in.fail("a Boolean is neither 0 nor 1");
        return b == 1;
    }
    case textKind: {
        const auto s = in.take(in.u64("a text length"), "a text");
        return std::string(s.begin(), s.end());
    }
    case dateKind: return Date{in.f64("a date")};
    case dataKind: {
        const auto s = in.take(in.u64("a data length"), "data");
        return Bytes(s.begin(), s.end());
    }
    // fail never returns, so no value is needed after it.
    default: in.fail("a value of unknown kind");
    }
}

// The lengths of the two parts a header declares.
struct PartLengths {
    std::uint64_t propertyList = 0;
    std::uint64_t objects = 0;
};

// Checks the magic, the layout and the declared part lengths against the size of the whole file,
// given the file's first bytes (up to the header's size): what to read is known before anything
// beyond the header is read.
PartLengths checkBinaryStoreHeader(std::span<const std::uint8_t> header, std::uint64_t fileSize,
                                   const std::filesystem::path& url) {
    // Checked in this order: magic, layout tag, version, then lengths, so a foreign file is told
    // apart from a damaged one.
    const auto damaged = [&](const std::string& detail) { return ObjectStoreError::damagedStore(url, detail); };
    if (header.size() < magic.size() || std::memcmp(header.data(), magic.data(), magic.size()) != 0)
        throw ObjectStoreError::notAStore(url, "it does not start with \"CoreData\"");
    // The earlier check guarantees header.size() is at least the magic's size; only as many tag
    // bytes as the file holds are compared, so a short file with a wrong tag is reported as
    // another layout.
    const std::size_t tagBytes = std::min(header.size() - magic.size(), layoutTag.size());
    if (std::memcmp(header.data() + magic.size(), layoutTag.data(), tagBytes) != 0)
        throw ObjectStoreError::unsupportedStoreLayout(
            url, "the binary store is not in this program's own layout (binary stores written by other "
                 "programs cannot be read)");
    if (header.size() < 16) throw damaged("the file ends inside its header");
    if (const auto version = littleEndian(header.data() + 12, 4); version != layoutVersion)
        throw ObjectStoreError::unsupportedStoreLayout(url, "version " + std::to_string(version) +
                                                                " of the binary store layout (this program "
                                                                "reads version " +
                                                                std::to_string(layoutVersion) + ")");
    if (header.size() < headerSize || fileSize < headerSize + checksumSize)
        throw damaged("the file ends inside its header");
    // The bytes between header and checksum: for a 100-byte file, room is 100 - 32 - 4 = 64.
    const std::uint64_t room = fileSize - headerSize - checksumSize;
    const std::uint64_t p = littleEndian(header.data() + 16, 8);
    const std::uint64_t o = littleEndian(header.data() + 24, 8);
    // Comparing o with room - p, which cannot underflow once p <= room, avoids overflow in p + o;
    // with room 64 and p 40, any o above 24 means the file was cut off.
    if (p > room || o > room - p) throw damaged("the file is shorter than its header says (it was cut off)");
    // Together with the line above, p + o must equal room exactly: with room 64, p 40 and o 20 the
    // file has 4 bytes too many.
    if (p + o < room) throw damaged("the file goes on after its end");
    return {p, o};
}

// An entity as the file lists it, matched with the model.
struct StoredEntity {
    std::string name;
    // A stored entity the model lacks still has its records read so the object numbering stays
    // right; they are then dropped.
    const EntityDescription* entity = nullptr;                      // null: not in the model
    // Parallel to the attribute names the file lists, in that order; a null entry means the value
    // is read and thrown away.
    std::vector<const AttributeDescription*> attributes;            // null: not in the model
    std::vector<const RelationshipDescription*> relationships;      // null: not in the model, or derived
    std::int64_t primaryKeyMax = 0;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const ManagedObjectModel& model, const std::filesystem::path& url)
        : bytes_(bytes), model_(model), url_(url) {}

    // The order matters: checkHeader sets the two lengths the subspans below depend on.
    StoreContents read() {
        checkHeader();
        readPropertyListPart(bytes_.subspan(headerSize, propertyListLength_));
        readObjectPart(bytes_.subspan(headerSize + propertyListLength_, objectLength_));
        return std::move(contents_);
    }

private:
    [[noreturn]] void damaged(const std::string& detail) const { throw ObjectStoreError::damagedStore(url_, detail); }

    void checkHeader() {
        const PartLengths lengths = checkBinaryStoreHeader(bytes_.first(std::min(bytes_.size(), headerSize)),
                                                           bytes_.size(), url_);
        propertyListLength_ = static_cast<std::size_t>(lengths.propertyList);
        objectLength_ = static_cast<std::size_t>(lengths.objects);
        const std::size_t end = headerSize + propertyListLength_ + objectLength_;
        // end is the checksum's offset; the header check makes end + 4 equal the file's size, so
        // the read stays inside bytes_.
        if (crc32(bytes_.first(end)) != littleEndian(bytes_.data() + end, 4))
            damaged("its checksum does not match its content (the file was changed after it was written)");
    }

    const PropertyList& field(const PropertyList& dict, std::string_view key, const std::string& of) const {
        const PropertyList* value = dict.find(key);
        if (!value) damaged(of + " has no " + std::string(key));
        return *value;
    }

    // Duplicate names are refused, since each position in the list stands for one value per
    // record.
    std::vector<std::string> names(const PropertyList& list, const std::string& of) const {
        const auto* items = list.as<PropertyList::Array>();
        if (!items) damaged("the " + of + " are not a list");
        std::vector<std::string> out;
        std::set<std::string, std::less<>> seen;
        for (const auto& item : *items) {
            const auto* name = item.as<std::string>();
            if (!name) damaged("the " + of + " hold something other than a name");
            if (!seen.insert(*name).second) damaged("the " + of + " name " + *name + " twice");
            out.push_back(*name);
        }
        return out;
    }

    // The metadata is copied into the contents; a missing or empty store UUID gets a fresh one and
    // a missing store type is filled in.
    void readPropertyListPart(std::span<const std::uint8_t> part) {
        PropertyList root;
        try {
            root = PropertyList::fromBinary(part);
        } catch (const PropertyListError& e) {
            damaged(std::string("its property list cannot be read: ") + e.what());
        }
        if (!root.is<PropertyList::Dictionary>()) damaged("its property list is not a dictionary");
        const PropertyList& metadata = field(root, "metadata", "the property list");
        if (!metadata.is<PropertyList::Dictionary>()) damaged("the metadata is not a dictionary");
        contents_.metadata = metadata;
        const auto* id = metadata.find(StoreUUIDKey);
        if (!id || !id->as<std::string>() || id->as<std::string>()->empty())
            contents_.metadata.set(std::string(StoreUUIDKey), makeUUIDString());
        if (!metadata.find(StoreTypeKey)) contents_.metadata.set(std::string(StoreTypeKey), std::string(BinaryStoreType));

        const auto* entities = field(root, "entities", "the property list").as<PropertyList::Array>();
        if (!entities) damaged("the entities are not a list");
        std::set<std::string, std::less<>> seen;
        // Indexed by the model's entity index; entities the file does not list keep 0.
        contents_.primaryKeyMaxima.assign(model_.entities().size(), 0);
        for (const PropertyList& e : *entities) {
            if (!e.is<PropertyList::Dictionary>()) damaged("an entity of the list is not a dictionary");
            StoredEntity stored;
            const auto* name = field(e, "name", "an entity of the list").as<std::string>();
            if (!name) damaged("an entity's name is not text");
            stored.name = *name;
            if (!seen.insert(stored.name).second) damaged("the entity " + stored.name + " is listed twice");
            const std::string of = "entity " + stored.name;
            const auto* max = field(e, "primaryKeyMax", of).as<std::int64_t>();
            if (!max) damaged("the primaryKeyMax of " + of + " is not an integer");
            // A negative maximum is clamped to 0.
            stored.primaryKeyMax = std::max<std::int64_t>(*max, 0);
            stored.entity = model_.entity(stored.name);
            for (const auto& a : names(field(e, "attributes", of), "attributes of " + of))
                stored.attributes.push_back(stored.entity ? stored.entity->attribute(a) : nullptr);
            for (const auto& r : names(field(e, "relationships", of), "relationships of " + of)) {
                const RelationshipDescription* rel = stored.entity ? stored.entity->relationship(r) : nullptr;
                // A relationship the model does not persist counts as unknown: its references are
                // read and dropped.
                stored.relationships.push_back(rel && rel->isPersisted ? rel : nullptr);
            }
            if (stored.entity) contents_.primaryKeyMaxima[stored.entity->index()] = stored.primaryKeyMax;
            entities_.push_back(std::move(stored));
        }
    }

    // Entity groups come in the file's list order, each starting with its record count; an object
    // number is a record's place across all groups, and positions maps it to the contents.
    void readObjectPart(std::span<const std::uint8_t> part) {
        Input in(part, url_);
        std::vector<std::size_t> positions; // per object number: its position in the contents, or none
        for (const StoredEntity& stored : entities_) {
            const std::uint64_t count = in.u64("a record count");
            // The smallest record: keys, one kind byte per attribute, one count per relationship.
            const std::uint64_t smallest = 16 + stored.attributes.size() + 8 * stored.relationships.size();
            if (count > in.remaining() / smallest)
                in.fail("the object part holds fewer " + stored.name + " records than it says");
            for (std::uint64_t n = 0; n < count; ++n) readRecord(in, stored, positions);
        }
        if (!in.atEnd()) in.fail("the object part goes on after its last record");
        resolveReferences(positions);
    }

    // Every record, kept or not, pushes one entry to positions, so the entry at n is the object
    // numbered n.
    void readRecord(Input& in, const StoredEntity& stored, std::vector<std::size_t>& positions) {
        const std::int64_t primaryKey = in.i64("a primary key");
        const std::int64_t version = in.i64("a version");
        in.enterRecord(&stored.name, primaryKey);
        ObjectRecord* record = nullptr;
        if (stored.entity) {
            // Model attributes the file does not list keep their defaults; listed ones are
            // overwritten below.
            ObjectRecord r = contents_.makeRecord(*stored.entity, primaryKey);
            r.version = version;
            for (const auto& a : stored.entity->attributes()) r.attributeValues[a.index] = StoredValue(a.defaultValue);
            positions.push_back(contents_.objects.size());
            contents_.objects.push_back(std::move(r));
            // Points into contents_.objects and is used only for this record, before anything else
            // is pushed.
            record = &contents_.objects.back();
        } else {
            positions.push_back(none);
        }
        for (const AttributeDescription* a : stored.attributes) {
            AttributeValue value = readValue(in);
            if (record && a) record->attributeValues[a->index] = StoredValue(value);
        }
        for (const RelationshipDescription* rel : stored.relationships) {
            const std::uint64_t count = in.u64("a reference count");
            // Each reference is 8 bytes, so the count is bounded by what remains before reserve
            // allocates for it.
            if (count > in.remaining() / 8) in.fail("a relationship holds fewer references than it says");
            References* targets = record && rel ? &record->relationshipValues[rel->index] : nullptr;
            if (targets) targets->reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint64_t number = in.u64("a reference");
                // Kept as object numbers for now; resolveReferences replaces them once every
                // record has been read.
                if (targets) targets->push_back(static_cast<std::size_t>(std::min<std::uint64_t>(number, none)));
            }
        }
        in.leaveRecord();
    }

    // Object numbers become positions in the contents.
    void resolveReferences(const std::vector<std::size_t>& positions) {
        for (ObjectRecord& r : contents_.objects) {
            for (const auto& rel : r.entity->relationships()) {
                for (std::size_t& target : r.relationshipValues[rel.index]) {
                    if (target < positions.size() && positions[target] != none) {
                        target = positions[target];
                        continue;
                    }
                    const std::string where = objectName(r.entity->name(), r.primaryKey) + ": " + rel.name;
                    if (target >= positions.size())
                        damaged(where + " refers to object number " + std::to_string(target) + ", which is not in the store");
                    damaged(where + " refers to an object of an entity the model does not have");
                }
            }
        }
    }

    // References to the caller's bytes, model and path; decodeBinaryStore keeps its Reader only
    // for the one call to read.
    std::span<const std::uint8_t> bytes_;
    const ManagedObjectModel& model_;
    const std::filesystem::path& url_;
    std::size_t propertyListLength_ = 0;
    std::size_t objectLength_ = 0;
    std::vector<StoredEntity> entities_;
    StoreContents contents_;
};

// ---- Secure decoding of archived values

std::optional<std::vector<std::string>> secureDecodingClasses(const PersistentStoreDescription& description) {
    // No option, or one of another type, means no check; a single string counts as a list of one.
    // An empty list is returned as such, so every archived value is then checked against no
    // classes.
    const auto it = description.options.find(BinaryStoreSecureDecodingClassesKey);
    if (it == description.options.end()) return std::nullopt;
    if (const auto* list = std::get_if<std::vector<std::string>>(&it->second)) return *list;
    if (const auto* one = std::get_if<std::string>(&it->second)) return std::vector<std::string>{*one};
    return std::nullopt;
}

// The first archived value that secure decoding with the classes refuses, described.
std::optional<std::string> refusedArchivedValue(const StoreContents& contents, const std::vector<std::string>& classes) {
    // Only data values of attributes that hold keyed archives are checked; the first refusal is
    // returned, named by object and attribute.
    for (const ObjectRecord& r : contents.objects) {
        if (!r.entity) continue;
        for (const AttributeDescription& a : r.entity->attributes()) {
            if (!holdsKeyedArchives(a) || a.index >= r.attributeValues.size()) continue;
            const AttributeValue value = r.attributeValues[a.index].value();
            const auto* bytes = std::get_if<Bytes>(&value);
            if (!bytes) continue;
            if (auto error = checkArchivedObject(*bytes, classes))
                return objectName(r.entity->name(), r.primaryKey) + ": " + a.name + ": " + error->description();
        }
    }
    return std::nullopt;
}

} // namespace

// The common reflected CRC-32 with polynomial 0xEDB88320; the check value for "123456789" is
// 0xCBF43926.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // Built once, on first use, as a function-local static.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Objects are numbered in the order they are written: with contents [B0, A0, B1] and model order
// A, B, A0 becomes 0, B0 1 and B1 2, and each reference is written as its target's number.
Bytes encodeBinaryStore(const ManagedObjectModel& model, const StoreContents& contents, const std::filesystem::path& url) {
    auto failed = [&](const std::string& detail) { return ObjectStoreError::storeWriteFailed(url, detail); };
    const auto& objects = contents.objects;

    // Records grouped by entity in model order, each group in the order of the contents.
    std::vector<std::vector<std::size_t>> byEntity(model.entities().size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectRecord& r = objects[i];
        // Entities from another model are refused, since their index could not name the right
        // group.
        if (!r.entity || r.entity->model() != &model) throw failed("an object of an entity the model does not know");
        // The shape check lets the loops below index values by each description's index.
        if (r.attributeValues.size() != r.entity->attributes().size() ||
            r.relationshipValues.size() != r.entity->relationships().size())
            throw failed("an object of " + r.entity->name() + " does not fit its entity");
        byEntity[r.entity->index()].push_back(i);
    }
    std::vector<std::uint64_t> numbers(objects.size());
    std::uint64_t next = 0;
    for (const auto& group : byEntity)
        for (std::size_t i : group) numbers[i] = next++;

    PropertyList::Array entities;
    for (const EntityDescription& e : model.entities()) {
        std::vector<std::string> attributes, relationships;
        for (const auto& a : e.attributes()) attributes.push_back(a.name);
        for (const auto& r : e.relationships())
            if (r.isPersisted) relationships.push_back(r.name);
        // The saved maximum is kept even when the objects that reached it are gone, and is raised
        // by any larger key present.
        std::int64_t max = e.index() < contents.primaryKeyMaxima.size() ? contents.primaryKeyMaxima[e.index()] : 0;
        for (std::size_t i : byEntity[e.index()]) max = std::max(max, objects[i].primaryKey);
        entities.emplace_back(PropertyList::Dictionary{
            {"name", e.name()},
            {"attributes", textArray(attributes)},
            {"relationships", textArray(relationships)},
            {"primaryKeyMax", max},
        });
    }
    // Metadata that is not a dictionary is replaced by an empty one; the store type is always set
    // to the binary type.
    PropertyList metadata = contents.metadata.is<PropertyList::Dictionary>() ? contents.metadata : PropertyList();
    metadata.set(std::string(StoreTypeKey), std::string(BinaryStoreType));
    if (const auto* id = metadata.find(StoreUUIDKey); !id || !id->as<std::string>() || id->as<std::string>()->empty())
        metadata.set(std::string(StoreUUIDKey), makeUUIDString());

    Output out;
    out.raw(magic);
    out.raw(layoutTag);
    out.u32(layoutVersion);
    // The two part lengths, unknown until both parts are written.
    out.u64(0); // lengths, filled in below
    out.u64(0);
    try {
        out.raw(PropertyList(PropertyList::Dictionary{{"metadata", std::move(metadata)}, {"entities", std::move(entities)}})
                    .toBinary());
    } catch (const PropertyListError& e) {
        throw failed(e.what());
    }
    const std::size_t objectPart = out.bytes.size();
    for (const EntityDescription& e : model.entities()) {
        out.u64(byEntity[e.index()].size());
        for (std::size_t i : byEntity[e.index()]) {
            const ObjectRecord& r = objects[i];
            out.i64(r.primaryKey);
            out.i64(r.version);
            // Every attribute is written, in entity order, matching the names written above.
            for (const StoredValue& value : r.attributeValues) writeValue(out, value.value());
            for (const auto& rel : e.relationships()) {
                // Skipped here as in the relationships list above, so the reader's
                // per-relationship counts line up.
                if (!rel.isPersisted) continue;
                const auto& targets = r.relationshipValues[rel.index];
                out.u64(targets.size());
                for (std::size_t t : targets) {
                    // Targets are positions in contents.objects; numbers maps each to its place in
                    // the file.
                    if (t >= objects.size())
                        throw failed(objectName(e.name(), r.primaryKey) + ": " + rel.name + " refers to a missing object");
                    out.u64(numbers[t]);
                }
            }
        }
    }
    // The property list runs from the end of the header to objectPart.
    out.patch64(16, objectPart - headerSize);
    out.patch64(24, out.bytes.size() - objectPart);
    // The checksum covers the header and both parts, as Reader::checkHeader expects.
    out.u32(crc32(out.bytes));
    return std::move(out.bytes);
}

StoreContents decodeBinaryStore(std::span<const std::uint8_t> bytes, const ManagedObjectModel& model,
                                const std::filesystem::path& url) {
    return Reader(bytes, model, url).read();
}

// With no file to read, the store starts empty.
StoreContents BinaryStore::readAll(const ManagedObjectModel& model) {
    if (!hasFileToRead()) return emptyStoreContents(model, type());
    // The header first: the part lengths it declares are checked against the file's real size
    // before anything else is read, so a short file, or a long (or sparse) one behind a small
    // header, fails at once, and no more is read than the header declares and the file holds.
    Bytes bytes;
    {
        // O_CLOEXEC keeps the descriptor out of child processes; O_NOCTTY keeps a terminal from
        // becoming the controlling one.
        const int fd = ::open(url().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) throw ObjectStoreError::storeReadFailed(url(), std::string("cannot open the file: ") + std::strerror(errno));
        // Closes the descriptor on every path out of the block, thrown errors included.
        const struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        // pread can return fewer bytes than asked for or be interrupted, so it loops; 0 before
        // count means the file shrank after fstat.
        const auto readAt = [&](std::uint8_t* into, std::size_t count, std::uint64_t offset) {
            std::size_t done = 0;
            while (done < count) {
                const ssize_t n = ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throw ObjectStoreError::storeReadFailed(url(), std::string("cannot read the file: ") + std::strerror(errno));
                if (n == 0) throw ObjectStoreError::storeReadFailed(url(), "the file became shorter while it was read");
                done += static_cast<std::size_t>(n);
            }
        };
        struct stat st {};
        // Only regular files are read; st_size means nothing reliable for others.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            throw ObjectStoreError::storeReadFailed(url(), "cannot read the file");
        const auto size = static_cast<std::uint64_t>(st.st_size);
        std::array<std::uint8_t, headerSize> header{};
        // A file shorter than 32 bytes yields a shorter header span, which the check reports as
        // damage.
        const std::size_t headerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, headerSize));
        readAt(header.data(), headerBytes, 0);
        const PartLengths lengths = checkBinaryStoreHeader(std::span(header).first(headerBytes), size, url());
        // By the header check this equals the file's size.
        const std::uint64_t total = headerSize + lengths.propertyList + lengths.objects + checksumSize;
        // Guards builds where size_t is narrower than 64 bits.
        if (total > std::numeric_limits<std::size_t>::max() || total > bytes.max_size())
            throw ObjectStoreError::storeReadFailed(url(), "the file is too large to read");
        bytes.resize(static_cast<std::size_t>(total));
        // The whole header is copied; a file shorter than 32 bytes was already refused, so every
        // copied byte was read.
        std::copy(header.begin(), header.end(), bytes.begin());
        readAt(bytes.data() + headerSize, bytes.size() - headerSize, headerSize);
    }
    StoreContents contents = decodeBinaryStore(bytes, model, url());
    // The archived values are checked after decoding, so a refused value fails the whole read.
    if (const auto classes = secureDecodingClasses(description()))
        if (auto refused = refusedArchivedValue(contents, *classes)) throw ObjectStoreError::damagedStore(url(), *refused);
    return contents;
}

void BinaryStore::writeAll(const ManagedObjectModel& model, const StoreContents& contents) {
    if (isReadOnly()) throw ObjectStoreError::readOnlyStore(url());
    // Refused values are caught before anything is encoded or written.
    if (const auto classes = secureDecodingClasses(description()))
        if (auto refused = refusedArchivedValue(contents, *classes)) throw ObjectStoreError::storeWriteFailed(url(), *refused);
    const Bytes bytes = encodeBinaryStore(model, contents, url());

    // A reader never sees half a store: the new file takes the old one's place once complete.
    std::filesystem::path scratch = url();
    // A unique suffix keeps concurrent writers from sharing a scratch file.
    scratch += ".saving-" + makeUUIDString();
    std::error_code ec;
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (!out) throw ObjectStoreError::storeWriteFailed(url(), "cannot create a file beside the store");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            // Errors from removing the scratch file are ignored; the write error is what gets
            // reported.
            std::filesystem::remove(scratch, ec);
            throw ObjectStoreError::storeWriteFailed(url(), "cannot write the file");
        }
    }
    // The rename replaces the store only with a file that was written completely.
    std::filesystem::rename(scratch, url(), ec);
    if (ec) {
        // The message is saved before ec is reused by remove.
        const std::string reason = ec.message();
        std::filesystem::remove(scratch, ec);
        throw ObjectStoreError::storeWriteFailed(url(), reason);
    }
}

} // namespace objectstore
