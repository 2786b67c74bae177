#pragma once
// The identifier of an editing command. The set is open: hosts may build their own.
#include <functional>
#include <string>
#include <utility>

namespace zgraph {

struct ZCommandID {
    std::string raw;

    ZCommandID() = default;
    explicit ZCommandID(std::string text) : raw(std::move(text)) {}

    // Compared exactly: command names are case-sensitive.
    friend bool operator==(const ZCommandID&, const ZCommandID&) = default;

    static const ZCommandID& toggleFolding();
    static const ZCommandID& addNode();
    static const ZCommandID& addSuccessor();
    static const ZCommandID& addPredecessor();
    static const ZCommandID& changeType();
    static const ZCommandID& changeDirection();
    static const ZCommandID& split();
    static const ZCommandID& setLabel();
    static const ZCommandID& openURL();
    static const ZCommandID& setURL();
    static const ZCommandID& removeURL();
    static const ZCommandID& delete_();
    static const ZCommandID& addGroup();
    static const ZCommandID& move();
    static const ZCommandID& ungroup();
    static const ZCommandID& connect();
    static const ZCommandID& reattach();
};

} // namespace zgraph

template <>
struct std::hash<zgraph::ZCommandID> {
    std::size_t operator()(const zgraph::ZCommandID& c) const noexcept { return std::hash<std::string>{}(c.raw); }
};
