#pragma once
// Notation declarations: every built-in notation is a type with static members only, never
// instantiated, that states what differs from the interfaces' defaults; an add-on set of types
// that can be laid over any installed notation is declared the same way. Nothing outside the
// notation types reads a declaration directly: `entry<D>()` and `extensionEntry<E>(id)` turn them
// into the uniform records of notation/notation_entry.hpp.
//
//     namespace Notations {
//     struct Sketch {
//         struct NodeTypes {
//             static std::vector<NodeTypeId> all() { return {"Idea", "Note"}; }
//         };
//         struct EdgeTypes {
//             static std::vector<EdgeType> all() { return {EdgeType("leads_to", "Idea", "Idea")}; }
//         };
//         using GroupTypes = NoGroupTypes;
//         static NotationId id() { return "Sketch"; }
//         static std::string description() { return "Ideas and the notes on them."; }
//     };
//     }
//     static_assert(NotationDeclaration<Notations::Sketch>);
//     const NotationEntry sketch = entry<Notations::Sketch>();   // the default installer
//
// The interfaces are concepts; their defaults come from the traits below (`NotationTraits<D>`
// and its siblings), which answer a stated member when there is one and the default otherwise.
// A declaration without `id` or one of its three type tables does not satisfy its concept, and
// neither does one that states a member with the wrong type: such a member is never silently
// replaced by the default. Members are static functions; a table may return its list by value or
// by `const&` (a function-local static built once).
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/notation.hpp"
#include "model/transform_step.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

// ---- Type tables ----

namespace detail {

// A table listing its `Element`s in `all()`, in installation order; it may state
// `allDefinitions()`.
template <typename T, typename Element, typename Definition>
concept TypeTable = std::is_empty_v<T> && requires {
    { T::all() } -> std::convertible_to<std::vector<Element>>;
} && (!requires { &T::allDefinitions; } || requires {
    { T::allDefinitions() } -> std::convertible_to<std::vector<Definition>>;
});

// The stated definitions, else one per element of `all()`, in order, each with an empty
// description.
template <typename Definition, typename T> [[nodiscard]] std::vector<Definition> allDefinitions() {
    if constexpr (requires { T::allDefinitions(); }) {
        return T::allDefinitions();
    } else {
        std::vector<Definition> definitions;
        for (const auto& type : T::all())
            definitions.emplace_back(type, std::string());
        return definitions;
    }
}

} // namespace detail

template <typename T>
concept NotationNodeTypes = detail::TypeTable<T, NodeTypeId, NodeTypeDefinition>;
template <typename T>
concept NotationEdgeTypes = detail::TypeTable<T, EdgeType, EdgeTypeDefinition>;
template <typename T>
concept NotationGroupTypes = detail::TypeTable<T, GroupTypeId, GroupTypeDefinition>;

/// The empty group-type table, of every built-in notation but C4.
struct NoGroupTypes {
    [[nodiscard]] static std::vector<GroupTypeId> all() { return {}; }
    [[nodiscard]] static std::vector<GroupTypeDefinition> allDefinitions() { return {}; }
};

