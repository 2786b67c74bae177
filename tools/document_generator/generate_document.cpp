// generate_document SEED NODES EDGES PATH [binary]: writes the generated legacy document of that
// seed and size to PATH (which must not exist), in the SQLite store form or the binary one; this
// is how a document that failed a read-back check is made again.
#include "document_generator/document_generator.hpp"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {

template <class T> bool number(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    zgtest::DocumentShape shape;
    const bool binary = argc == 6 && std::string_view(argv[5]) == "binary";
    if ((argc != 5 && !binary) || !number(argv[1], shape.seed) || !number(argv[2], shape.nodes) ||
        !number(argv[3], shape.edges) || shape.nodes < 0 || shape.edges < 0) {
        std::fputs("Usage: generate_document SEED NODES EDGES PATH [binary]\n", stderr);
        return 64;
    }
    try {
        zgtest::writeGeneratedDocument(shape, argv[4], binary ? objectstore::BinaryStoreType : objectstore::SQLiteStoreType);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_document: %s\n", e.what());
        return 1;
    }
    return 0;
}
