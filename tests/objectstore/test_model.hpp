/*
 * Builds the read-only model shared by the store tests, with three entities (Item, Owner and Tag)
 * whose relationships name each other through inverse names. Two local lambdas shorten the
 * relationship declarations, and ManagedObjectModel::make turns the collected entity descriptions
 * into the model. Every inverse name given here points back at a relationship that names this one
 * in turn, so changing one side of a pair needs the matching change on the other.
 */
#pragma once
// A small model with every attribute type and every relationship shape, for the store tests.
#include "objectstore/model.hpp"

#include <memory>

namespace objectstore::fixtures {

inline std::shared_ptr<const ManagedObjectModel> kitchenSinkModel() {
    using T = AttributeType;
    // Declares a to-many relationship with maxCount 0. The delete rule is nullify unless the
    // caller passes another one.
    auto many = [](std::string name, std::string destination, std::string inverse,
                   DeleteRule rule = DeleteRule::nullifyDeleteRule) {
        return RelationshipDescription{.name = std::move(name), .destinationEntityName = std::move(destination),
                                       .inverseName = std::move(inverse), .maxCount = 0, .deleteRule = rule};
    };
    // Declares a to-one relationship that sets only the name, destination and inverse. Count
    // bounds and the delete rule keep RelationshipDescription's defaults.
    auto one = [](std::string name, std::string destination, std::string inverse) {
        return RelationshipDescription{.name = std::move(name), .destinationEntityName = std::move(destination),
                                       .inverseName = std::move(inverse)};
    };
    std::vector<EntityDescription> entities;
    // Item has one attribute of each type, and counter is the only one with a default (42). Its
    // relationships cover a self-referencing one-to-one pair (next/previous), a self-referencing
    // tree (parent/children), a to-many with an empty inverse name (related), and links to Owner
    // and Tag.
    entities.emplace_back(
        "Item",
        std::vector<AttributeDescription>{
            {.name = "small", .attributeType = T::integer16AttributeType},
            {.name = "medium", .attributeType = T::integer32AttributeType},
            {.name = "large", .attributeType = T::integer64AttributeType},
            {.name = "ratio", .attributeType = T::doubleAttributeType},
            {.name = "fraction", .attributeType = T::floatAttributeType},
            {.name = "text", .attributeType = T::stringAttributeType},
            {.name = "flag", .attributeType = T::booleanAttributeType},
            {.name = "when", .attributeType = T::dateAttributeType},
            {.name = "blob", .attributeType = T::binaryDataAttributeType},
            {.name = "archived", .attributeType = T::transformableAttributeType},
            {.name = "counter", .attributeType = T::integer64AttributeType, .defaultValue = std::int64_t{42}},
        },
        std::vector<RelationshipDescription>{
            one("owner", "Owner", "items"),
            many("tags", "Tag", "items"),
            one("next", "Item", "previous"),
            one("previous", "Item", "next"),
            many("related", "Item", ""),
            one("parent", "Item", "children"),
            many("children", "Item", "parent"),
        });
    // Owner.items cascades on delete, the only cascade rule in the model. Owner.partner and
    // Tag.owner name each other, which gives a one-to-one pair across two entities.
    entities.emplace_back("Owner",
                          std::vector<AttributeDescription>{{.name = "name", .attributeType = T::stringAttributeType}},
                          std::vector<RelationshipDescription>{
                              many("items", "Item", "owner", DeleteRule::cascadeDeleteRule),
                              one("partner", "Tag", "owner"),
                          });
    entities.emplace_back("Tag",
                          std::vector<AttributeDescription>{{.name = "name", .attributeType = T::stringAttributeType}},
                          std::vector<RelationshipDescription>{
                              many("items", "Item", "tags"),
                              one("owner", "Owner", "partner"),
                          });
    // The entities are moved into make. The second argument is passed here but not by the other
    // model builders shown.
    return ManagedObjectModel::make(std::move(entities), {"Test 1"});
}

} // namespace objectstore::fixtures
