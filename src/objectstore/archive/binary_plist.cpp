/*
 * Reads and writes binary property lists through libplist, first checking the raw bytes so that
 * damaged or oversized input ends as a malformed error instead of reaching the parser.
 * parseBinaryPlist checks size and header, then builds an ObjectTable from the trailer, which
 * bounds the offset table. checkShape walks references from the top object, with refsOf bounding
 * each container and text object, and refuses cycles, deep nesting and trees that expand past the
 * node limit. Only then does libplist build the tree, returned wrapped in PlistPtr.
 */
#include "objectstore/archive/binary_plist.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace objectstore {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

// Callers keep width at 8 or less so the value fits; bytes 01 02 with width 2 give 258.
std::uint64_t readBigEndian(const std::uint8_t* p, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

ArchiveError bad(const std::string& detail) { return ArchiveError::malformed(detail); }

// The object table of a binary property list, read only as far as needed to see its shape.
class ObjectTable {
public:
    // Precondition: bytes holds at least header, one object byte and trailer, as parseBinaryPlist
    // checks first, or the trailer pointer would fall before the data.
    ObjectTable(std::span<const std::uint8_t> bytes, const BinaryPlistLimits& limits) : bytes_(bytes) {
        // The trailer's byte 6 is the offset width, byte 7 the reference width, then object count,
        // top object index and offset-table position, each 8 bytes big-endian.
        const std::uint8_t* trailer = bytes.data() + bytes.size() - trailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = readBigEndian(trailer + 8, 8);
        top_ = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        const std::uint64_t tableEnd = bytes.size() - trailerSize;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            throw bad("binary property list has an invalid trailer");
        // Dividing instead of multiplying keeps count times offset width from overflowing; with
        // 100 bytes, tableEnd is 68, and a table at 60 with 2-byte offsets holds at most 4
        // objects.
        if (count_ == 0 || top_ >= count_ || tableOffset_ <= headerSize || tableOffset_ > tableEnd ||
            count_ > (tableEnd - tableOffset_) / offsetSize_)
            throw bad("binary property list has an invalid trailer");
        // This also bounds the per-object vectors checkShape allocates.
        if (count_ > limits.maxNodes)
            throw bad("binary property list has too many objects");
    }

    std::uint64_t count() const { return count_; }
    std::uint64_t top() const { return top_; }

    // Where a container's references start and how many there are (keys and values of a
    // dictionary both count); no references for every other kind of object.
    struct Refs {
        std::uint64_t start = 0;
        std::uint64_t count = 0;
    };

    // Also checks text objects (dictionary keys among them): libplist 2.2 aborts on an assertion
    // when it hands out text with a NUL character inside, and turns ASCII text with other bytes, or
    // UTF-16 text with unpaired surrogates, into strings it then writes back unreadably; all of them
    // are refused here.
    Refs refsOf(std::uint64_t object) const {
        // Callers pass only top_ or indices checked by ref(), so this entry lies inside the offset
        // table.
        const std::uint64_t offset =
            readBigEndian(bytes_.data() + tableOffset_ + object * offsetSize_, offsetSize_);
        if (offset < headerSize || offset >= tableOffset_)
            throw bad("binary property list object lies outside the object area");
        const std::uint8_t marker = bytes_[offset];
        // The high nibble is the object kind; only arrays (0xA), sets (0xC), dictionaries (0xD)
        // and ASCII or UTF-16 text (0x5, 0x6) are looked into.
        const unsigned kind = marker >> 4;
        const bool dictionary = kind == 0xD;
        const bool text = kind == 0x5 || kind == 0x6;
        if (kind != 0xA && kind != 0xC && !dictionary && !text)
            return {};
        std::uint64_t pos = offset + 1;
        // A low nibble of 0xF means an integer object follows holding the real count, its width 2
        // to the power of its own low nibble: 1, 2, 4 or 8 bytes.
        std::uint64_t n = marker & 0x0F;
        if (n == 0x0F) {
            if (pos >= tableOffset_ || (bytes_[pos] >> 4) != 0x1 || (bytes_[pos] & 0x0F) > 3)
                throw bad("binary property list object has an invalid length");
            const unsigned width = 1u << (bytes_[pos] & 0x0F);
            ++pos;
            if (width > tableOffset_ - pos)
                throw bad("binary property list object has an invalid length");
            n = readBigEndian(bytes_.data() + pos, width);
            pos += width;
        }
        if (text) {
            checkText(pos, n, kind == 0x6);
            return {};
        }
        // room is how many references fit before the offset table; a dictionary stores n key
        // references then n values, so with 10 bytes left and 2-byte references at most 2 pairs
        // fit.
        const std::uint64_t room = (tableOffset_ - pos) / refSize_;
        if (n > room || (dictionary && n > room / 2))
            throw bad("binary property list container runs past the object area");
        return {pos, dictionary ? 2 * n : n};
    }

    void checkText(std::uint64_t pos, std::uint64_t n, bool utf16) const {
        const unsigned width = utf16 ? 2 : 1;
        if (n > (tableOffset_ - pos) / width)
            throw bad("binary property list text runs past the object area");
        // Set when the previous unit opened a surrogate pair; ASCII units never reach these
        // ranges.
        bool highSurrogate = false;
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint64_t unit = readBigEndian(bytes_.data() + pos + i * width, width);
            if (unit == 0)
                throw bad("binary property list text holds a NUL character");
            if (!utf16 && unit > 0x7F)
                throw bad("binary property list ASCII text holds other bytes");
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            // Fails both for a low surrogate with no high one before it and for any other unit
            // after a high one.
            if (low != highSurrogate)
                throw bad("binary property list text holds an unpaired surrogate");
            highSurrogate = high;
        }
        if (highSurrogate)
            throw bad("binary property list text holds an unpaired surrogate");
    }

    // refsOf has bounded the reference area, so i below refs.count reads inside it; only the index
    // read needs checking.
    std::uint64_t ref(const Refs& refs, std::uint64_t i) const {
        const std::uint64_t r = readBigEndian(bytes_.data() + refs.start + i * refSize_, refSize_);
        if (r >= count_)
            throw bad("binary property list refers to a missing object");
        return r;
    }

private:
    std::span<const std::uint8_t> bytes_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t tableOffset_ = 0;
};

