/*
 * Keeps option texts in first-seen order with a name index beside them: lookups go through the
 * index, while iteration and equality follow the entry list. Every change goes through one
 * in-place setter that either replaces a known name's text at its old position or appends a new
 * entry.
 */
#include "style/node_type_spec.hpp"

#include <algorithm>

namespace zgraph {

RawAttributes::RawAttributes(std::initializer_list<Entry> entries) {
    // A repeated name keeps its first place and its last text, so {a, 1}, {a, 2} leaves the one
    // entry a = 2.
    for (const auto& [name, text] : entries)
        setInPlace(name, text);
}

RawAttributes RawAttributes::setting(std::string name, std::string text) const& {
    // Copies first and applies the rvalue overload to the copy, so this object stays unchanged.
    return RawAttributes(*this).setting(std::move(name), std::move(text));
}

RawAttributes RawAttributes::setting(std::string name, std::string text) && {
    setInPlace(std::move(name), std::move(text));
    return std::move(*this);
}

void RawAttributes::setInPlace(std::string name, std::string text) {
    if (auto found = positions_.find(name); found != positions_.end()) {
        entries_[found->second].second = std::move(text);
        return;
    }
    // The index is recorded before the next line moves from name.
    positions_.emplace(name, entries_.size());
    entries_.emplace_back(std::move(name), std::move(text));
}

const std::string* RawAttributes::find(std::string_view name) const {
    auto found = positions_.find(name);
    return found == positions_.end() ? nullptr : &entries_[found->second].second;
}

bool operator==(const RawAttributes& a, const RawAttributes& b) {
    // Only the entry lists are compared, because the index is derived from them; order counts, so
    // a = 1, b = 2 differs from b = 2, a = 1.
    return std::ranges::equal(a.entries_, b.entries_, [](const auto& x, const auto& y) {
        return text::equal(x.first, y.first) && text::equal(x.second, y.second);
    });
}

bool operator==(const NodeTypeSpec& a, const NodeTypeSpec& b) {
    // Two present styles compare by text; otherwise the styles match only when both are absent.
    const bool sameStyle = a.nodeStyle && b.nodeStyle ? text::equal(*a.nodeStyle, *b.nodeStyle)
                                                       : a.nodeStyle.has_value() == b.nodeStyle.has_value();
    return text::equal(a.name, b.name) && sameStyle && a.rawAttrs == b.rawAttrs;
}

} // namespace zgraph
