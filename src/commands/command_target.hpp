#pragma once
// The element an editing command is aimed at: a node, an edge or a group.
#include "commands/element_kind.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"

#include <string>
#include <utility>
#include <variant>

namespace zgraph {

class ZCommandTarget {
public:
    using Payload = std::variant<NodeId, EdgeId, Group>;

    [[nodiscard]] static ZCommandTarget node(NodeId id) {
        return ZCommandTarget(Payload(std::in_place_index<0>, std::move(id)));
    }
    [[nodiscard]] static ZCommandTarget edge(EdgeId id) {
        return ZCommandTarget(Payload(std::in_place_index<1>, std::move(id)));
    }
    [[nodiscard]] static ZCommandTarget group(Group group) {
        return ZCommandTarget(Payload(std::in_place_index<2>, std::move(group)));
    }

    [[nodiscard]] ZElementKind kind() const noexcept { return static_cast<ZElementKind>(payload_.index()); }
    /// The id text of the node, edge or group.
    [[nodiscard]] const text::SmallText& elementId() const;
    [[nodiscard]] const Payload& payload() const noexcept { return payload_; }

    // Same case and same id: a node and a group sharing an id text are different targets.
    friend bool operator==(const ZCommandTarget&, const ZCommandTarget&) = default;

private:
    explicit ZCommandTarget(Payload payload) : payload_(std::move(payload)) {}
    Payload payload_;
};

inline const text::SmallText& ZCommandTarget::elementId() const {
    return std::visit(
        [](const auto& element) -> const text::SmallText& {
            if constexpr (std::is_same_v<std::decay_t<decltype(element)>, Group>)
                return element.id.id;
            else
                return element.id;
        },
        payload_);
}

} // namespace zgraph
