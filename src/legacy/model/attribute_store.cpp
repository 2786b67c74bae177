/*
 * Implements the typed attribute calls on three private steps: attributeGet walks the owner's rows
 * for the one whose name equals the key, attributeRead gives that row's text or a default text,
 * and attributeWrite adds a row or updates its tag and value. Each typed reader turns its default
 * into the text its writer would store, then reads and parses it, so a missing row and an
 * unparsable one mostly end at the default. Sizes and images span several rows under keys built
 * with add, and each of those rows costs its own walk.
 */
#include "legacy/model/attribute_store.hpp"

#include "legacy/model/date_text.hpp"
#include "legacy/model/managed.hpp"
#include "text/numbers.hpp"

#include <cmath>
#include <limits>

namespace ZembrelDataModel {

namespace {

std::string boolText(bool value) { return value ? "true" : "false"; }

// A double as a 32-bit float, without the undefined conversion of a value beyond its range.
double narrowedToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // A finite value beyond float's range becomes infinity of its sign, e.g. 1e39 gives +inf; NaN
    // and infinities pass through the cast.
    if (std::isfinite(value) && std::fabs(value) > largest)
        return std::copysign(std::numeric_limits<double>::infinity(), value);
    return static_cast<double>(static_cast<float>(value));
}

} // namespace

EntitySet<Attribute> UseAttributes::attributes() const { return EntitySet<Attribute>(toMany("attributes")); }

Attribute* UseAttributes::attributeGet(const AttributeKey& key) const {
    for (Attribute* row : attributes()) {
        const auto name = row->name();
        if (name && AttributeKey(*name) == key) return row;
    }
    return nullptr;
}

std::string UseAttributes::attributeRead(const AttributeKey& key, const std::string& defaultText) const {
    // A present row without a value gives empty text, not the default; only a missing row gives
    // the default.
    if (const Attribute* row = attributeGet(key)) return row->value().value_or(std::string());
    return defaultText;
}

bool UseAttributes::attributeWrite(const AttributeKey& key, AttributeType type, const std::string& text) {
    Attribute* row = attributeGet(key);
    if (!row) return attributeAdd(key, type, text);
    const std::string tag(rawValue(type));
    // The tag is corrected even when the value is unchanged, yet that alone answers false. An
    // absent value compares unequal to any text, so writing empty text over it counts as a change.
    if (row->type() != tag) row->setType(tag);
    if (row->value() == text) return false;
    row->setValue(text);
    return true;
}

bool UseAttributes::attributeReadBool(const AttributeKey& key, bool defaultValue) const {
    // Only the exact texts true and false are recognised; anything else, e.g. "TRUE" or "1", gives
    // the default.
    const std::string text = attributeRead(key, boolText(defaultValue));
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

std::int64_t UseAttributes::attributeReadInt(const AttributeKey& key, std::int64_t defaultValue) const {
    return zgraph::text::parseInteger(attributeRead(key, std::to_string(defaultValue))).value_or(defaultValue);
}

std::string UseAttributes::attributeReadString(const AttributeKey& key, const std::string& defaultValue) const {
    return attributeRead(key, defaultValue);
}

double UseAttributes::attributeReadDouble(const AttributeKey& key, double defaultValue) const {
    const std::string text = attributeRead(key, zgraph::text::shortestNumberText(defaultValue));
    return zgraph::text::parseFloatingLiteral(text).value_or(defaultValue);
}

double UseAttributes::attributeReadFloat(const AttributeKey& key, double defaultValue) const {
    // The default is narrowed to float before it becomes text, so a missing row reads it at float
    // precision. Unparsable text reads 0 rather than the default, unlike the other numeric
    // readers.
    const std::string text = attributeRead(key, zgraph::text::shortestNumberText(narrowedToFloat(defaultValue)));
    return zgraph::text::parseFloatPrefix(text).value_or(0.0);
}

zgraph::ZSize UseAttributes::attributeReadSize(const AttributeKey& key, zgraph::ZSize defaultValue) const {
    return {.width = attributeReadFloat(key.add("width"), defaultValue.width),
            .height = attributeReadFloat(key.add("height"), defaultValue.height)};
}

std::optional<Image> UseAttributes::attributeReadImage(const AttributeKey& key,
                                                       const std::optional<Image>& defaultValue) const {
    const zgraph::ZSize size = attributeReadSize(key.add("size"), zgraph::ZSize::zero());
    const std::string text = attributeReadString(key.add("content"), std::string());
    // If decoding fails, the image default is returned whatever the size rows held.
    if (auto image = fromBase64String(text, size)) return image;
    return defaultValue;
}

objectstore::Date UseAttributes::attributeReadDate(const AttributeKey& key, objectstore::Date defaultValue) const {
    return dateFromString(attributeRead(key, asString(defaultValue))).value_or(defaultValue);
}

bool UseAttributes::attributeWriteString(const AttributeKey& key, const std::string& value) {
    return attributeWrite(key, AttributeType::string, value);
}

bool UseAttributes::attributeWriteBool(const AttributeKey& key, bool value) {
    return attributeWrite(key, AttributeType::bool_, boolText(value));
}

bool UseAttributes::attributeWriteInt(const AttributeKey& key, std::int64_t value) {
    return attributeWrite(key, AttributeType::int_, std::to_string(value));
}

bool UseAttributes::attributeWriteDouble(const AttributeKey& key, double value) {
    return attributeWrite(key, AttributeType::double_, zgraph::text::shortestNumberText(value));
}

bool UseAttributes::attributeWriteFloat(const AttributeKey& key, double value) {
    return attributeWrite(key, AttributeType::cgFloat, zgraph::text::shortestNumberText(value));
}

bool UseAttributes::attributeWriteSize(const AttributeKey& key, zgraph::ZSize value) {
    // Both writes run before their results are combined; folding them into width || height would
    // skip the height write whenever width changed.
    const bool width = attributeWriteFloat(key.add("width"), value.width);
    const bool height = attributeWriteFloat(key.add("height"), value.height);
    return width || height;
}

bool UseAttributes::attributeWriteImage(const AttributeKey& key, const std::optional<Image>& value) {
    // Nothing stored is no change: answering true here would report a write that never happened.
    if (!value) return false;
    const auto content = toBase64String(*value);
    if (!content) return false;
    const bool size = attributeWriteSize(key.add("size"), value->size);
    const bool text = attributeWriteString(key.add("content"), *content);
    return size || text;
}

bool UseAttributes::attributeWriteDate(const AttributeKey& key, objectstore::Date value) {
    return attributeWrite(key, AttributeType::date, asString(value));
}

bool UseAttributes::attributeAdd(const AttributeKey& key, AttributeType type, const std::string& initialValue) {
    // The duplicate check comes before the context check, so an existing key answers false even
    // without a context. The new row is named, tagged and valued before it is linked to the owner.
    if (attributeGet(key)) return false;
    objectstore::ManagedObjectContext* context = managedObjectContext();
    if (!context) return false;
    Attribute& row = Attribute::insertIntoContext(*context);
    row.setName(key.string());
    row.setType(std::string(rawValue(type)));
    row.setValue(initialValue);
    addToMany("attributes", row);
    return true;
}

AttributeType UseAttributes::attributeType(const AttributeKey& key) const {
    const Attribute* row = attributeGet(key);
    return row ? row->sureType() : AttributeType::string;
}

void UseAttributes::attributeDelete(const AttributeKey& key) {
    if (Attribute* row = attributeGet(key)) removeFromMany("attributes", *row);
}

} // namespace ZembrelDataModel
