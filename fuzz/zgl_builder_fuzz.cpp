// The graph builder on arbitrary bytes: a read ends with a graph or a ZError, never anything else;
// a graph read is written as a document or refused with a ZError, and a document written reads
// again.
#include "foundation/host_ports.hpp"
#include "foundation/zerror.hpp"
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace zgraph;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    ZGraphParser<> parser;
    std::optional<ZGraph> graph;
    try {
        graph = parser.parse(source);
    } catch (const ZError&) {
        return 0;
    }
    std::string document;
    try {
        document = ZGLExporter().export_(*graph);
    } catch (const ZError&) {
        return 0;
    }
    try {
        (void)parser.parse(document);
    } catch (const ZError&) {
        std::abort(); // the writer wrote what the reader refuses
    }
    return 0;
}