/// `allDefinitions`, by default one definition per element of `all`, in order, each with an
/// empty description.
template <NotationNodeTypes T> struct NotationNodeTypesTraits {
    [[nodiscard]] static std::vector<NodeTypeDefinition> allDefinitions() {
        return detail::allDefinitions<NodeTypeDefinition, T>();
    }
};
template <NotationEdgeTypes T> struct NotationEdgeTypesTraits {
    [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions() {
        return detail::allDefinitions<EdgeTypeDefinition, T>();
    }
};
template <NotationGroupTypes T> struct NotationGroupTypesTraits {
    [[nodiscard]] static std::vector<GroupTypeDefinition> allDefinitions() {
        return detail::allDefinitions<GroupTypeDefinition, T>();
    }
};

// ---- What every notation and extension names ----

/// The three tables `NodeTypes`, `EdgeTypes` and `GroupTypes` (`NoGroupTypes` for none); may state
/// `step()` (a `TransformStep`, or an optional one) and `qualityChecks()`.
template <typename T>
concept AddNotationBase = std::is_empty_v<T> && NotationNodeTypes<typename T::NodeTypes> &&
    NotationEdgeTypes<typename T::EdgeTypes> && NotationGroupTypes<typename T::GroupTypes> &&
    (!requires { &T::step; } || requires {
        { T::step() } -> std::convertible_to<std::optional<TransformStep>>;
    }) && (!requires { &T::qualityChecks; } || requires {
        { T::qualityChecks() } -> std::convertible_to<std::vector<QualityCheck>>;
    });

/// `step`, by default none; `qualityChecks`, by default none.
template <AddNotationBase D> struct AddNotationBaseTraits {
    [[nodiscard]] static std::optional<TransformStep> step() {
        if constexpr (requires { D::step(); })
            return D::step();
        else
            return std::nullopt;
    }
    [[nodiscard]] static std::vector<QualityCheck> qualityChecks() {
        if constexpr (requires { D::qualityChecks(); })
            return D::qualityChecks();
        else
            return {};
    }
};

// ---- Installing types: the default installer's steps ----

/// Adds every node type in list order, as `ZGraph::add(nodeType)`: ZError nodeTypeAlreadyExists,
/// idCollision.
[[nodiscard]] ZGraph addNodeTypes(ZGraph graph, const std::vector<NodeTypeId>& nodeTypes);
/// Adds every edge type in list order, as `ZGraph::add(edgeType)`: ZError edgeTypeAlreadyExists,
/// nodeTypeNotFound, idCollision.
[[nodiscard]] ZGraph addEdgeTypes(ZGraph graph, const std::vector<EdgeType>& edgeTypes);
/// Sets "graph.diagramLogic" to the logic's text: "None", "Sufficient Cause", "Necessary Condition".
[[nodiscard]] ZGraph settingDiagramLogic(ZGraph graph, DiagramLogic logic);

// ---- Notations ----

/// A notation: `AddNotationBase` with a static `id()`. May state `notation()`, `diagramLogic()`,
/// the documentation texts `description()`, `purpose()`, `whenToUse()`, `history()`,
/// `references()`, and its own installer `addNotation(ZGraph)`.
template <typename T>
concept NotationDeclaration = AddNotationBase<T> && requires {
    { T::id() } -> std::convertible_to<NotationId>;
} && (!requires { &T::notation; } || requires {
    { T::notation() } -> std::convertible_to<Notation>;
}) && (!requires { &T::diagramLogic; } || requires {
    { T::diagramLogic() } -> std::convertible_to<DiagramLogic>;
}) && (!requires { &T::description; } || requires {
    { T::description() } -> std::convertible_to<std::string>;
}) && (!requires { &T::purpose; } || requires {
    { T::purpose() } -> std::convertible_to<std::string>;
}) && (!requires { &T::whenToUse; } || requires {
    { T::whenToUse() } -> std::convertible_to<std::vector<std::string>>;
}) && (!requires { &T::history; } || requires {
    { T::history() } -> std::convertible_to<std::string>;
}) && (!requires { &T::references; } || requires {
    { T::references() } -> std::convertible_to<std::vector<NotationReference>>;
}) && (!requires { &T::addNotation; } || requires(ZGraph graph) {
    { T::addNotation(std::move(graph)) } -> std::same_as<ZGraph>;
});

/// A declaration's members with their defaults.
template <NotationDeclaration D> struct NotationTraits : AddNotationBaseTraits<D> {
    using NodeTypes = typename D::NodeTypes;
    using EdgeTypes = typename D::EdgeTypes;
    using GroupTypes = typename D::GroupTypes;

    [[nodiscard]] static NotationId id() { return D::id(); }
    /// Default: `Notation(id())`.
    [[nodiscard]] static Notation notation() {
        if constexpr (requires { D::notation(); })
            return D::notation();
        else
            return Notation(id());
    }
    /// Default: `noLogic`.
    [[nodiscard]] static DiagramLogic diagramLogic() {
        if constexpr (requires { D::diagramLogic(); })
            return D::diagramLogic();
        else
            return DiagramLogic::noLogic;
    }
    // The documentation texts; each empty by default.
    [[nodiscard]] static std::string description() {
        if constexpr (requires { D::description(); })
            return D::description();
        else
            return {};
    }
    [[nodiscard]] static std::string purpose() {
        if constexpr (requires { D::purpose(); })
            return D::purpose();
        else
            return {};
    }
    [[nodiscard]] static std::vector<std::string> whenToUse() {
        if constexpr (requires { D::whenToUse(); })
            return D::whenToUse();
        else
            return {};
    }
    [[nodiscard]] static std::string history() {
        if constexpr (requires { D::history(); })
            return D::history();
        else
            return {};
    }
    [[nodiscard]] static std::vector<NotationReference> references() {
        if constexpr (requires { D::references(); })
            return D::references();
        else
            return {};
    }

    /// The default installer: every node type of `NodeTypes::all()`, then every edge type of
    /// `EdgeTypes::all()`, in list order, then "graph.diagramLogic". No styles, no group types.
    [[nodiscard]] static ZGraph defaultAddNotation(ZGraph addTo) {
        addTo = addNodeTypes(std::move(addTo), NodeTypes::all());
        addTo = addEdgeTypes(std::move(addTo), EdgeTypes::all());
        return settingDiagramLogic(std::move(addTo), diagramLogic());
    }
    /// The declaration's own installer, else the default one.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo) {
        if constexpr (requires(ZGraph graph) { D::addNotation(std::move(graph)); })
            return D::addNotation(std::move(addTo));
        else
            return defaultAddNotation(std::move(addTo));
    }
};

