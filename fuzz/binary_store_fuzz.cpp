// Binary store files from arbitrary bytes, read through a model with every attribute type and
// relationship shape: reading fails with ObjectStoreError or yields contents that write back to the
// same bytes once written. The checksum is set right before reading, so that the mutations reach
// the layout behind it instead of stopping at the checksum.
#include "objectstore/binary_store.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/test_model.hpp"

#include <cstdlib>

using namespace objectstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto model = fixtures::kitchenSinkModel();
    Bytes file(data, data + size);
    if (file.size() >= 36) {
        const std::uint32_t sum = crc32(std::span(file).first(file.size() - 4));
        for (unsigned i = 0; i < 4; ++i) file[file.size() - 4 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    }
    StoreContents contents;
    try {
        contents = decodeBinaryStore(file, *model);
        validateStoreContents(*model, contents, {});
    } catch (const ObjectStoreError&) {
        return 0;
    }
    Bytes written;
    try {
        written = encodeBinaryStore(*model, contents);
    } catch (const ObjectStoreError& e) {
        // Metadata the property-list writer cannot write back (a date at the edge of its range).
        if (e.case_() == ObjectStoreError::Case::storeWriteFailed)
            return 0;
        throw;
    }
    StoreContents again = decodeBinaryStore(written, *model);
    validateStoreContents(*model, again, {});
    again.metadata = contents.metadata; // metadata dates pass libplist's lossy date form
    if (encodeBinaryStore(*model, again) != written)
        std::abort();
    return 0;
}
