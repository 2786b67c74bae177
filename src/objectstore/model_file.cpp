/*
 * Turns model files into ManagedObjectModels. A file is read whole under a size cap and parsed as
 * an XML property list. Reader then walks its dictionaries into entity, attribute and relationship
 * descriptions and hands them to ManagedObjectModel::make for validation. ModelResourceReader's
 * accessors turn every missing or mistyped key into ObjectStoreError::invalidModel naming the file
 * and the place in the model. loadManagedObjectModel accepts either one model file or a directory
 * whose VersionInfo.plist names the current version's file.
 */
#include "objectstore/model_file.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/property_list.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace objectstore {
namespace {

// 16 shifted left by 20 is 16,777,216 bytes, i.e. 16 MiB.
constexpr std::uintmax_t maxModelFileSize = std::uintmax_t{16} << 20;

} // namespace

std::string readModelFile(const std::filesystem::path& url) {
    std::error_code ec;
    // A missing path, a directory, or an error while checking all count as no model.
    if (!std::filesystem::is_regular_file(url, ec)) throw ObjectStoreError::modelNotFound(url);
    const auto size = std::filesystem::file_size(url, ec);
    // ec also carries a failure of file_size, so a size that cannot be read is refused like an
    // oversized file.
    if (ec || size > maxModelFileSize) throw ObjectStoreError::invalidModel(url, "cannot read " + url.string());
    std::ifstream in(url, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw ObjectStoreError::invalidModel(url, "cannot read " + url.string());
    return text.str();
}

[[noreturn]] void ModelResourceReader::fail(const std::string& detail) const {
    // Every error from the reader names the same source file.
    throw ObjectStoreError::invalidModel(source, detail);
}

// For required keys; a missing key fails with the place in the model, e.g. "entity Note: missing
// name".
const PropertyList& ModelResourceReader::require(const PropertyList& dict, std::string_view key,
                                                 const std::string& where) const {
    const PropertyList* v = dict.find(key);
    if (!v) fail(where + ": missing " + std::string(key));
    return *v;
}

std::string ModelResourceReader::text(const PropertyList& dict, std::string_view key, const std::string& where) const {
    const auto* s = require(dict, key, where).as<std::string>();
    if (!s) fail(where + ": " + std::string(key) + " is not text");
    return *s;
}

// An absent key gives empty text, but a key that is present must still hold text.
std::string ModelResourceReader::optionalText(const PropertyList& dict, std::string_view key,
                                              const std::string& where) const {
    return dict.find(key) ? text(dict, key, where) : std::string();
}

// Absence gives the fallback; a present non-Boolean value fails rather than being coerced.
bool ModelResourceReader::flag(const PropertyList& dict, std::string_view key, bool fallback,
                               const std::string& where) const {
    const PropertyList* v = dict.find(key);
    if (!v) return fallback;
    const auto* b = v->as<bool>();
    if (!b) fail(where + ": " + std::string(key) + " is not a Boolean");
    return *b;
}

// Same rule as flag: absent keys give the fallback, and a value of any other kind fails.
std::int64_t ModelResourceReader::integer(const PropertyList& dict, std::string_view key, std::int64_t fallback,
                                          const std::string& where) const {
    const PropertyList* v = dict.find(key);
    if (!v) return fallback;
    const auto* i = v->as<std::int64_t>();
    if (!i) fail(where + ": " + std::string(key) + " is not an integer");
    return *i;
}

const PropertyList::Array& ModelResourceReader::array(const PropertyList& dict, std::string_view key,
                                                      const std::string& where) const {
    // A shared empty array, so an absent key makes callers loop zero times and the returned
    // reference stays valid.
    static const PropertyList::Array none;
    const PropertyList* v = dict.find(key);
    if (!v) return none;
    const auto* a = v->as<PropertyList::Array>();
    if (!a) fail(where + ": " + std::string(key) + " is not an array");
    return *a;
}

namespace {

struct Reader : ModelResourceReader {
    AttributeValue value(const PropertyList& v) const {
        AttributeValue scalar;
        // Arrays and dictionaries are refused as defaults; the message does not name the
        // attribute.
        if (!scalarValue(v, scalar)) fail("a default value must be a scalar");
        return scalar;
    }

    AttributeDescription attribute(const PropertyList& dict, const std::string& where) const {
        AttributeDescription a;
        a.name = text(dict, "name", where);
        const std::string at = where + ", attribute " + a.name;
        // A missing type becomes -1, which attributeTypeFromCode rejects, so the type is required
        // in practice.
        const std::int64_t code = integer(dict, "type", -1, at);
        const auto type = attributeTypeFromCode(code);
        if (!type) fail(at + ": unsupported attribute type " + std::to_string(code));
        a.attributeType = *type;
        a.isOptional = flag(dict, "optional", true, at);
        // Without a default key the attribute keeps an empty default; make checks any default
        // against the type.
        if (const PropertyList* d = dict.find("default")) a.defaultValue = value(*d);
        a.valueTransformerName = optionalText(dict, "valueTransformerName", at);
        return a;
    }

    RelationshipDescription relationship(const PropertyList& dict, const std::string& where) const {
        RelationshipDescription r;
        r.name = text(dict, "name", where);
        const std::string at = where + ", relationship " + r.name;
        r.destinationEntityName = text(dict, "destination", at);
        r.inverseName = optionalText(dict, "inverse", at);
        r.minCount = integer(dict, "minCount", 0, at);
        // Defaults to 1, so a relationship with no maxCount is to-one.
        r.maxCount = integer(dict, "maxCount", 1, at);
        // Defaults to 1, the nullify rule; 0 through 3 are the only values DeleteRule defines.
        const std::int64_t rule = integer(dict, "deleteRule", 1, at);
        if (rule < 0 || rule > 3) fail(at + ": unknown delete rule " + std::to_string(rule));
        r.deleteRule = static_cast<DeleteRule>(rule);
        r.isOptional = flag(dict, "optional", true, at);
        r.isOrdered = flag(dict, "ordered", false, at);
        return r;
    }

    std::shared_ptr<const ManagedObjectModel> model(const PropertyList& root) const {
        if (!root.is<PropertyList::Dictionary>()) fail("the model is not a dictionary");
        std::vector<std::string> versionIdentifiers;
        // An absent versionIdentifiers array leaves the model with none.
        for (const PropertyList& id : array(root, "versionIdentifiers", "model")) {
            const auto* s = id.as<std::string>();
            if (!s) fail("a version identifier is not text");
            versionIdentifiers.push_back(*s);
        }
        std::vector<EntityDescription> entities;
        for (const PropertyList& e : array(root, "entities", "model")) {
            if (!e.is<PropertyList::Dictionary>()) fail("an entity is not a dictionary");
            // Reads the name first so every later message can say which entity it concerns.
            const std::string name = text(e, "name", "entity");
            const std::string where = "entity " + name;
            std::vector<AttributeDescription> attributes;
            for (const PropertyList& a : array(e, "attributes", where)) attributes.push_back(attribute(a, where));
            std::vector<RelationshipDescription> relationships;
            for (const PropertyList& r : array(e, "relationships", where)) relationships.push_back(relationship(r, where));
            // An empty class name here lets make fall back to the entity's name.
            entities.emplace_back(name, std::move(attributes), std::move(relationships),
                                  optionalText(e, "className", where));
        }
        // Names, uniqueness, destinations and inverses are validated by make, not by this reader.
        return ManagedObjectModel::make(std::move(entities), std::move(versionIdentifiers), source,
                                        optionalText(root, "name", "model"));
    }
};

// Turns a property-list syntax error into invalidModel naming the file.
PropertyList parse(std::string_view xml, const std::filesystem::path& source) {
    try {
        return PropertyList::fromXml(xml);
    } catch (const PropertyListError& e) {
        throw ObjectStoreError::invalidModel(source, e.what());
    }
}

} // namespace

// Any non-container value is assigned to out; arrays and dictionaries return false and leave out
// untouched.
bool scalarValue(const PropertyList& value, AttributeValue& out) {
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, PropertyList::Array> || std::is_same_v<T, PropertyList::Dictionary>) {
                return false;
            } else {
                out = x;
                return true;
            }
        },
        value.value());
}

