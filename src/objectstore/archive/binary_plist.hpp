#pragma once
// Binary property lists through libplist 2.2, made safe for outside input. libplist parses
// recursively and parses a shared object again at every reference to it, so a small hostile file
// can exhaust the stack (deep nesting) or memory (objects referenced many times over). The reader
// walks the object graph iteratively first and hands libplist only what stays within the limits.
#include "objectstore/archive/archive_error.hpp"

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace objectstore {

struct PlistFree {
    void operator()(plist_t node) const noexcept { plist_free(node); }
};
/// An owned libplist tree.
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct BinaryPlistLimits {
    /// Largest accepted input in bytes.
    std::size_t maxBytes = std::size_t{16} << 20;
    /// Deepest accepted nesting; a lone scalar has depth 1, each enclosing container adds 1.
    std::size_t maxDepth = 64;
    /// Most nodes the parsed tree may have, counting a shared object once per reference (and each
    /// dictionary key as a node). Also bounds the number of objects in the file.
    std::uint64_t maxNodes = std::uint64_t{1} << 20;
};

/// Parses a binary property list ("bplist00"). Throws ArchiveError (malformed) for anything that
/// is not one or exceeds the limits.
PlistPtr parseBinaryPlist(std::span<const std::uint8_t> bytes, const BinaryPlistLimits& limits = {});

/// The binary property list form of a tree.
std::vector<std::uint8_t> writeBinaryPlist(plist_t root);

} // namespace objectstore
