#pragma once
// A graph builder whose logger keeps every line, and short reads of what a built graph holds.
#include "foundation/host_ports.hpp"
#include "model/zgraph.hpp"
#include "zgl/zgraph_parser.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::test_support {

/// Keeps each line as the logger's defaults pass it on ("ERROR: ..." or "WARN: ...").
struct RecordingLogger final : ZForLogMessages {
    std::vector<std::string> lines;
    void log(std::string_view message) override { lines.emplace_back(message); }
};

using RecordingParser = ZGraphParser<RecordingLogger>;

/// The element's own value under the attribute id, read from the store.
inline std::optional<std::string> own(const ZGraph& graph, std::string_view element, std::string_view attribute) {
    return graph.ads().getAttribute(std::string(element), AttributeId(std::string(attribute)));
}

inline std::optional<std::string> graphValue(const ZGraph& graph, std::string_view attribute) {
    return own(graph, Group::root().id.id, attribute);
}

} // namespace zgraph::test_support