/// The declaration's entry: its members in the entry's order, `install` calling `addNotation`
/// (failures pass through unchanged), `baseId` none, `isDynamic` false. Installs nothing.
template <NotationDeclaration D> [[nodiscard]] NotationEntry entry() {
    using Traits = NotationTraits<D>;
    return NotationEntry{
        .id = Traits::id(),
        .notation = Traits::notation(),
        .diagramLogic = Traits::diagramLogic(),
        .description = Traits::description(),
        .purpose = Traits::purpose(),
        .whenToUse = Traits::whenToUse(),
        .history = Traits::history(),
        .references = Traits::references(),
        .nodeTypeDefinitions = NotationNodeTypesTraits<typename D::NodeTypes>::allDefinitions(),
        .edgeTypeDefinitions = NotationEdgeTypesTraits<typename D::EdgeTypes>::allDefinitions(),
        .groupTypeDefinitions = NotationGroupTypesTraits<typename D::GroupTypes>::allDefinitions(),
        .install = [](ZGraph graph) { return Traits::addNotation(std::move(graph)); },
        .step = Traits::step(),
        .baseId = std::nullopt,
        .isDynamic = false,
    };
}

// ---- Extensions ----

/// An add-on set of types: `AddNotationBase`; may state its own `addNodeTypes(ZGraph)` and
/// `addEdgeTypes(ZGraph)`.
template <typename T>
concept NotationExtension = AddNotationBase<T> && (!requires { &T::addNodeTypes; } || requires(ZGraph graph) {
    { T::addNodeTypes(std::move(graph)) } -> std::same_as<ZGraph>;
}) && (!requires { &T::addEdgeTypes; } || requires(ZGraph graph) {
    { T::addEdgeTypes(std::move(graph)) } -> std::same_as<ZGraph>;
});

/// An extension's members with their defaults; neither default touches graph attributes.
template <NotationExtension E> struct ExtensionTraits : AddNotationBaseTraits<E> {
    /// Default: every node type of `NodeTypes::all()`, in order.
    [[nodiscard]] static ZGraph addNodeTypes(ZGraph to) {
        if constexpr (requires(ZGraph graph) { E::addNodeTypes(std::move(graph)); })
            return E::addNodeTypes(std::move(to));
        else
            return zgraph::addNodeTypes(std::move(to), E::NodeTypes::all());
    }
    /// Default: every edge type of `EdgeTypes::all()`, in order. Fails with nodeTypeNotFound before
    /// `addNodeTypes` when an edge type ends at one of the extension's own node types.
    [[nodiscard]] static ZGraph addEdgeTypes(ZGraph to) {
        if constexpr (requires(ZGraph graph) { E::addEdgeTypes(std::move(graph)); })
            return E::addEdgeTypes(std::move(to));
        else
            return zgraph::addEdgeTypes(std::move(to), E::EdgeTypes::all());
    }
};

/// `addEdgeTypes` of the result of `addNodeTypes`.
template <NotationExtension E> [[nodiscard]] ZGraph addExtension(ZGraph addTo) {
    return ExtensionTraits<E>::addEdgeTypes(ExtensionTraits<E>::addNodeTypes(std::move(addTo)));
}

/// The extension's entry under the key; its operations pass results and failures through unchanged.
template <NotationExtension E> [[nodiscard]] ExtensionEntry extensionEntry(std::string id) {
    return ExtensionEntry{
        .id = std::move(id),
        .addNodeTypes = [](ZGraph graph) { return ExtensionTraits<E>::addNodeTypes(std::move(graph)); },
        .addEdgeTypes = [](ZGraph graph) { return ExtensionTraits<E>::addEdgeTypes(std::move(graph)); },
    };
}

} // namespace zgraph