std::shared_ptr<const ManagedObjectModel> parseModelFile(std::string_view xml, const std::filesystem::path& source) {
    // Builds the reader by aggregate initialisation, giving its base the source path used in
    // errors.
    return Reader{{source}}.model(parse(xml, source));
}

std::optional<std::filesystem::path> modelVersionFile(const std::filesystem::path& momdDirectory,
                                                      std::string_view versionName) {
    std::error_code ec;
    // Tries ".omo" before ".mom", so when both exist the first one found wins.
    for (const char* extension : {".omo", ".mom"}) {
        auto candidate = momdDirectory / (std::string(versionName) + extension);
        // An error while checking counts as no file.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<const ManagedObjectModel> loadManagedObjectModel(const std::filesystem::path& url) {
    std::error_code ec;
    // A path that is not a directory, missing ones included, is read as a single model file;
    // readModelFile then reports a missing one.
    if (!std::filesystem::is_directory(url, ec)) return parseModelFile(readModelFile(url), url);
    const auto versionInfoUrl = url / "VersionInfo.plist";
    const PropertyList versionInfo = parse(readModelFile(versionInfoUrl), versionInfoUrl);
    // The current version's name is the only key read from VersionInfo.plist.
    const PropertyList* current = versionInfo.find("NSManagedObjectModel_CurrentVersionName");
    const auto* name = current ? current->as<std::string>() : nullptr;
    if (!name) throw ObjectStoreError::invalidModel(versionInfoUrl, "no current version named");
    const auto file = modelVersionFile(url, *name);
    if (!file) throw ObjectStoreError::invalidModel(url, "no model file for the current version " + *name);
    // Errors from the version's file name that file, not the directory.
    return parseModelFile(readModelFile(*file), *file);
}

} // namespace objectstore
