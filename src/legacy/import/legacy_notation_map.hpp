#pragma once
// What the legacy application's notations ("domains") and node types correspond to among ZGL's
// built-in notations. Constant tables and pure functions; nothing here fails.
//
// Notation keys ("IBIS", "CRT", ...) are the keys under which the notation registry
// (notations/registry/notation_registry.hpp) finds the built-in notations; the converter installs
// a document's notation through that lookup, and the registry tests pin every key named here.
#include "text/text.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ZembrelDataModel {
class Domain;
}

namespace ZembrelLegacyImport {

/// How a legacy node type is represented within a ZGL notation.
class NodeTypeResolution {
public:
    enum class Case { exact, approximated, carryOver };

    /// The legacy type is this ZGL node type.
    struct Exact {
        std::string name;
        friend bool operator==(const Exact&, const Exact&) = default;
    };
    /// The nearest ZGL node type; `reason` says what is lost.
    struct Approximated {
        std::string name, reason;
        friend bool operator==(const Approximated&, const Approximated&) = default;
    };
    /// No counterpart: the type is declared under this new name.
    struct CarryOver {
        std::string name;
        friend bool operator==(const CarryOver&, const CarryOver&) = default;
    };
    using Payload = std::variant<Exact, Approximated, CarryOver>;

    NodeTypeResolution(Payload payload) : payload_(std::move(payload)) {}

    static NodeTypeResolution exact(std::string name) { return NodeTypeResolution(Exact{std::move(name)}); }
    static NodeTypeResolution approximated(std::string name, std::string reason) {
        return NodeTypeResolution(Approximated{std::move(name), std::move(reason)});
    }
    static NodeTypeResolution carryOver(std::string name) { return NodeTypeResolution(CarryOver{std::move(name)}); }

    Case case_() const noexcept { return static_cast<Case>(payload_.index()); }
    const Payload& payload() const noexcept { return payload_; }

    /// The ZGL node type name, whichever the case.
    const std::string& name() const noexcept;
    /// The reason of an approximation; nothing for the other cases.
    std::optional<std::string> reason() const;

    friend bool operator==(const NodeTypeResolution&, const NodeTypeResolution&) = default;

private:
    Payload payload_;
};

class LegacyNotationMap {
public:
    using Table = std::map<std::string, std::string, zgraph::text::Less>;

    /// The id of the legacy Basics notation.
    static constexpr std::string_view basicsID = "com.zembrel.domains.basics";

    /// Lower-cased, then only the letters and numbers kept: "Causal Loop Diagram" → "causalloopdiagram".
    static std::string normalise(std::string_view text);

    /// Legacy domain id of each built-in legacy notation → ZGL notation key.
    static const Table& builtins();
    /// Normalised legacy notation name (label or short name) → ZGL notation key.
    static const Table& builtinsByName();

    /// The built-in ZGL notation of a legacy domain: by its id, else by its label, else by its
    /// short name.
    static std::optional<std::string> zglNotation(std::string_view id, std::optional<std::string_view> label,
                                                  std::optional<std::string_view> shortName);
    /// The same for a legacy domain, with its id, label and short name.
    static std::optional<std::string> zglNotation(const ZembrelDataModel::Domain& domain);

    /// Whether a legacy domain is the legacy Basics notation. A built-in id is never Basics,
    /// whatever its label says.
    static bool isBasics(std::string_view id, std::optional<std::string_view> label,
                         std::optional<std::string_view> shortName);
    static bool isBasics(const ZembrelDataModel::Domain& domain);

    /// The name of a ZGL notation rebuilt for a legacy domain that has no built-in counterpart.
    static std::string reconstructedName(std::string_view legacyID, std::optional<std::string_view> label);

    /// The name under which a legacy node type without counterpart is carried over.
    static std::string carryOverName(std::string_view localName, std::optional<std::string_view> label);

    /// The ZGL node type a legacy node type becomes within the notation `into`.
    static NodeTypeResolution resolve(std::string_view localName, std::optional<std::string_view> label,
                                      std::optional<std::string_view> into, bool isFromBasics);

    using NodeTypeTable = std::map<std::string, NodeTypeResolution, zgraph::text::Less>;
    /// Per ZGL notation key: normalised legacy node type name → resolution.
    static const std::map<std::string, NodeTypeTable, zgraph::text::Less>& nodeTypes();
};

} // namespace ZembrelLegacyImport
