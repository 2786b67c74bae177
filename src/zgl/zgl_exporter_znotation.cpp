#include "zgl/zgl_exporter.hpp"

#include "model/zgraph.hpp"

namespace zgraph {

std::string ZGLExporter::reconstructZNotation(const ZGraph&, std::string_view notationName) {
    return "znotation " + std::string(notationName) + " {\n}\n";
}

} // namespace zgraph