// Walks the graph from the top object without recursion, measuring nesting depth and the size of
// the tree libplist would build; memoised so shared objects are measured once.
void checkShape(const ObjectTable& table, const BinaryPlistLimits& limits) {
    // open marks objects on the current path, so meeting one again is a cycle; done objects are
    // measured and reused.
    enum : std::uint8_t { unseen, open, done };
    std::vector<std::uint8_t> state(table.count(), unseen);
    // A shared child adds its whole count at each reference, so an array referring twice to a
    // 3-node dictionary measures 1 + 3 + 3 = 7.
    std::vector<std::uint64_t> depthOf(table.count(), 0);
    std::vector<std::uint64_t> nodesOf(table.count(), 0);

    struct Frame {
        std::uint64_t object;
        ObjectTable::Refs refs;
        std::uint64_t next = 0;
        std::uint64_t childDepth = 0;
        std::uint64_t childNodes = 0;
    };
    std::vector<Frame> stack;

    auto fold = [&](Frame& parent, std::uint64_t child) {
        parent.childDepth = std::max(parent.childDepth, depthOf[child]);
        // Both terms are at most maxNodes (checked), so the sum cannot overflow.
        parent.childNodes += nodesOf[child];
        // The 1 counts the parent itself, so the walk fails as soon as the partial tree passes the
        // limit.
        if (parent.childNodes + 1 > limits.maxNodes)
            throw bad("binary property list expands to too many objects");
    };

    state[table.top()] = open;
    stack.push_back({table.top(), table.refsOf(table.top())});
    while (!stack.empty()) {
        // frame refers into stack; each branch that pushes continues at once, since push_back can
        // move the frames.
        Frame& frame = stack.back();
        if (frame.next < frame.refs.count) {
            const std::uint64_t child = table.ref(frame.refs, frame.next++);
            if (state[child] == open)
                throw bad("binary property list objects contain themselves");
            if (state[child] == done) {
                fold(frame, child);
                continue;
            }
            // The stack holds the current path, so a path would exceed maxDepth before the push.
            if (stack.size() >= limits.maxDepth)
                throw bad("binary property list nests too deeply");
            state[child] = open;
            stack.push_back({child, table.refsOf(child)});
            continue;
        }
        const std::uint64_t object = frame.object;
        // A leaf gets depth 1 and one node.
        depthOf[object] = frame.childDepth + 1;
        nodesOf[object] = frame.childNodes + 1;
        state[object] = done;
        stack.pop_back();
        if (!stack.empty())
            fold(stack.back(), object);
    }
}

} // namespace

PlistPtr parseBinaryPlist(std::span<const std::uint8_t> bytes, const BinaryPlistLimits& limits) {
    // plist_from_bin takes a 32-bit length, hence the second bound.
    if (bytes.size() > limits.maxBytes || bytes.size() > UINT32_MAX)
        throw bad("binary property list is too large (" + std::to_string(bytes.size()) + " bytes)");
    // One byte is the smallest object, so shorter input cannot hold header, object and trailer.
    if (bytes.size() < headerSize + 1 + trailerSize || std::memcmp(bytes.data(), "bplist00", headerSize) != 0)
        throw bad("not a binary property list");
    checkShape(ObjectTable(bytes, limits), limits);

    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                   &root);
    // A null root means libplist refused the bytes despite the checks.
    if (!root)
        throw bad("unreadable binary property list");
    return PlistPtr(root);
}

// The caller keeps ownership of root; only libplist's output buffer is released here.
std::vector<std::uint8_t> writeBinaryPlist(plist_t root) {
    char* buffer = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &buffer, &length);
    if (!buffer)
        throw ArchiveError::notEncodable("the property list writer failed");
    // The bytes are copied into the vector before plist_to_bin_free releases the buffer.
    std::vector<std::uint8_t> out(buffer, buffer + length);
    plist_to_bin_free(buffer);
    return out;
}

} // namespace objectstore
