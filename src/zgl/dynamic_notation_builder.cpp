/*
 * Builds a DynamicNotation from a parsed znotationDecl node. It resolves the extended notation in
 * the built-in registry, copies graph attributes and transforms as written, and turns node types,
 * edge types, icons and quality checks into their specs. Node type options are split so that
 * nodeStyle goes to its own field.
 */
#include "zgl/dynamic_notation_builder.hpp"

#include "foundation/zerror.hpp"
#include "notations/registry/notation_registry.hpp"

#include <string_view>

namespace zgraph {

namespace {

// Source order is kept; a repeated key keeps its first place and takes its last value.
RawAttributes rawAttributes(const std::vector<ZGLAttributePair>& attrs) {
    RawAttributes result;
    for (const auto& [key, value] : attrs)
        result = std::move(result).setting(key, value);
    return result;
}

NodeTypeSpec nodeTypeSpec(const ZNotationNodeTypeDecl& decl) {
    RawAttributes rawAttrs;
    std::optional<std::string> nodeStyle;
    // Iterating the deduplicated attributes means a repeated nodeStyle keeps its last value, while
    // every other key keeps its place in rawAttrs.
    for (const auto& [key, value] : rawAttributes(decl.attrs)) {
        if (key == "nodeStyle")
            nodeStyle = value;
        else
            rawAttrs = std::move(rawAttrs).setting(key, value);
    }
    return NodeTypeSpec{.name = decl.name, .nodeStyle = std::move(nodeStyle), .rawAttrs = std::move(rawAttrs)};
}

} // namespace

DynamicNotation buildDynamicNotation(const ASTNode& element, ZForLogMessages& logger) {
    const auto* decl = element.as<ast::ZNotationDecl>();
    // A null result means the element is of another kind; it is reported as a parsing error.
    if (!decl)
        throw ZError::parsingError("Internal error: expected .znotationDecl AST node");

    std::optional<NotationEntry> baseEntry;
    if (decl->extendsNotation) {
        const auto& registry = Notations::NotationRegistry::builtIn();
        const NotationEntry* found = registry.entry(*decl->extendsNotation);
        if (!found) {
            const std::string failure =
                "znotation '" + decl->name + "' extends unknown notation '" + *decl->extendsNotation + "'";
            // The valid names are logged before the throw, since the exception text does not list
            // them.
            logger.error("[Parser] \u274c " + failure + ". Valid: " + registry.validNames());
            throw ZError::parsingError(failure);
        }
        // The entry is copied, so the notation holds its own base entry rather than a pointer into
        // the registry.
        baseEntry = *found;
    }

    DynamicNotation notation{.id = NotationId(decl->name),
                             .graphAttrs = decl->graphAttrs,
                             .baseEntry = std::move(baseEntry),
                             .baseZglName = decl->extendsNotation,
                             .transformNames = decl->transforms};
    for (const auto& type : decl->nodeTypes)
        notation.nodeTypeSpecs.push_back(nodeTypeSpec(type));
    for (const auto& type : decl->edgeTypes)
        notation.edgeTypeSpecs.push_back(
            EdgeTypeSpec{.id = type.id, .from = type.from, .to = type.to, .rawAttrs = rawAttributes(type.attrs)});
    for (const auto& icon : decl->icons)
        notation.icons.push_back(DeclaredIcon{.name = icon.name, .artwork = icon.artwork});
    for (const auto& text : decl->qualityChecks)
        notation.qualityCheckSpecs.push_back(QualityCheckSpec::parse(text));
    return notation;
}

} // namespace zgraph
