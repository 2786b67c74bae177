// Archived colours and fonts from arbitrary bytes: decoding fails cleanly or yields a value that
// writes back and reads back equal.
#include "objectstore/archive/archive.hpp"

#include <cstdlib>

using namespace objectstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto color = decodeArchivedColor(bytes); color.ok()) {
        auto again = encodeArchivedColor(color.value());
        if (again.ok()) {
            auto back = decodeArchivedColor(again.value());
            if (!back.ok() || !(back.value() == color.value()))
                std::abort();
        } else if (!again.error().is(ArchiveError::Case::notEncodable)) {
            std::abort();
        }
    }
    if (auto font = decodeArchivedFont(bytes); font.ok()) {
        auto again = encodeArchivedFont(font.value());
        if (!again.ok())
            std::abort();
        auto back = decodeArchivedFont(again.value());
        if (!back.ok() || !(back.value() == font.value()))
            std::abort();
    }
    return 0;
}
