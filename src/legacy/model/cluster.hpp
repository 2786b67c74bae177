#pragma once
// Cluster: a named, foldable group of nodes in a legacy document; clusters nest inside clusters.
// Its stored sets hold direct members only.
#include "legacy/model/xq_managed_object.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Database;
class Node;

class Cluster : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Cluster";

    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    /// The directly nested clusters.
    EntitySet<Cluster> clusters() const;
    Database* database() const;
    void setDatabase(Database* database);
    /// The nodes placed directly in the cluster.
    EntitySet<Node> nodes() const;
    /// The enclosing cluster; absent for a top-level cluster.
    Cluster* parent() const;
    void setParent(Cluster* parent);
    bool isFolded() const { return flag("isFolded"); }
    void setIsFolded(bool value) { setFlag("isFolded", value); }
    std::optional<objectstore::ArchivedColor> color() const { return archivedColor("color"); }
    void setColor(const std::optional<objectstore::ArchivedColor>& value) { setArchivedColor("color", value); }
    std::optional<objectstore::ArchivedFont> font() const { return archivedFont("font"); }
    void setFont(const std::optional<objectstore::ArchivedFont>& value) { setArchivedFont("font", value); }

    /// Lifts a uid below the cluster range into it.
    void awakeFromFetch() override;
};

} // namespace ZembrelDataModel
