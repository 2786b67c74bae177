#pragma once
// Mapping models: how the objects of a store of one model become objects of another.
//
// A mapping model maps each destination entity from one source entity (or from none: the entity
// starts empty), each destination attribute from a source attribute, a constant or its default,
// and each destination relationship from a source relationship (or from none: empty). Values
// keep their kind, except that integers may widen and become floating-point numbers.
//
// Mapping model files are XML property lists (extension "cdm") in a model bundle:
//   sourceModel, destinationModel   texts: the names of the two model versions
//   entityMappings                  array of dictionaries:
//     destinationEntity, sourceEntity  texts
//     attributeMappings                array of dictionaries: destination (text) and one of
//                                      source (text), constant (a value) or default (true)
//     relationshipMappings             array of dictionaries: destination, source (texts)
// Whatever a file leaves out maps by name: a destination entity, attribute or relationship from
// the source one of the same name, an attribute without one from its default.
#include "objectstore/bundle.hpp"
#include "objectstore/model.hpp"
#include "objectstore/values.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace objectstore {

struct AttributeMapping {
    /// The source attribute; nullptr when the value is `constant`.
    const AttributeDescription* source = nullptr;
    /// The value when there is no source attribute (the destination's default unless a constant
    /// was given).
    AttributeValue constant{};
};

struct EntityMapping {
    const EntityDescription* source = nullptr;
    const EntityDescription* destination = nullptr;
    /// One per attribute of the destination, in its order.
    std::vector<AttributeMapping> attributes{};
    /// One per relationship of the destination, in its order: the source relationship, or
    /// nullptr for none.
    std::vector<const RelationshipDescription*> relationships{};
};

struct MappingFileContents;

class MappingModel {
public:
    /// The mapping that matches everything by name: new attributes take their default, integers
    /// widen or become floating-point numbers; none when any property changes its kind otherwise
    /// (another value type, to-one against to-many, another destination).
    [[nodiscard]] static std::optional<MappingModel> inferred(std::shared_ptr<const ManagedObjectModel> source,
                                                              std::shared_ptr<const ManagedObjectModel> destination);
    /// The first mapping model file (by file name) in the bundles' top level that names the two
    /// models; none when no file does. Throws ObjectStoreError::invalidModel for a file that
    /// cannot be read or that does not fit the models it names.
    [[nodiscard]] static std::optional<MappingModel> find(const std::vector<Bundle>& bundles,
                                                          std::shared_ptr<const ManagedObjectModel> source,
                                                          std::shared_ptr<const ManagedObjectModel> destination);
    /// The mapping described by a file's text, for the two models; `url` names it in errors.
    /// Throws ObjectStoreError::invalidModel.
    [[nodiscard]] static MappingModel parse(std::string_view xml, std::shared_ptr<const ManagedObjectModel> source,
                                            std::shared_ptr<const ManagedObjectModel> destination,
                                            const std::filesystem::path& url = {});

    [[nodiscard]] const ManagedObjectModel& sourceModel() const { return *source_; }
    [[nodiscard]] const ManagedObjectModel& destinationModel() const { return *destination_; }
    /// One per destination entity that has a source entity, in the destination model's order.
    [[nodiscard]] const std::vector<EntityMapping>& entityMappings() const { return entityMappings_; }

private:
    MappingModel() = default;
    /// The mapping a mapping file states (by name where it is silent), or none with `problem` set.
    static std::optional<MappingModel> resolve(const MappingFileContents& contents,
                                               std::shared_ptr<const ManagedObjectModel> source,
                                               std::shared_ptr<const ManagedObjectModel> destination,
                                               std::string& problem);

    std::shared_ptr<const ManagedObjectModel> source_;
    std::shared_ptr<const ManagedObjectModel> destination_;
    std::vector<EntityMapping> entityMappings_;
};

/// Whether a value of the source type can be kept by an attribute of the destination type: the
/// same type, a wider integer, or an integer becoming a floating-point number.
[[nodiscard]] bool isMappableType(AttributeType source, AttributeType destination);

} // namespace objectstore
