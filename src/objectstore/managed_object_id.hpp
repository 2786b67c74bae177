#pragma once
// ManagedObjectID: the identity of a managed object. A saved object is named by its store's
// identifier, its entity and its primary key; before its first save it has a temporary id that
// names it within its context only. The text form is a URI such as
// "x-coredata://<store id>/<Entity>/p<key>", or "x-coredata:///<Entity>/t<n>" while temporary.
#include "objectstore/model.hpp"

#include <cstdint>
#include <string>

namespace objectstore {

class ManagedObjectID {
public:
    [[nodiscard]] static ManagedObjectID permanent(const EntityDescription& entity, std::string storeIdentifier,
                                                   std::int64_t primaryKey) {
        return ManagedObjectID(entity, std::move(storeIdentifier), primaryKey, false);
    }
    /// `number` tells temporary ids of one context apart.
    [[nodiscard]] static ManagedObjectID temporary(const EntityDescription& entity, std::uint64_t number) {
        return ManagedObjectID(entity, {}, static_cast<std::int64_t>(number), true);
    }

    [[nodiscard]] const EntityDescription& entity() const { return *entity_; }
    /// Empty while temporary.
    [[nodiscard]] const std::string& storeIdentifier() const { return storeIdentifier_; }
    /// The primary key, or the temporary number.
    [[nodiscard]] std::int64_t primaryKey() const { return key_; }
    [[nodiscard]] bool isTemporaryID() const { return temporary_; }
    [[nodiscard]] std::string uriRepresentation() const {
        return "x-coredata://" + storeIdentifier_ + "/" + entity_->name() + (temporary_ ? "/t" : "/p") +
               std::to_string(key_);
    }

    friend bool operator==(const ManagedObjectID& a, const ManagedObjectID& b) {
        return a.entity_ == b.entity_ && a.temporary_ == b.temporary_ && a.key_ == b.key_ &&
               a.storeIdentifier_ == b.storeIdentifier_;
    }

private:
    ManagedObjectID(const EntityDescription& entity, std::string storeIdentifier, std::int64_t key, bool temporary)
        : entity_(&entity), storeIdentifier_(std::move(storeIdentifier)), key_(key), temporary_(temporary) {}

    const EntityDescription* entity_;
    std::string storeIdentifier_;
    std::int64_t key_;
    bool temporary_;
};

} // namespace objectstore
