/*
 * Turns mapping model files and pairs of models into EntityMappings, filling in by name whatever a
 * file leaves out. FileReader parses a property list into MappingFileContents, and resolve checks
 * those contents against the two models. resolve works in two passes. The first pairs each
 * destination entity with at most one source entity. The second builds the attribute and
 * relationship mappings, checking each relationship against that pairing. inferred runs resolve on
 * empty contents; parse and find read a file first and throw invalidModel when resolve reports a
 * problem.
 */
#include "objectstore/mapping_model.hpp"

#include "objectstore/model_file.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/property_list.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

namespace objectstore {

// What a mapping model file states; everything else maps by name.
struct MappingFileContents {
    // When neither field is set, the file gave "default", and resolve keeps the destination
    // attribute's default value.
    struct Attribute {
        std::optional<std::string> source{};
        std::optional<AttributeValue> constant{};
    };
    struct Entity {
        std::string source{};
        // Keyed by destination name; std::less<> lets entry() look keys up by string_view without
        // building a std::string.
        std::map<std::string, Attribute, std::less<>> attributes{};
        std::map<std::string, std::string, std::less<>> relationships{};
    };
    std::string sourceModel{};
    std::string destinationModel{};
    std::map<std::string, Entity, std::less<>> entities{};
};

namespace {

// Gives 0 for any non-integer type. isMappableType only compares widths after checking that both
// types are integers.
int integerWidth(AttributeType type) {
    switch (type) {
    case AttributeType::integer16AttributeType: return 16;
    case AttributeType::integer32AttributeType: return 32;
    case AttributeType::integer64AttributeType: return 64;
    default: return 0;
    }
}

// Returns a pointer to the mapped value, or nullptr when the key is absent.
template <class Map> const typename Map::mapped_type* entry(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

struct FileReader : ModelResourceReader {
    // Reports a value that is not a dictionary through fail, using `where` to name its place in
    // the file.
    const PropertyList& dictionary(const PropertyList& v, const std::string& where) const {
        if (!v.is<PropertyList::Dictionary>()) fail(where + " is not a dictionary");
        return v;
    }

    MappingFileContents read(std::string_view xml) const {
        PropertyList root;
        try {
            // Parse errors from the property list are reported through the same fail path as
            // structural errors.
            root = PropertyList::fromXml(xml);
        } catch (const PropertyListError& e) {
            fail(e.what());
        }
        dictionary(root, "the mapping model");
        MappingFileContents contents;
        contents.sourceModel = text(root, "sourceModel", "mapping model");
        contents.destinationModel = text(root, "destinationModel", "mapping model");
        for (const PropertyList& e : array(root, "entityMappings", "mapping model")) {
            // The destination name is read first so that every later message can name the entity
            // mapping it belongs to.
            const std::string destination = text(dictionary(e, "an entity mapping"), "destinationEntity", "entity mapping");
            const std::string where = "entity mapping " + destination;
            MappingFileContents::Entity entity{.source = text(e, "sourceEntity", where)};
            for (const PropertyList& a : array(e, "attributeMappings", where)) {
                const std::string name = text(dictionary(a, where + ": an attribute mapping"), "destination", where);
                const std::string at = where + ", attribute " + name;
                MappingFileContents::Attribute attribute;
                // All three keys are looked up before any is used, so that the count check below
                // can see which were present.
                const PropertyList* constant = a.find("constant");
                const PropertyList* byDefault = a.find("default");
                if (a.find("source")) attribute.source = text(a, "source", at);
                if (constant) {
                    AttributeValue value;
                    if (!scalarValue(*constant, value)) fail(at + ": a constant must be a scalar");
                    attribute.constant = std::move(value);
                }
                // "default" must be the boolean true; false or a non-boolean fails. Resetting the
                // constant leaves neither source nor constant, which resolve reads as "use the
                // default".
                if (byDefault && byDefault->as<bool>() != nullptr && *byDefault->as<bool>())
                    attribute.constant.reset();
                else if (byDefault)
                    fail(at + ": default must be true");
                // Exactly one key must be present. For example, source plus default counts 1 + 0 +
                // 1 = 2 and fails, and an empty dictionary counts 0 and fails.
                if (int(attribute.source.has_value()) + int(constant != nullptr) + int(byDefault != nullptr) != 1)
                    fail(at + ": give one of source, constant and default");
                // emplace reports a repeated destination attribute name by returning false in
                // `second`.
                if (!entity.attributes.emplace(name, std::move(attribute)).second) fail(at + ": mapped twice");
            }
            for (const PropertyList& r : array(e, "relationshipMappings", where)) {
                const std::string name = text(dictionary(r, where + ": a relationship mapping"), "destination", where);
                if (!entity.relationships.emplace(name, text(r, "source", where + ", relationship " + name)).second)
                    fail(where + ", relationship " + name + ": mapped twice");
            }
            if (!contents.entities.emplace(destination, std::move(entity)).second) fail(where + ": mapped twice");
        }
        return contents;
    }
};

} // namespace

// For example, integer16 to integer64 passes (64 >= 16), integer64 to integer32 fails, integer32
// to double passes, and double to integer32 fails because the source is not an integer.
bool isMappableType(AttributeType source, AttributeType destination) {
    if (source == destination) return true;
    if (!isIntegerType(source)) return false;
    if (isIntegerType(destination)) return integerWidth(destination) >= integerWidth(source);
    return destination == AttributeType::doubleAttributeType || destination == AttributeType::floatAttributeType;
}

std::optional<MappingModel> MappingModel::resolve(const MappingFileContents& contents,
                                                  std::shared_ptr<const ManagedObjectModel> source,
                                                  std::shared_ptr<const ManagedObjectModel> destination,
                                                  std::string& problem) {
    MappingModel mapping;
    mapping.source_ = std::move(source);
    mapping.destination_ = std::move(destination);
    auto failed = [&](std::string detail) {
        problem = std::move(detail);
        return std::nullopt;
    };
    // Every entity the file names must exist in the destination model before any pairing starts.
    for (const auto& [name, _] : contents.entities)
        if (!mapping.destination_->entity(name)) return failed("no destination entity " + name);

    // Entities first, so that relationships can check where their destinations come from.
    std::vector<const EntityDescription*> sourceOf(mapping.destination_->entities().size(), nullptr);
    std::set<const EntityDescription*> used;
    for (const EntityDescription& d : mapping.destination_->entities()) {
        const auto* stated = entry(contents.entities, d.name());
        // An entity the file names uses its stated sourceEntity; any other uses its own name. Only
        // a stated entity fails when its source is missing; an unstated one is skipped.
        const EntityDescription* s = mapping.source_->entity(stated ? std::string_view(stated->source) : d.name());
        if (stated && !s) return failed("entity " + d.name() + ": no source entity " + stated->source);
        if (!s) continue;
        // A source entity may feed only one destination. Mapping both Person and Employee from
        // Person fails here.
        if (!used.insert(s).second) return failed("entity " + s->name() + " is the source of two entities");
        sourceOf[d.index()] = s;
    }

    for (const EntityDescription& d : mapping.destination_->entities()) {
        const EntityDescription* s = sourceOf[d.index()];
        if (!s) continue;
        const auto* stated = entry(contents.entities, d.name());
        EntityMapping em{.source = s, .destination = &d};
        // Names the file gives must be real destination properties, even those that would
        // otherwise map by name.
        if (stated) {
            for (const auto& [name, _] : stated->attributes)
                if (!d.attribute(name)) return failed("entity " + d.name() + ": no attribute " + name);
            for (const auto& [name, _] : stated->relationships)
                if (!d.relationship(name)) return failed("entity " + d.name() + ": no relationship " + name);
        }
        for (const AttributeDescription& a : d.attributes()) {
            const std::string where = "entity " + d.name() + ", attribute " + a.name;
            const auto* given = stated ? entry(stated->attributes, a.name) : nullptr;
            // Starts from the destination's default. The default stays as the value when no source
            // is found, or when the file gave "default".
            AttributeMapping am{.constant = a.defaultValue};
            if (given && given->constant) {
                am.constant = *given->constant;
                // conformValue returns a message when the constant does not suit the attribute;
                // that message becomes the problem.
                if (auto wrong = conformValue(a, am.constant)) return failed(where + ": the constant does not fit: " + *wrong);
            } else if (!given || given->source) {
                // A source attribute that is missing by name leaves `source` null and keeps the
                // default. A missing source that the file named explicitly is an error.
                const std::string_view from = given ? std::string_view(*given->source) : std::string_view(a.name);
                am.source = s->attribute(from);
                if (given && !am.source) return failed(where + ": no source attribute " + std::string(from));
                if (am.source && !isMappableType(am.source->attributeType, a.attributeType))
                    return failed(where + ": " + std::string(readableName(am.source->attributeType)) + " cannot become " +
                                  std::string(readableName(a.attributeType)));
            }
            em.attributes.push_back(std::move(am));
        }
        for (const RelationshipDescription& r : d.relationships()) {
            const std::string where = "entity " + d.name() + ", relationship " + r.name;
            const auto* given = stated ? entry(stated->relationships, r.name) : nullptr;
            const RelationshipDescription* from = s->relationship(given ? std::string_view(*given) : std::string_view(r.name));
            if (given && !from) return failed(where + ": no source relationship " + *given);
            // The kinds must match, and the source relationship must point at the very entity
            // paired with this relationship's destination in the first pass. If that destination
            // entity has no source, sourceOf holds nullptr and the check fails.
            if (from && (from->isToMany() != r.isToMany() || sourceOf[r.destinationEntity->index()] != from->destinationEntity))
                return failed(where + ": it cannot come from " + s->name() + "." + from->name);
            // A null `from` means this relationship starts empty.
            em.relationships.push_back(from);
        }
        mapping.entityMappings_.push_back(std::move(em));
    }
    return mapping;
}

std::optional<MappingModel> MappingModel::inferred(std::shared_ptr<const ManagedObjectModel> source,
                                                   std::shared_ptr<const ManagedObjectModel> destination) {
    std::string problem;
    // With empty contents every property maps by name; the reason for a failure is dropped, and
    // only nullopt is returned.
    return resolve(MappingFileContents{}, std::move(source), std::move(destination), problem);
}

MappingModel MappingModel::parse(std::string_view xml, std::shared_ptr<const ManagedObjectModel> source,
                                 std::shared_ptr<const ManagedObjectModel> destination, const std::filesystem::path& url) {
    // The file's path goes to the reader so that its messages can name the file.
    const MappingFileContents contents = FileReader{{url}}.read(xml);
    std::string problem;
    auto mapping = resolve(contents, std::move(source), std::move(destination), problem);
    if (!mapping) throw ObjectStoreError::invalidModel(url, problem);
    return std::move(*mapping);
}

std::optional<MappingModel> MappingModel::find(const std::vector<Bundle>& bundles,
                                               std::shared_ptr<const ManagedObjectModel> source,
                                               std::shared_ptr<const ManagedObjectModel> destination) {
    for (const Bundle& bundle : bundles) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // A directory error ends the scan of that bundle without throwing. Only regular files
        // ending in ".cdm" are collected.
        for (std::filesystem::directory_iterator it(bundle.bundleURL(), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".cdm" && it->is_regular_file(ec)) files.push_back(it->path());
        // Sorting makes "first" mean first by file name, whatever order the directory lists
        // entries in.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string xml = readModelFile(file);
            // Each file is parsed before its model names are compared, so files for other model
            // pairs are read too.
            const MappingFileContents contents = FileReader{{file}}.read(xml);
            if (contents.sourceModel != source->name() || contents.destinationModel != destination->name()) continue;
            std::string problem;
            auto mapping = resolve(contents, source, destination, problem);
            // A matching file that does not fit its models throws; later files are not tried.
            if (!mapping) throw ObjectStoreError::invalidModel(file, problem);
            return mapping;
        }
    }
    return std::nullopt;
}

} // namespace objectstore
