// Style texts from arbitrary bytes: every reader fails with ZError or yields a value that writes
// (or refuses with ZError) without crashing, however deep or broken the text.
#include "foundation/zerror.hpp"
#include "style/group_style.hpp"
#include "foundation/icon.hpp"
#include "style/node_shape.hpp"
#include "style/node_style_layout.hpp"

#include <cstdint>
#include <string_view>

using namespace zgraph;

namespace {

template <typename T> void readAndWrite(std::string_view text) {
    try {
        T value = T::fromString(text);
        std::string written = value.asString();
        (void)T::fromString(written);
    } catch (const ZError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readAndWrite<NodeStyleLayout>(text);
    readAndWrite<GroupStyle>(text);
    readAndWrite<BoundaryChrome>(text);
    readAndWrite<NodeBackground>(text);
    readAndWrite<IconInfo>(text);
    return 0;
}
