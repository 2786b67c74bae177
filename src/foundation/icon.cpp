#include "foundation/icon.hpp"

#include "foundation/zerror.hpp"
#include "text/numbers.hpp"

#include <array>
#include <cmath>
#include <string>

namespace zgraph {

// --- IconPosition ---

std::optional<IconPosition> iconPositionFromRawValue(std::int64_t raw) noexcept {
    for (IconPosition position : allCases<IconPosition>())
        if (rawValue(position) == raw)
            return position;
    return std::nullopt;
}

// --- IconInfo ---

std::string IconInfo::asString() const {
    std::string out = std::to_string(rawValue(iconPosition));
    out += '|';
    out += iconName;
    out += '|';
    out += iconColor.hexStringWithAlpha();
    out += '|';
    out += text::shortestNumberText(iconSize);
    return out;
}

namespace {

// The four parts as texts, converted in order: position, colour, size; any failure throws.
IconInfo iconInfoFromParts(std::string_view text, std::string_view position, std::string_view name,
                           std::string_view color, std::string_view size) {
    auto fail = [&] { return ZError::conversionError(std::string(text), std::string(IconInfo::typeName)); };
    auto raw = text::parseInteger(position);
    auto iconPosition = raw ? iconPositionFromRawValue(*raw) : std::nullopt;
    if (!iconPosition)
        throw fail();
    ZColor iconColor = ZColor::fromString(color); // invalidHexString with the part
    auto iconSize = text::parseDecimal(size);
    if (!iconSize)
        throw fail();
    return IconInfo{*iconPosition, std::string(name), iconColor, *iconSize};
}

// The writer's own form, for texts the dropping split misreads (an empty name, a name holding
// "|"): the position before the first "|", colour and size after the last two, the name between.
std::optional<IconInfo> iconInfoFromWrittenForm(std::string_view text) {
    auto pieces = text::split(text, '|', {.omitEmpty = false});
    // The writer never leaves the position, colour or size empty.
    if (pieces.size() < 4 || pieces.front().empty() || pieces.back().empty() || pieces[pieces.size() - 2].empty())
        return std::nullopt;
    auto nameStart = static_cast<std::size_t>(pieces[1].data() - text.data());
    auto nameEnd = static_cast<std::size_t>(pieces[pieces.size() - 2].data() - text.data()) - 1;
    try {
        return iconInfoFromParts(text, pieces[0], text.substr(nameStart, nameEnd - nameStart),
                                 pieces[pieces.size() - 2], pieces.back());
    } catch (const ZError&) {
        return std::nullopt;
    }
}

} // namespace

IconInfo IconInfo::fromString(std::string_view text) {
    // Empty parts are dropped, so two "|" in a row count as one separator.
    auto parts = text::split(text, '|', {.omitEmpty = true, .maxSplits = 3});
    try {
        if (parts.size() != 4)
            throw ZError::conversionError(std::string(text), std::string(typeName));
        return iconInfoFromParts(text, parts[0], parts[1], parts[2], parts[3]);
    } catch (const ZError&) {
        if (auto written = iconInfoFromWrittenForm(text))
            return *written;
        throw;
    }
}

std::string IconInfo::description() const {
    std::string out = "IconInfo(iconPosition: ";
    out += caseName(iconPosition);
    out += ", iconName: ";
    out += iconName;
    out += ", iconColor: ";
    out += iconColor.hexStringWithAlpha();
    out += ", iconSize: ";
    out += text::shortestNumberText(iconSize);
    out += ')';
    return out;
}

const IconInfo& IconInfo::incompleteTask() {
    static const IconInfo info{IconPosition::none, "untickedCheckmark", ZColor(1, 0, 0, 1), 24.0};
    return info;
}

const IconInfo& IconInfo::completeTask() {
    static const IconInfo info{IconPosition::none, "checkmark", ZColor(0, 1, 0, 1), 24.0};
    return info;
}

bool operator==(const IconInfo& a, const IconInfo& b) {
    return a.iconPosition == b.iconPosition && text::equal(a.iconName, b.iconName) &&
           a.iconColor == b.iconColor && a.iconSize == b.iconSize;
}

// --- IconArtwork ---

namespace {

// The characters of SVG path data: command letters, number characters and the four blanks.
constexpr std::string_view pathAlphabet = "MmLlHhVvCcSsQqTtAaZz0123456789.,+-eE \t\n\r";

bool isPathByte(char c) noexcept {
    return pathAlphabet.find(c) != std::string_view::npos;
}

// Every path character is one ASCII byte, so a path of path bytes only is made of path characters
// exactly when no carriage return is directly followed by a line feed (that pair is one character,
// and not in the alphabet); its character count is then its byte count.
bool isPathText(std::string_view path) noexcept {
    for (char c : path)
        if (!isPathByte(c))
            return false;
    return path.find("\r\n") == std::string_view::npos;
}

// The checks shared by `make` and the registry reader, on numbers already read.
std::optional<IconArtwork> checkedArtwork(double minX, double minY, double width, double height,
                                          std::string_view path) {
    // Registries write these numbers in the shortest number text, "inf" and "nan" for values that
    // are not finite: texts the decimal reader refuses. Artwork that could not be read back is no
    // artwork.
    for (double number : {minX, minY, width, height})
        if (!text::parseDecimal(text::shortestNumberText(number)))
            return std::nullopt;
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    std::string_view trimmedPath = text::trimmed(path);
    if (trimmedPath.empty() || !isPathText(trimmedPath) || trimmedPath.size() > IconArtwork::maxPathLength)
        return std::nullopt;
    return IconArtwork(minX, minY, width, height, std::string(trimmedPath));
}

bool isViewBoxSeparator(std::string_view character) noexcept {
    return character == " " || character == "," || character == "\t" || character == "\n";
}

std::string viewBoxNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        if (auto whole = text::truncatedInteger(value))
            return std::to_string(*whole); // negative zero is "0"
    }
    return text::shortestNumberText(value);
}

} // namespace

