#pragma once
// Domain: a notation used by a legacy document, owning its node types. Its identifier text tells
// notations apart across documents.
#include "legacy/model/identifier.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Database;
class NodeType;

class Domain : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Domain";

    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    std::optional<std::string> shortName() const { return optionalText("shortName"); }
    void setShortName(std::optional<std::string> value) { setText("shortName", std::move(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    EntitySet<NodeType> nodeTypes() const;
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    std::optional<std::string> domainID() const { return optionalText("domainID"); }
    void setDomainID(std::optional<std::string> value) { setText("domainID", std::move(value)); }
    std::int64_t domainVersion() const { return integer("domainVersion"); }
    void setDomainVersion(std::int64_t value) { setInteger("domainVersion", value); }
    std::optional<std::string> url() const { return optionalText("url"); }
    void setUrl(std::optional<std::string> value) { setText("url", std::move(value)); }

    /// The notation's identity, its stored domainID (the empty text when none is stored).
    Identifier<Domain> id() const { return Identifier<Domain>(text("domainID")); }
    /// Stores the text only when it differs from the stored one.
    void setId(const Identifier<Domain>& id);

    /// Lifts a uid below the notation range into it.
    void awakeFromFetch() override;
};

} // namespace ZembrelDataModel
