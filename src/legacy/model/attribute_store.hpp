#pragma once
// UseAttributes: typed reads and writes of an owner's attribute rows (nodes, edges and node types).
// Every value is stored as text with a type tag; the text forms are shared with every other reader
// and writer of documents, so they must not change:
//   Boolean "true"/"false"; integer decimal; double and platform float the shortest round-trip text
//   ("3.0"); date the shared legacy date form; a size two platform-float rows (<key>.width,
//   <key>.height); an image its size rows under <key>.size and base64 PNG under <key>.content.
// Rows are few per owner, so every access finds its row by a walk over the owner's rows. Texts that
// do not convert read as the default, except platform floats, which read 0.
#include "legacy/model/attribute.hpp"
#include "legacy/model/image.hpp"
#include "legacy/model/xq_managed_object.hpp"
#include "foundation/geometry.hpp"
#include "objectstore/values.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace ZembrelDataModel {

class UseAttributes : public XQManagedObject {
public:
    /// The owner's rows (the relationship "attributes").
    [[nodiscard]] EntitySet<Attribute> attributes() const;

    // Reads: a missing row gives the default.
    [[nodiscard]] bool attributeReadBool(const AttributeKey& key, bool defaultValue) const;
    [[nodiscard]] std::int64_t attributeReadInt(const AttributeKey& key, std::int64_t defaultValue) const;
    [[nodiscard]] std::string attributeReadString(const AttributeKey& key, const std::string& defaultValue) const;
    [[nodiscard]] double attributeReadDouble(const AttributeKey& key, double defaultValue) const;
    /// Always at 32-bit precision; a row without a numeric prefix reads 0.
    [[nodiscard]] double attributeReadFloat(const AttributeKey& key, double defaultValue) const;
    /// The default when the rows hold no decodable image.
    [[nodiscard]] std::optional<Image> attributeReadImage(const AttributeKey& key,
                                                          const std::optional<Image>& defaultValue) const;
    [[nodiscard]] zgraph::ZSize attributeReadSize(const AttributeKey& key, zgraph::ZSize defaultValue) const;
    /// Without a row, the default cut to whole minutes (it passes through the date text).
    [[nodiscard]] objectstore::Date attributeReadDate(const AttributeKey& key, objectstore::Date defaultValue) const;

    // Writes: true when a row was added or a stored value changed. A corrected tag alone is no
    // change; a name never gets a second row.
    bool attributeWriteString(const AttributeKey& key, const std::string& value);
    bool attributeWriteBool(const AttributeKey& key, bool value);
    bool attributeWriteInt(const AttributeKey& key, std::int64_t value);
    bool attributeWriteDouble(const AttributeKey& key, double value);
    bool attributeWriteFloat(const AttributeKey& key, double value);
    /// No image, or one without PNG encoding, writes nothing and answers false; existing rows stay.
    bool attributeWriteImage(const AttributeKey& key, const std::optional<Image>& value);
    /// Writes both rows; true when either changed.
    bool attributeWriteSize(const AttributeKey& key, zgraph::ZSize value);
    bool attributeWriteDate(const AttributeKey& key, objectstore::Date value);

    /// Adds a row; false, changing nothing, when the key has a row or the owner has no context.
    bool attributeAdd(const AttributeKey& key, AttributeType type, const std::string& initialValue);
    /// The row's tag; `string` without row, without tag or for an unknown tag.
    [[nodiscard]] AttributeType attributeType(const AttributeKey& key) const;
    [[nodiscard]] bool attributeExists(const AttributeKey& key) const { return attributeGet(key) != nullptr; }
    /// Unlinks the row from this owner; the row stays in the context without owner.
    void attributeDelete(const AttributeKey& key);

private:
    Attribute* attributeGet(const AttributeKey& key) const;
    std::string attributeRead(const AttributeKey& key, const std::string& defaultText) const;
    bool attributeWrite(const AttributeKey& key, AttributeType type, const std::string& text);
};

} // namespace ZembrelDataModel