std::optional<IconArtwork> IconArtwork::make(std::string_view viewBox, std::string_view path) {
    // Whole characters: a carriage return, alone or with its line feed, separates nothing.
    std::vector<std::string_view> pieces;
    std::size_t start = 0, offset = 0;
    for (std::string_view character : text::characters(viewBox)) {
        if (isViewBoxSeparator(character)) {
            if (offset > start)
                pieces.push_back(viewBox.substr(start, offset - start));
            start = offset + character.size();
        }
        offset += character.size();
    }
    if (viewBox.size() > start)
        pieces.push_back(viewBox.substr(start));
    if (pieces.size() != 4)
        return std::nullopt;

    std::array<double, 4> numbers{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto number = text::parseDecimal(pieces[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return checkedArtwork(numbers[0], numbers[1], numbers[2], numbers[3], path);
}

const IconArtwork& IconArtwork::missing() {
    static const IconArtwork artwork(0, 0, 24, 24,
                                     "M2 2h7v2h-7z M15 2h7v2h-7z M2 20h7v2h-7z M15 20h7v2h-7z "
                                     "M2 2h2v7h-2z M2 15h2v7h-2z M20 2h2v7h-2z M20 15h2v7h-2z");
    return artwork;
}

std::string IconArtwork::viewBox() const {
    return viewBoxNumber(minX_) + ' ' + viewBoxNumber(minY_) + ' ' + viewBoxNumber(width_) + ' ' +
           viewBoxNumber(height_);
}

bool IconArtwork::isValid() const {
    auto checked = checkedArtwork(minX_, minY_, width_, height_, path_);
    return checked && *checked == *this;
}

bool operator==(const IconArtwork& a, const IconArtwork& b) {
    return a.minX_ == b.minX_ && a.minY_ == b.minY_ && a.width_ == b.width_ && a.height_ == b.height_ &&
           text::equal(a.path_, b.path_);
}

// --- IconRegistry ---

std::optional<IconArtwork> IconRegistry::operator[](std::string_view name) const {
    auto found = entries_.find(name);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

IconRegistry IconRegistry::adding(std::string name, IconArtwork artwork) const& {
    return IconRegistry(*this).adding(std::move(name), std::move(artwork));
}

IconRegistry IconRegistry::adding(std::string name, IconArtwork artwork) && {
    entries_.insert_or_assign(std::move(name), std::move(artwork));
    return std::move(*this);
}

std::string IconRegistry::asString() const {
    std::string out;
    bool first = true;
    for (const auto& [name, artwork] : entries_) {
        if (!first)
            out += '\n';
        first = false;
        out += name;
        for (double number : {artwork.minX(), artwork.minY(), artwork.width(), artwork.height()}) {
            out += '|';
            out += text::shortestNumberText(number);
        }
        out += '|';
        out += artwork.path();
    }
    return out;
}

IconRegistry IconRegistry::fromString(std::string_view text) {
    auto fail = [&] { return ZError::conversionError(std::string(text), std::string(typeName)); };
    IconArtworkMap entries;
    // Whole characters: a carriage return with its line feed is one character and ends no line.
    for (std::string_view line : text::split(text, '\n')) {
        auto parts = text::split(line, '|', {.omitEmpty = false, .maxSplits = 5});
        if (parts.size() != 6)
            throw fail();
        std::array<double, 4> numbers{};
        for (std::size_t i = 0; i < 4; ++i) {
            auto number = text::parseDecimal(parts[i + 1]);
            if (!number)
                throw fail();
            numbers[i] = *number;
        }
        auto artwork = checkedArtwork(numbers[0], numbers[1], numbers[2], numbers[3], parts[5]);
        if (!artwork)
            throw fail();
        entries.insert_or_assign(std::string(parts[0]), std::move(*artwork));
    }
    return IconRegistry(std::move(entries));
}

bool operator==(const IconRegistry& a, const IconRegistry& b) {
    if (a.entries_.size() != b.entries_.size())
        return false;
    // Both maps are in the same canonical order, so equal maps pair up entry by entry.
    for (auto i = a.entries_.begin(), j = b.entries_.begin(); i != a.entries_.end(); ++i, ++j)
        if (!text::equal(i->first, j->first) || !(i->second == j->second))
            return false;
    return true;
}

} // namespace zgraph
