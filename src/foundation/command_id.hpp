/*
 * A named editing command that is nothing but its text. Equality and hashing look only at raw, and
 * the static accessors hand out shared instances of the built-in commands.
 */
#pragma once
// The identifier of an editing command. The set is open: hosts may build their own.
#include <functional>
#include <string>
#include <utility>

namespace zgraph {

struct ZCommandID {
    std::string raw;

    ZCommandID() = default;
    // Explicit, so a plain string is never taken as a command by accident.
    explicit ZCommandID(std::string text) : raw(std::move(text)) {}

    // Compared exactly: command names are case-sensitive.
    friend bool operator==(const ZCommandID&, const ZCommandID&) = default;

    [[nodiscard]] static const ZCommandID& toggleFolding();
    [[nodiscard]] static const ZCommandID& addNode();
    [[nodiscard]] static const ZCommandID& addSuccessor();
    [[nodiscard]] static const ZCommandID& addPredecessor();
    [[nodiscard]] static const ZCommandID& changeType();
    [[nodiscard]] static const ZCommandID& changeDirection();
    [[nodiscard]] static const ZCommandID& split();
    [[nodiscard]] static const ZCommandID& setLabel();
    [[nodiscard]] static const ZCommandID& openURL();
    [[nodiscard]] static const ZCommandID& setURL();
    [[nodiscard]] static const ZCommandID& removeURL();
    // The trailing underscore is needed because delete is a keyword; the command's text is
    // "delete".
    [[nodiscard]] static const ZCommandID& delete_();
    [[nodiscard]] static const ZCommandID& addGroup();
    [[nodiscard]] static const ZCommandID& move();
    [[nodiscard]] static const ZCommandID& ungroup();
    [[nodiscard]] static const ZCommandID& connect();
    [[nodiscard]] static const ZCommandID& reattach();
};

} // namespace zgraph

// Hashes raw alone, matching the equality above, so ZCommandID can serve as a key of unordered
// containers.
template <>
struct std::hash<zgraph::ZCommandID> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZCommandID& c) const noexcept { return std::hash<std::string>{}(c.raw); }
};
