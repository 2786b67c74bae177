#pragma once
// Reading highlighter output back: without its tags and with the entities it writes decoded, it
// must be the source again.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph::test_support {

/// Hands the text of an HTML fragment whose only markup is tags and "&amp;", "&lt;", "&gt;",
/// "&quot;" to `take`, stretch by stretch in order, while `take` returns true; an unclosed tag
/// reads as "<unclosed tag>" and ends the text.
template <class Take> void forEachTextStretch(std::string_view html, Take take) {
    for (std::size_t i = 0; i < html.size();) {
        // Text up to the next tag or entity passes whole.
        std::size_t markup = i;
        while (markup < html.size() && html[markup] != '<' && html[markup] != '&') ++markup;
        if (markup > i && !take(html.substr(i, markup - i))) return;
        i = markup;
        if (i == html.size()) break;
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                take(std::string_view("<unclosed tag>"));
                return;
            }
            i = close + 1;
            continue;
        }
        std::string_view decoded = html.substr(i, 1);
        std::size_t read = 1;
        for (const auto& [entity, c] : {std::pair<std::string_view, std::string_view>{"&amp;", "&"},
                                        {"&lt;", "<"},
                                        {"&gt;", ">"},
                                        {"&quot;", "\""}}) {
            if (html.substr(i, entity.size()) == entity) {
                decoded = c;
                read = entity.size();
                break;
            }
        }
        if (!take(decoded)) return;
        i += read;
    }
}

/// The text of an HTML fragment whose only markup is tags and "&amp;", "&lt;", "&gt;", "&quot;".
inline std::string highlightedText(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    forEachTextStretch(html, [&](std::string_view stretch) {
        text.append(stretch);
        return true;
    });
    return text;
}

/// Whether `highlightedText(html)` is the source, without making that text.
inline bool readsBackAs(std::string_view html, std::string_view source) {
    std::size_t matched = 0;
    bool same = true;
    forEachTextStretch(html, [&](std::string_view stretch) {
        same = source.substr(matched, stretch.size()) == stretch;
        matched += stretch.size();
        return same;
    });
    return same && matched == source.size();
}

} // namespace zgraph::test_support
