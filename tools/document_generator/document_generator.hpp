#pragma once
// Legacy documents made from a seed, of a chosen size, that between them take every road of the
// converter: notations with and without a built-in counterpart, secondary notations and Basics
// notes, carried-over node types with icons and colours, edges that are turned round or need a
// synthesised edge type, nested and folded clusters, every legacy edge kind, weights, widths,
// URLs, annotations, document properties, and labels with quotes, backslashes, line breaks,
// non-ASCII text, empty and missing ones. The same seed and size give the same document.
//
//     zgtest::writeGeneratedDocument({.seed = 7, .nodes = 40, .edges = 80}, dir / "seed7.zembrel");
//
// A document whose check fails is replayed with `generate_document SEED NODES EDGES PATH`.
#include "objectstore/persistent_store.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zgtest {

struct DocumentShape {
    std::uint64_t seed = 1;
    std::int64_t nodes = 40;
    std::int64_t edges = 80;
};

/// Writes the document of that shape as a new store (the file must not exist). Throws on failure.
void writeGeneratedDocument(const DocumentShape& shape, const std::filesystem::path& url,
                            std::string_view storeType = objectstore::SQLiteStoreType);

} // namespace zgtest
