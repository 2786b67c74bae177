#pragma once
// The legacy model's typed text identifier (of notations, node types, attribute keys). The kind
// parameter only keeps identifiers of different kinds apart; the value is the text, taken as it is.
#include "legacy/model/coding_error.hpp"
#include "objectstore/property_list.hpp"
#include "text/text.hpp"

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZembrelDataModel {

class Domain;
class NodeType;

template <typename T> class Identifier {
public:
    /// From a text literal (constants).
    Identifier(const char* text) : string_(text) {}
    explicit Identifier(std::string text) : string_(std::move(text)) {}

    /// Always succeeds.
    static Identifier fromRawValue(std::string text) { return Identifier(std::move(text)); }

    /// A node type's identifier: the notation's identifier text, "." and the name as it is.
    static Identifier withDomainID(const Identifier<Domain>& domainID, std::string_view nodeName)
        requires std::same_as<T, NodeType>
    {
        return Identifier(domainID.string()).add(nodeName);
    }

    const std::string& string() const noexcept { return string_; }
    const std::string& description() const noexcept { return string_; }

    /// The text, ".", then the suffix (an empty suffix leaves the text ending in ".").
    Identifier add(std::string_view suffix) const {
        std::string text;
        text.reserve(string_.size() + 1 + suffix.size());
        text.append(string_).push_back('.');
        text.append(suffix);
        return Identifier(std::move(text));
    }

    /// Whether the text begins with the given one, compared character by character; the empty text
    /// is a prefix of every identifier.
    bool startsWith(std::string_view prefix) const { return zgraph::text::startsWith(string_, prefix); }
    bool startsWithID(const Identifier& prefix) const { return startsWith(prefix.string_); }

    /// Canonically equivalent texts are equal.
    friend bool operator==(const Identifier& a, const Identifier& b) {
        return zgraph::text::equal(a.string_, b.string_);
    }

    /// The stored form: the bare text.
    objectstore::PropertyList encode() const { return objectstore::PropertyList(string_); }
    /// Throws DecodingError (typeMismatch) for a stored value that is not text.
    static Identifier decode(const objectstore::PropertyList& stored, const std::vector<std::string>& codingPath = {}) {
        if (const auto* text = stored.as<std::string>()) return Identifier(*text);
        throw DecodingError::typeMismatch(codingPath, "Expected to decode String but found another kind of value.");
    }

private:
    std::string string_;
};

/// A notation's identifier: "com.zembrel.domains." and the name lower-cased (full Unicode mapping;
/// blanks and other characters stay), so "Basics" gives "com.zembrel.domains.basics".
[[nodiscard]] inline Identifier<Domain> notationID(std::string_view notationName) {
    return Identifier<Domain>("com.zembrel.domains").add(zgraph::text::lowercased(notationName));
}

/// A notation nested under another: the parent's text, "." and the name lower-cased.
[[nodiscard]] inline Identifier<Domain> notationID(const Identifier<Domain>& parentID, std::string_view notationName) {
    return parentID.add(zgraph::text::lowercased(notationName));
}

} // namespace ZembrelDataModel

template <typename T> struct std::hash<ZembrelDataModel::Identifier<T>> {
    std::size_t operator()(const ZembrelDataModel::Identifier<T>& id) const noexcept {
        return zgraph::text::hash(id.string());
    }
};
