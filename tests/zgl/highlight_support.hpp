#pragma once
// Reading highlighter output back: without its tags and with the entities it writes decoded, it
// must be the source again.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph::test_support {

/// The text of an HTML fragment whose only markup is tags and "&amp;", "&lt;", "&gt;", "&quot;".
inline std::string highlightedText(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        // Text up to the next tag or entity passes whole.
        std::size_t markup = i;
        while (markup < html.size() && html[markup] != '<' && html[markup] != '&') ++markup;
        text.append(html.substr(i, markup - i));
        i = markup;
        if (i == html.size()) break;
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) return text + "<unclosed tag>";
            i = close + 1;
            continue;
        }
        bool decoded = false;
        for (const auto& [entity, c] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                        {"&lt;", '<'},
                                        {"&gt;", '>'},
                                        {"&quot;", '"'}}) {
            if (html.substr(i, entity.size()) == entity) {
                text += c;
                i += entity.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) text += html[i++];
    }
    return text;
}

} // namespace zgraph::test_support
