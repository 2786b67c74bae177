#pragma once
// Small declarations standing in for built-in notations, and a registry of their rows, so the
// registry and step resolution are tested whichever notations exist.
#include "notation/merge_relations.hpp"
#include "notation/notation_declaration.hpp"
#include "notations/registry/notation_registry.hpp"

#include <string>
#include <vector>

namespace zgraph::testing {

struct OneType {
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {"Item"}; }
    };
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {}; }
    };
    using GroupTypes = NoGroupTypes;
};

inline std::vector<MessageWithSeverity> findingOf(const ZGraph&) {
    return {MessageWithSeverity("checked", Severity::info, QualityTarget::graph())};
}

struct TestIbis : OneType {
    static NotationId id() { return "Ibis"; }
    static std::vector<QualityCheck> qualityChecks() { return {findingOf}; }
};
struct TestConceptMap : OneType {
    static NotationId id() { return "ConceptMap"; }
    static TransformStep step() { return mergeRelationsStep(); }
};
struct TestCrt : OneType {
    static NotationId id() { return "CRT"; }
    static DiagramLogic diagramLogic() { return DiagramLogic::sufficientCause; }
};
struct TestAnnotation : OneType {};

/// Rows "IBIS" (entry id "Ibis", one quality check), "ConceptMap" (the merge step) and "CRT";
/// the extension "Annotation".
inline const Notations::NotationRegistry& testRegistry() {
    using Notations::NotationRegistry;
    static const NotationRegistry registry(
        {NotationRegistry::rowOf<TestIbis>("IBIS"), NotationRegistry::rowOf<TestConceptMap>("ConceptMap"),
         NotationRegistry::rowOf<TestCrt>("CRT")},
        {extensionEntry<TestAnnotation>("Annotation")});
    return registry;
}

} // namespace zgraph::testing
