#pragma once
// A node type as a notation declared in a ZGL document gives it: its name, the style it asks for
// by name, and its other options as the texts the document wrote (colour, icon, category, ...).
// The style factories turn it into a node layout.
//
//     NodeTypeSpec{.name = "Risk", .nodeStyle = "withCategory",
//                  .rawAttrs = {{"category", "Risk"}, {"color", "#ffcc00"}}}
#include "text/text.hpp"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

/// Option texts by name, in the order the document first names them. Naming an option again
/// replaces its text and keeps its place. Names compare canonically, letter case counting.
class RawAttributes {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    RawAttributes() = default;
    /// The entries set one after the other.
    RawAttributes(std::initializer_list<Entry> entries);

    /// The options with the name's text set.
    [[nodiscard]] RawAttributes setting(std::string name, std::string text) const&;
    [[nodiscard]] RawAttributes setting(std::string name, std::string text) &&;

    /// The text under the name, or null.
    [[nodiscard]] const std::string* find(std::string_view name) const;

    /// In source order.
    [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }
    [[nodiscard]] const_iterator begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return entries_.end(); }
    [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }

    /// The same names in the same order with the same texts.
    friend bool operator==(const RawAttributes& a, const RawAttributes& b);

private:
    void setInPlace(std::string name, std::string text);

    std::vector<Entry> entries_;
    // Name to position in `entries_`: declarations may carry many options.
    std::map<std::string, std::size_t, text::Less> positions_;
};

struct NodeTypeSpec {
    std::string name;
    /// The style asked for by name; the factories know which names exist.
    std::optional<std::string> nodeStyle = std::nullopt;
    RawAttributes rawAttrs = {};

    friend bool operator==(const NodeTypeSpec& a, const NodeTypeSpec& b);
};

} // namespace zgraph
