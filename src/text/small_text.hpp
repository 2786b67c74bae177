#pragma once
// A text in 16 bytes: up to 15 bytes in the object itself, a longer one in a block of its own;
// either way the bytes are followed by a zero. The graph's tables hold a few ids and values per
// element, mostly a name or a number: in this form they take half of what a std::string takes,
// and a short one still allocates nothing.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph::text {

class SmallText {
public:
    static constexpr std::size_t inlineCapacity = 15;

    SmallText() noexcept { setInline(0); }
    explicit SmallText(std::string_view text) { make(text); }
    SmallText(const SmallText& other) {
        if (other.inHeap())
            make(other.view());
        else
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    }
    SmallText(SmallText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setInline(0);
    }
    SmallText& operator=(const SmallText& other) {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    SmallText& operator=(SmallText&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.setInline(0);
        }
        return *this;
    }
    SmallText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~SmallText() { release(); }

    [[nodiscard]] const char* data() const noexcept { return inHeap() ? heapData() : bytes_; }
    [[nodiscard]] std::size_t size() const noexcept {
        if (inHeap()) {
            std::uint32_t n;
            std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
            return n;
        }
        return inlineCapacity - static_cast<unsigned char>(bytes_[tagAt]);
    }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] std::string_view view() const noexcept { return {data(), size()}; }
    [[nodiscard]] std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }
    /// The bytes followed by a zero.
    [[nodiscard]] const char* c_str() const noexcept { return data(); }
    [[nodiscard]] const char* begin() const noexcept { return data(); }
    [[nodiscard]] const char* end() const noexcept { return data() + size(); }
    [[nodiscard]] bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    [[nodiscard]] bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }

    [[gnu::always_inline]] friend bool operator==(const SmallText& a, const SmallText& b) noexcept {
        return a.view() == b.view();
    }
    [[gnu::always_inline]] friend bool operator==(const SmallText& a, std::string_view b) noexcept {
        return a.view() == b;
    }

    /// Whether the two hold the same bytes, read from the objects' words where both are inline:
    /// an inline text is zero after its bytes, and a text of more than 15 bytes is never inline.
    [[nodiscard, gnu::always_inline]] static bool sameBytes(const SmallText& a, const SmallText& b) noexcept {
        if (std::memcmp(a.bytes_, b.bytes_, sizeof a.bytes_) == 0)
            return true;
        return a.inHeap() && b.inHeap() && a.view() == b.view();
    }

    /// What `orderShortAscii` answers when it cannot tell.
    static constexpr int notShortAscii = 2;
    /// The order (<0, 0, >0) of two texts of at most 15 ASCII bytes each, read from the objects'
    /// words without a call: byte order, which for ASCII is also the order of the canonical forms.
    /// `notShortAscii` when either text is longer or holds a byte outside ASCII.
    [[nodiscard, gnu::always_inline]] static int orderShortAscii(const SmallText& a, const SmallText& b) noexcept {
        if constexpr (std::endian::native != std::endian::little) {
            return notShortAscii;
        } else {
            std::uint64_t a0, a1, b0, b1;
            std::memcpy(&a0, a.bytes_, 8);
            std::memcpy(&a1, a.bytes_ + 8, 8);
            std::memcpy(&b0, b.bytes_, 8);
            std::memcpy(&b1, b.bytes_ + 8, 8);
            // The heap form's tag and every byte outside ASCII have the top bit; the bytes after an
            // inline text are zero, and its last byte is the tag, which gives the size.
            if (((a0 | a1 | b0 | b1) & 0x8080808080808080ULL) != 0)
                return notShortAscii;
            if (a0 != b0)
                return __builtin_bswap64(a0) < __builtin_bswap64(b0) ? -1 : 1;
            constexpr std::uint64_t noTag = 0x00FFFFFFFFFFFFFFULL;
            if ((a1 & noTag) != (b1 & noTag))
                return __builtin_bswap64(a1 & noTag) < __builtin_bswap64(b1 & noTag) ? -1 : 1;
            // The same 15 bytes: a shorter text is a start of the longer one.
            const std::size_t m = a.size(), n = b.size();
            return m == n ? 0 : m < n ? -1 : 1;
        }
    }

    // Joined with other text as a std::string would be (a literal or a string converts to a
    // view and to a string alike, so each has its own form).
    friend std::string operator+(const SmallText& a, std::string_view b) { return join(a.view(), b); }
    friend std::string operator+(std::string_view a, const SmallText& b) { return join(a, b.view()); }
    friend std::string operator+(const SmallText& a, const SmallText& b) { return join(a.view(), b.view()); }
    friend std::string operator+(const SmallText& a, const char* b) { return join(a.view(), b); }
    friend std::string operator+(const char* a, const SmallText& b) { return join(a, b.view()); }
    friend std::string operator+(const SmallText& a, const std::string& b) { return join(a.view(), b); }
    friend std::string operator+(const std::string& a, const SmallText& b) { return join(a, b.view()); }
    friend std::string operator+(std::string&& a, const SmallText& b) { return std::move(a.append(b.view())); }
    friend std::ostream& operator<<(std::ostream& out, const SmallText& t) { return out << t.view(); }

private:
    // The last byte tells the form: inline, 15 less the size (so a 15-byte text ends in a zero);
    // in a block, `heapTag`, with the block's address and the size before it.
    static constexpr std::size_t tagAt = 15;
    static constexpr unsigned char heapTag = 0x80;

    [[nodiscard]] static std::string join(std::string_view a, std::string_view b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        joined.append(a).append(b);
        return joined;
    }

    [[nodiscard]] bool inHeap() const noexcept { return static_cast<unsigned char>(bytes_[tagAt]) == heapTag; }
    [[nodiscard]] char* heapData() const noexcept {
        char* at;
        std::memcpy(&at, bytes_, sizeof at);
        return at;
    }
    void setInline(std::size_t n) noexcept {
        std::memset(bytes_, 0, sizeof bytes_);
        bytes_[tagAt] = static_cast<char>(inlineCapacity - n);
    }
    // Into an object that holds nothing to release.
    void make(std::string_view text) {
        const std::size_t n = text.size();
        if (n <= inlineCapacity) {
            setInline(n);
            std::copy_n(text.data(), n, bytes_);
            return;
        }
        if (n > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("text too long");
        char* at = static_cast<char*>(::operator new(n + 1));
        std::memcpy(at, text.data(), n);
        at[n] = '\0';
        const auto size = static_cast<std::uint32_t>(n);
        std::memset(bytes_, 0, sizeof bytes_);
        std::memcpy(bytes_, &at, sizeof at);
        std::memcpy(bytes_ + sizeof at, &size, sizeof size);
        bytes_[tagAt] = static_cast<char>(heapTag);
    }
    // Made first, then swapped in: a failure leaves the text as it was, and `text` may be this
    // text's own bytes.
    void assign(std::string_view text) {
        SmallText made(text);
        *this = std::move(made);
    }
    void release() noexcept {
        if (inHeap())
            ::operator delete(heapData());
    }

    alignas(8) char bytes_[16];
};

static_assert(sizeof(SmallText) == 16);

} // namespace zgraph::text
