#pragma once
// NodeTypeSelectable: what a node-type picker of the legacy editor is offered for one choice: the
// types to offer first, the types not to show, all notations of the document, the notation to show
// first, whether recommendations count, the document's logic, and what to do with the chosen type.
// Only the action can change after it is made.
#include "legacy/model/layout_enumerations.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZembrelDataModel {

class Domain;
class NodeType;

class NodeTypeSelectable {
    struct Key {
        explicit Key() = default;
    };

public:
    using OnSelection = std::function<void(NodeType&)>;

    struct Fields {
        std::vector<NodeType*> recommended{};
        std::vector<NodeType*> dontShow{};
        std::vector<Domain*> domains{};
        Domain* startingDomain = nullptr;
        bool careAboutRecommendations = false;
        GraphLogic logic = GraphLogic::noLogic;
        OnSelection onSelection{};
    };

    /// Stores the fields, the recommendations without repeats (each at its first place) and with
    /// the Basics junctor of the logic appended (And for Sufficient Cause, Or for Necessary
    /// Condition) when one of the notations has it and it is not listed yet.
    [[nodiscard]] static std::shared_ptr<NodeTypeSelectable> make(Fields fields);
    /// The same with nothing kept from showing.
    [[nodiscard]] static std::shared_ptr<NodeTypeSelectable> make(std::vector<NodeType*> recommended,
                                                                  std::vector<Domain*> domains,
                                                                  Domain* startingDomain,
                                                                  bool careAboutRecommendations, GraphLogic logic,
                                                                  OnSelection onSelection = {});
    /// The same, recommendations cared for unless they are to be ignored.
    [[nodiscard]] static std::shared_ptr<NodeTypeSelectable>
    withIgnoreRecommendations(std::vector<NodeType*> recommended, std::vector<Domain*> domains,
                              Domain* startingDomain, bool ignoreRecommendations, GraphLogic logic,
                              OnSelection onSelection = {});

    NodeTypeSelectable(Key, Fields fields) : fields_(std::move(fields)) {}

    [[nodiscard]] const std::vector<NodeType*>& recommended() const noexcept { return fields_.recommended; }
    [[nodiscard]] const std::vector<NodeType*>& dontShow() const noexcept { return fields_.dontShow; }
    [[nodiscard]] const std::vector<Domain*>& domains() const noexcept { return fields_.domains; }
    [[nodiscard]] Domain* startingDomain() const noexcept { return fields_.startingDomain; }
    [[nodiscard]] bool careAboutRecommendations() const noexcept { return fields_.careAboutRecommendations; }
    [[nodiscard]] GraphLogic logic() const noexcept { return fields_.logic; }
    [[nodiscard]] const OnSelection& onSelection() const noexcept { return fields_.onSelection; }
    void setOnSelection(OnSelection action) { fields_.onSelection = std::move(action); }

    /// The one recommended type while recommendations count; none otherwise (a type, not a node).
    [[nodiscard]] NodeType* singleStartingNode() const;
    /// The first type whose hot key, or else whose lower-cased label, starts with the key: the
    /// recommended types, then the starting notation's, then each notation's in turn, asking by hot
    /// key before label at each step. The key is one character, compared canonically and case
    /// sensitively; none, the empty text or a longer text finds nothing.
    [[nodiscard]] NodeType* findFirstNodeTypeWithHotkey(const std::optional<std::string>& hotkey) const;

private:
    Fields fields_;
};

} // namespace ZembrelDataModel
