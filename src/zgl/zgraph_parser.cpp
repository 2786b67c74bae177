#include "zgl/zgraph_parser.hpp"

#include "foundation/color.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/type_definitions.hpp"
#include "notation/notation_markdown.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/dynamic_notation_builder.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser.hpp"
#include "zgl/parser_error.hpp"

#include <array>
#include <exception>
#include <limits>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

using Notations::NotationRegistry;

namespace {

// The definitions the builder names, made once rather than at every statement.
struct Written {
    AttributeDefinition groupLabel = Attributes::Group::label().asDefinition();
    AttributeDefinition groupId = Attributes::Group::Id().asDefinition();
    AttributeDefinition notation = Attributes::Group::notation().asDefinition();
    AttributeDefinition extensions = Attributes::Group::extensions().asDefinition();
    AttributeDefinition extendsNotation = Attributes::Group::extendsNotation().asDefinition();
    AttributeDefinition markdownDocument = Attributes::Group::markdownDocument().asDefinition();
    AttributeDefinition groupType = Attributes::Group::groupType().asDefinition();
    AttributeDefinition isFolded = Attributes::Group::isFolded().asDefinition();
    AttributeDefinition groupComment = Attributes::Group::comment().asDefinition();
    AttributeDefinition groupTrailingComment = Attributes::Group::trailingComment().asDefinition();
    AttributeDefinition nodeLabel = Attributes::Node::label().asDefinition();
    AttributeDefinition nodeComment = Attributes::Node::comment().asDefinition();
    AttributeDefinition nodeTrailingComment = Attributes::Node::trailingComment().asDefinition();
    AttributeDefinition edgeLabel = Attributes::Edge::label().asDefinition();
    AttributeDefinition edgeComment = Attributes::Edge::comment().asDefinition();
    AttributeDefinition edgeTrailingComment = Attributes::Edge::trailingComment().asDefinition();
    // Read, not written: the targets of older keys and the colours that are checked.
    AttributeDefinition layoutDirection = Attributes::Group::layoutDirection().asDefinition();
    AttributeDefinition labelLocation = Attributes::Group::labelocation().asDefinition();
    AttributeDefinition diagramLogic = Attributes::Group::diagramLogic().asDefinition();
    AttributeDefinition nodeBackgroundColor = Attributes::Node::backgroundColor().asDefinition();
    AttributeDefinition nodeFontColor = Attributes::Node::fontColor().asDefinition();

    [[nodiscard]] static const Written& definitions() {
        static const Written written;
        return written;
    }
};

struct LegacyName {
    std::string_view key;
    std::optional<AttributeTarget> onlyFor;
    AttributeDefinition Written::*definition;
};

constexpr std::array<LegacyName, 5> legacyNames{{
    {"rankdir", std::nullopt, &Written::layoutDirection},
    {"layout", std::nullopt, &Written::layoutDirection},
    {"labelloc", std::nullopt, &Written::labelLocation},
    {"diagramlogic", std::nullopt, &Written::diagramLogic},
    {"color", AttributeTarget::node, &Written::nodeBackgroundColor},
}};

const std::string& colourExpectation() {
    static const std::string text = "a hex colour (\"#b6e6bd\") or an SVG colour name (\"cornflowerblue\")";
    return text;
}

// Counters are raised before use; passing the largest integer is refused rather than wrapped.
std::int64_t raised(std::int64_t& counter, std::string_view what) {
    if (counter == std::numeric_limits<std::int64_t>::max())
        throw ZError::other(std::string(what) + " counter has reached the largest integer");
    return ++counter;
}

std::string extensionIds() {
    std::vector<std::string> ids;
    for (const auto& entry : NotationRegistry::builtIn().extensionEntries()) ids.push_back(entry.id);
    return text::join(ids, ", ");
}

// An edge end's node type as messages name it: "unknown" for an end without one.
std::string nodeTypeText(const ZGraph& graph, const NodeId& node) {
    try {
        return graph.nodeType(node).id;
    } catch (const ZError&) {
        return "unknown";
    }
}

NodeTypeId nodeTypeOrUnknown(const ZGraph& graph, const NodeId& node) {
    try {
        return graph.nodeType(node);
    } catch (const ZError&) {
        return unknownNodeType();
    }
}

} // namespace

std::string resolveLegacyAttributeName(std::string_view key, AttributeTarget target) {
    const std::string lowered = text::lowercased(key);
    for (const LegacyName& row : legacyNames)
        if (lowered == row.key && (!row.onlyFor || *row.onlyFor == target))
            return (Written::definitions().*row.definition).name;
    return std::string(key);
}

// One conversion: the parser's state, and what the walk learns on the way (definitions found by
// key, which stay valid while the graph's set of definitions does not change).
class ZGraphParserBase::Walk {
public:
    explicit Walk(ZGraphParserBase& parser) : parser_(parser) {}

    ZGraph element(const ASTNode& element, ZGraph graph, const ParserStack& stack) {
        return std::visit([&](const auto& e) { return convert(e, std::move(graph), stack); }, element.value());
    }

    // A document's body statement by statement, in source order: `openDocument`, then groups with
    // their statements and ends, then `closeDocument`. The tree's walk and a parser's sink both
    // drive these.

    void declare(const ASTNodeList& znotations) {
        for (const ASTNode& decl : znotations) {
            DynamicNotation notation = buildDynamicNotation(decl, parser_.log());
            const std::string name = notation.id.id;
            parser_.dynamicNotations.insert_or_assign(name, std::move(notation));
        }
    }

    // The document's notation and extensions, before its children.
    ZGraph openDocument(const ast::Document& document, ZGraph graph, const ParserStack& stack) {
        const Written& w = Written::definitions();
        // A notation the file declares may join its own types to an extension's, so the
        // extensions' node types come first there; a built-in notation cannot name them.
        const bool extensionTypesFirst = parser_.dynamicNotations.contains(document.type);
        if (extensionTypesFirst)
            for (const std::string& extension : document.extensions)
                graph = parser_.applyExtensionNodeTypes(extension, std::move(graph));
        // A copy: an unknown notation goes on with the graph as it was.
        if (auto installed = parser_.applyNotation(document.type, graph)) {
            graph = std::move(*installed);
            auto declared = parser_.dynamicNotations.find(document.type);
            if (declared != parser_.dynamicNotations.end() && declared->second.baseZglName)
                graph = std::move(graph).setGraphAttribute(Attribute(w.extendsNotation, *declared->second.baseZglName));
        } else {
            parser_.log().error("[Parser] \u274c Unknown notation '" + document.type +
                                "'. Valid notations are: " + NotationRegistry::builtIn().validNames());
        }
        if (!document.extensions.empty()) {
            if (!extensionTypesFirst)
                for (const std::string& extension : document.extensions)
                    graph = parser_.applyExtensionNodeTypes(extension, std::move(graph));
            for (const std::string& extension : document.extensions)
                if (const auto* entry = NotationRegistry::builtIn().extensionEntry(extension))
                    graph = entry->addEdgeTypes(std::move(graph));
        }
        scopes_.push_back(Scope{.stack = stack});
        return graph;
    }

    // The document's own values, after its children.
    ZGraph closeDocument(const ast::Document& document, ZGraph graph) {
        const Written& w = Written::definitions();
        scopes_.pop_back();
        if (document.label) graph = std::move(graph).setGraphAttribute(Attribute(w.groupLabel, *document.label));
        graph = std::move(graph).setGraphAttribute(Attribute(w.groupId, document.id));
        graph = std::move(graph).setGraphAttribute(Attribute(w.notation, document.type));
        if (!document.extensions.empty())
            graph = std::move(graph).setGraphAttribute(Attribute(w.extensions, text::join(document.extensions, ",")));
        if (document.comments.leading)
            graph = std::move(graph).setGraphAttribute(Attribute(w.groupComment, *document.comments.leading));
        if (document.comments.trailing)
            graph = std::move(graph).setGraphAttribute(Attribute(w.groupTrailingComment, *document.comments.trailing));
        return graph;
    }

    // A group, before its children; they go into it until `closeGroup`. The graph is edited where
    // it stands: a failed edit leaves it with every node built before.
    void openGroup(const ast::Group& group, ZGraph& graph) {
        const Scope& outer = scopes_.back();
        openGroup(group, graph, outer.stack, outer.inheritedFolded);
        // The enclosing group is registered now, so its value can be read.
        std::optional<std::string> folded;
        if (outer.stack.currentGroup) folded = foldedValue(graph, *outer.stack.currentGroup, outer.inheritedFolded);
        scopes_.push_back(
            Scope{.stack = ParserStack{.currentGroup = Group(group.id)}, .inheritedFolded = std::move(folded)});
    }

    void closeGroup() { scopes_.pop_back(); }

    // A node, edge or attribute statement of the innermost open body, whose label it takes: a
    // large label is not copied once more into its attribute.
    // The graph is edited where it stands, not handed down and back by value.
    void statement(ast::Node& node, ZGraph& graph) { add(node, std::move(node.label), graph, scopes_.back().stack); }
    void statement(ast::Edge& edge, ZGraph& graph) { add(edge, std::move(edge.label), graph, scopes_.back().stack); }
    void statement(const ast::Attribute& attribute, ZGraph& graph) { set(attribute, graph, scopes_.back().stack); }

private:
    ZGraph convert(const ast::File& file, ZGraph graph, const ParserStack& stack) {
        declare(file.znotations);
        return element(*file.document, std::move(graph), stack);
    }

    ZGraph convert(const ast::ZNotationDecl&, ZGraph graph, const ParserStack&) { return graph; }

    ZGraph convert(const ast::Document& document, ZGraph graph, const ParserStack& stack) {
        graph = openDocument(document, std::move(graph), stack);
        graph = body(document.children, std::move(graph));
        return closeDocument(document, std::move(graph));
    }

    ZGraph convert(const ast::Metagraph& metagraph, ZGraph graph, const ParserStack& stack) {
        return parser_.buildMetagraph(metagraph.notationName, metagraph.label, std::move(graph), stack);
    }

    ZGraph convert(const ast::Metadescription& description, ZGraph graph, const ParserStack& stack) {
        graph = parser_.buildMetagraph(description.notationName, description.label, std::move(graph), stack);
        if (const NotationEntry* entry = NotationRegistry::builtIn().entry(description.notationName)) {
            const std::string markdown =
                NotationMarkdown::render(*entry, description.label ? *description.label : description.notationName);
            return std::move(graph).setGraphAttribute(Attribute(Written::definitions().markdownDocument, markdown));
        }
        if (parser_.dynamicNotations.contains(description.notationName))
            parser_.log().error(
                "[Parser] \u26a0\ufe0f metadescription is not yet supported for dynamic (znotation) notations \u2014 "
                "the structural metagraph was produced but no Markdown document is available for '" +
                description.notationName + "'.");
        return graph;
    }

    ZGraph convert(const ast::Group& group, ZGraph graph, const ParserStack& stack) {
        scopes_.push_back(Scope{.stack = stack});
        graph = body(ASTNodeList{ASTNode(group)}, std::move(graph));
        scopes_.pop_back();
        return graph;
    }

    // The statements of a list into the innermost open body, nested groups walked with a heap
    // stack of the lists being read.
    ZGraph body(const ASTNodeList& list, ZGraph graph) {
        struct Reading {
            const ASTNodeList* elements;
            std::size_t next;
        };
        std::vector<Reading> open{{&list, 0}};
        while (!open.empty()) {
            Reading& reading = open.back();
            if (reading.next == reading.elements->size()) {
                open.pop_back();
                if (!open.empty()) closeGroup();
                continue;
            }
            const ASTNode& child = (*reading.elements)[reading.next++];
            if (const auto* group = child.as<ast::Group>()) {
                openGroup(*group, graph);
                // `reading` is stale from here
                open.push_back(Reading{&group->children, 0});
            } else {
                graph = element(child, std::move(graph), scopes_.back().stack);
            }
        }
        return graph;
    }

    // The group's effective "group.isFolded": its own value, else what it inherits, which a walk up
    // the enclosing groups finds only when the caller does not know it. Deep nesting pays no walk.
    static std::string foldedValue(const ZGraph& graph, const Group& group, const std::optional<std::string>& inherited) {
        const AttributeDefinition& isFolded = Written::definitions().isFolded;
        if (auto own = graph.ads().getAttribute(group.id.id, isFolded.id)) return std::move(*own);
        return inherited ? *inherited : graph.get(group, isFolded);
    }

    // The group itself, before its children; `parentInherits` is what the enclosing group inherits,
    // when known.
    void openGroup(const ast::Group& element, ZGraph& graph, const ParserStack& stack,
                   const std::optional<std::string>& parentInherits) {
        const Written& w = Written::definitions();
        (void)raised(parser_.groupIds, "Group id");
        const Group group(element.id);
        graph = std::move(graph).add(group, stack.currentGroup);
        graph = std::move(graph).set(group, Attribute(w.groupId, element.id));
        if (element.label) graph = std::move(graph).set(group, Attribute(w.groupLabel, *element.label));
        if (element.type && !element.type->empty()) {
            std::string type = *element.type;
            if (!graph.hasGroupTypeName(type)) {
                parser_.log().warn("[Parser] Group '" + element.id + "': \u26a0\ufe0f Group type '" + type +
                                   "' not found");
                graph = std::move(graph).ensureUnknownGroupType();
                type = std::string(unknownGroupTypePrefix);
            }
            graph = std::move(graph).set(group, Attribute(w.groupType, std::move(type)));
        }
        if (element.isFolded) {
            graph = std::move(graph).set(group, Attribute(w.isFolded, "true"));
        } else if (stack.currentGroup &&
                   text::lowercased(foldedValue(graph, *stack.currentGroup, parentInherits)) == "true") {
            // "group" inside a folded group says that this one is open; without its own value it
            // would inherit the folding and be written back as folded.
            graph = std::move(graph).set(group, Attribute(w.isFolded, "false"));
        }
        if (element.comments.leading) graph = std::move(graph).set(group, Attribute(w.groupComment, *element.comments.leading));
        if (element.comments.trailing)
            graph = std::move(graph).set(group, Attribute(w.groupTrailingComment, *element.comments.trailing));
    }

    ZGraph convert(const ast::Node& element, ZGraph graph, const ParserStack& stack) {
        add(element, element.label, graph, stack);
        return graph;
    }

    // The node with `label` in place of its own.
    void add(const ast::Node& element, std::optional<std::string> label, ZGraph& graph, const ParserStack& stack) {
        const Written& w = Written::definitions();
        const NodeId node(element.id);
        NodeTypeId type(element.type);
        if (!graph.has(type)) {
            parser_.log().warn("[Parser] Node '" + element.id + "': \u26a0\ufe0f Node type '" + element.type +
                               "' not found");
            graph = std::move(graph).ensureUnknownNodeType();
            type = unknownNodeType();
        }
        graph = std::move(graph).add(node, type, stack.currentGroup);
        const ZGraph::ValueText nodeLabel{&w.nodeLabel, label && !label->empty() ? *label : element.id};
        graph = std::move(graph).setValues(node, {&nodeLabel, 1});
        // Most nodes have no attribute statements: no stack is made for them.
        if (!element.attributes.empty())
            setAll(element.attributes, graph, ParserStack{.currentNode = node, .currentGroup = stack.currentGroup});
        setComments(node, element.comments, w.nodeComment, w.nodeTrailingComment, graph);
    }

    ZGraph convert(const ast::Edge& element, ZGraph graph, const ParserStack& stack) {
        add(element, element.label, graph, stack);
        return graph;
    }

    // The edge with `label` in place of its own.
    void add(const ast::Edge& element, std::optional<std::string> label, ZGraph& graph, const ParserStack&) {
        const Written& w = Written::definitions();
        const Edge edge(std::to_string(raised(parser_.edgeIds, "Edge id")), NodeId(element.fromId), NodeId(element.toId));
        addEdge(edge, element.type, graph);
        if (!element.attributes.empty()) setAll(element.attributes, graph, ParserStack{.currentEdge = edge});
        if (label) {
            const ZGraph::ValueText edgeLabel{&w.edgeLabel, *label};
            graph = std::move(graph).setValues(edge.id, {&edgeLabel, 1});
        }
        setComments(edge.id, element.comments, w.edgeComment, w.edgeTrailingComment, graph);
    }

    // A node's or edge's comments, set as `set` would set them one after the other; the values
    // name the builder's definitions rather than copy them into attributes.
    template <typename Id>
    static void setComments(const Id& id, const Comments& comments, const AttributeDefinition& leading,
                            const AttributeDefinition& trailing, ZGraph& graph) {
        std::array<ZGraph::ValueText, 2> values;
        std::size_t count = 0;
        if (comments.leading) values[count++] = {&leading, *comments.leading};
        if (comments.trailing) values[count++] = {&trailing, *comments.trailing};
        if (count != 0) graph = std::move(graph).setValues(id, std::span<const ZGraph::ValueText>(values.data(), count));
    }

    // The attribute statements of a node or edge: each an `ast::Attribute`.
    void setAll(const ASTNodeList& attributes, ZGraph& graph, const ParserStack& stack) {
        for (const ASTNode& attribute : attributes) {
            if (const auto* statement = attribute.as<ast::Attribute>())
                set(*statement, graph, stack);
            else
                graph = element(attribute, std::move(graph), stack);
        }
    }

    // A failed edit leaves the graph as it was.
    void addEdge(const Edge& edge, const std::optional<std::string>& writtenType, ZGraph& graph) {
        std::optional<EdgeType> chosen;
        if (writtenType) {
            chosen = graph.getEdgeType(*writtenType);
        } else {
            // The one fitting type is added at once, the ends looked up once for both steps.
            std::vector<EdgeType>& candidates = candidates_;
            bool refused = false;
            try {
                graph = std::move(graph).addWithOnlyFittingType(edge, candidates);
            } catch (const ZError& error) {
                // As below: a type that does not fit after all falls back.
                if (candidates.size() != 1 || (error.case_() != ZError::Case::EdgeTypeWrong &&
                                               error.case_() != ZError::Case::edgeTypeNodeTypeMismatch))
                    throw;
                refused = true;
            }
            if (candidates.size() == 1) {
                if (!refused) return;
            } else if (candidates.empty()) {
                parser_.log().warn("[Parser] \u26a0\ufe0f No edge type found for " + nodeTypeText(graph, edge.from) +
                                   " -> " + nodeTypeText(graph, edge.to));
            } else {
                std::vector<std::string> ids;
                for (const EdgeType& candidate : candidates) ids.push_back(candidate.id.id);
                parser_.log().warn("[Parser] \u26a0\ufe0f Multiple edge types found (" +
                                   std::to_string(candidates.size()) + "): " + text::join(ids, ", "));
            }
        }
        if (chosen) {
            try {
                graph = std::move(graph).add(edge, *chosen);
                return;
            } catch (const ZError& error) {
                // A type that exists but joins other node types falls back like a missing one; a
                // failed edit leaves the graph as it was.
                if (error.case_() != ZError::Case::EdgeTypeWrong &&
                    error.case_() != ZError::Case::edgeTypeNodeTypeMismatch)
                    throw;
            }
        }
        const NodeTypeId from = nodeTypeOrUnknown(graph, edge.from);
        const NodeTypeId to = nodeTypeOrUnknown(graph, edge.to);
        auto [withFallback, fallback] = std::move(graph).ensureUnknownEdgeType(from, to);
        graph = std::move(withFallback);
        graph = std::move(graph).add(edge, fallback);
    }

    ZGraph convert(const ast::Attribute& statement, ZGraph graph, const ParserStack& stack) {
        set(statement, graph, stack);
        return graph;
    }

    void set(const ast::Attribute& statement, ZGraph& graph, const ParserStack& stack) {
        if (!stack.currentNode && !stack.currentEdge && !stack.currentGroup) return;
        const AttributeTarget target = stack.currentNode   ? AttributeTarget::node
                                       : stack.currentEdge ? AttributeTarget::edge
                                                           : AttributeTarget::graph;
        const FoundDefinition& found = definitionFor(statement.id, target, graph);
        if (found.isColour && !ZColor::fromHexString(statement.value) && !ZColor::named(statement.value))
            throw ZError::conversionError(statement.value, colourExpectation());
        std::string value = found.isComment ? CommentAttributes::canonical(statement.value) : statement.value;
        // A node's or edge's value names the found definition rather than copying it.
        const ZGraph::ValueText text{&found.definition, value};
        if (stack.currentNode)
            graph = std::move(graph).setValues(*stack.currentNode, {&text, 1});
        else if (stack.currentEdge)
            graph = std::move(graph).setValues(stack.currentEdge->id, {&text, 1});
        else
            graph = std::move(graph).set(stack.currentGroup, Attribute(found.definition, std::move(value)));
    }

    // A key's definition with what the builder checks of its values, worked out once.
    struct FoundDefinition {
        AttributeDefinition definition;
        // A node colour, whose value must read as one.
        bool isColour = false;
        // A comment, whose value is stored in its canonical form.
        bool isComment = false;
    };

    // `findAttributeByName` tries every definition, three passes over them; a document says the
    // same few keys thousands of times.
    const FoundDefinition& definitionFor(const std::string& key, AttributeTarget target, const ZGraph& graph) {
        const std::size_t definitions = graph.attributeDefinitions().size();
        if (definitions != definitionsSeen_) {
            found_.clear();
            definitionsSeen_ = definitions;
        }
        const auto cacheKey = std::make_pair(key, target);
        if (auto hit = found_.find(cacheKey); hit != found_.end()) return hit->second;
        std::optional<AttributeDefinition> definition =
            graph.findAttributeByName(resolveLegacyAttributeName(key, target), target);
        if (!definition) throw ZError::attributeNotFound(AttributeId(key));
        const Written& w = Written::definitions();
        const AttributeId& id = definition->id;
        const bool isColour =
            target == AttributeTarget::node && (id == w.nodeBackgroundColor.id || id == w.nodeFontColor.id);
        const bool isComment = CommentAttributes::node().contains(id) || CommentAttributes::edge().contains(id) ||
                               CommentAttributes::group().contains(id);
        return found_
            .emplace(cacheKey, FoundDefinition{.definition = std::move(*definition), .isColour = isColour,
                                               .isComment = isComment})
            .first->second;
    }

    // An open body: the document's or a group's.
    struct Scope {
        ParserStack stack;
        // The "group.isFolded" the body's group inherits; unknown for the outermost body. Only
        // the innermost open group takes values, so what an open group inherits stays put.
        std::optional<std::string> inheritedFolded = std::nullopt;
    };

    ZGraphParserBase& parser_;
    // Outermost first.
    std::vector<Scope> scopes_;
    std::map<std::pair<std::string, AttributeTarget>, FoundDefinition> found_;
    std::size_t definitionsSeen_ = 0;
    // The edge types that fit an untyped edge, one list for all of them.
    std::vector<EdgeType> candidates_;
};

namespace {

// Messages held back until the text has parsed: a syntax error is reported alone.
class HeldMessages final : public ZForLogMessages {
public:
    void log(std::string_view message) override { held_.push_back({&ZForLogMessages::log, std::string(message)}); }
    void error(std::string_view message) override { held_.push_back({&ZForLogMessages::error, std::string(message)}); }
    void warn(std::string_view message) override { held_.push_back({&ZForLogMessages::warn, std::string(message)}); }
    void debug(std::string_view message) override { held_.push_back({&ZForLogMessages::debug, std::string(message)}); }

    void passTo(ZForLogMessages& logger) const {
        for (const auto& [level, message] : held_) (logger.*level)(message);
    }

private:
    std::vector<std::pair<void (ZForLogMessages::*)(std::string_view), std::string>> held_;
};

} // namespace

// Builds the document's body while the parser reads it, so that no tree of the whole body is
// held. The first failed edit ends the building, not the reading: a later syntax error still wins.
class ZGraphParserBase::Building final : public StatementSink {
public:
    Building(ZGraphParserBase& parser, ZGraph graph) : walk_(parser), graph_(std::move(graph)) {}

    void openDocument(const ASTNodeList& znotations, const ast::Document& document) override {
        opened_ = true;
        guarded([&] {
            walk_.declare(znotations);
            graph_ = walk_.openDocument(document, std::move(graph_), root());
            holdsBuiltNodes_ = true;
        });
    }
    void openGroup(const ast::Group& group) override {
        guarded([&] { walk_.openGroup(group, graph_); });
    }
    void closeGroup() override {
        guarded([&] { walk_.closeGroup(); });
    }
    void statement(ast::Node& node) override {
        guarded([&] { walk_.statement(node, graph_); });
        if (failure_) unbuilt_.declare(node.id);
    }
    void statement(ast::Edge& edge) override {
        guarded([&] { walk_.statement(edge, graph_); });
    }
    void statement(ast::Attribute& attribute) override {
        guarded([&] { walk_.statement(attribute, graph_); });
    }
    // Once open, the graph holds the node of every statement built, a failed edit leaving it with
    // them; the ids of those not built are kept beside it.
    bool keepsNodeIds() const noexcept override { return true; }
    bool holdsNodeId(std::string_view id) const override {
        return (holdsBuiltNodes_ && graph_.has(NodeId(id))) || (failure_ && unbuilt_.contains(id));
    }

    // The graph of the whole tree the parser returned; its document's body is built already.
    ZGraph finish(const ASTNode& tree) {
        if (failure_) std::rethrow_exception(failure_);
        if (!opened_) return walk_.element(tree, std::move(graph_), root());
        const auto* file = tree.as<ast::File>();
        return walk_.closeDocument(*(file != nullptr ? *file->document : tree).as<ast::Document>(), std::move(graph_));
    }

private:
    static ParserStack root() { return ParserStack{.currentGroup = Group::root()}; }

    template <typename Step> void guarded(const Step& step) {
        if (failure_) return;
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    Walk walk_;
    ZGraph graph_;
    bool opened_ = false;
    // Whether the document opened, so that `graph_` can be asked for nodes; a failed opening may
    // have left it without a value.
    bool holdsBuiltNodes_ = false;
    std::exception_ptr failure_;
    DeclaredNodeIds unbuilt_;
};

ZGraph ZGraphParserBase::parse(std::string_view source) { return parse(source, nullptr); }

ZGraph ZGraphParserBase::parse(std::string_view source, std::function<void(std::size_t)> passed) {
    dynamicNotations.clear();
    const std::int64_t edgeIdsBefore = edgeIds;
    const std::int64_t groupIdsBefore = groupIds;
    Building building(*this, ZGraph().defineStandardAttributes());
    HeldMessages held;
    std::optional<ASTNode> tree;
    std::optional<std::size_t> unreadLine;
    holding_ = &held;
    try {
        Lexer lexer(source);
        Parser parser(lexer, Parser::Records::treeOnly);
        parser.onPassed(std::move(passed));
        tree = parser.parse(building);
        unreadLine = parser.unreadTokenLine();
        holding_ = nullptr;
    } catch (const ZParserError& error) {
        holding_ = nullptr;
        // As if nothing had been built.
        edgeIds = edgeIdsBefore;
        groupIds = groupIdsBefore;
        dynamicNotations.clear();
        throw ZError::parsingError(error.description());
    } catch (...) {
        holding_ = nullptr;
        throw;
    }
    warnUnread(unreadLine);
    held.passTo(messages());
    return building.finish(*tree);
}

std::string ZGraphParserBase::parseGraphToDot(std::string_view source) {
    try {
        const ZGraph graph = parse(source);
        return "we have " + std::to_string(graph.nodes().size()) + " nodes and " +
               std::to_string(graph.typedGraph().counts().edges) + " edges\n\n";
    } catch (const ZError& error) {
        return "Unexpected error: " + error.description() + ".";
    }
}

ZGraph ZGraphParserBase::convert(const ASTNode& tree, std::optional<ZGraph> graph) {
    return convert(tree, graph ? std::move(*graph) : ZGraph(), ParserStack{.currentGroup = Group::root()});
}

ZGraph ZGraphParserBase::convert(const ASTNode& element, ZGraph graph, const ParserStack& stack) {
    return Walk(*this).element(element, std::move(graph), stack);
}

ASTNode ZGraphParserBase::parseToASTNode(std::string_view source) {
    // The tree only: no spans or roles.
    Lexer lexer(source);
    return Parser(lexer, Parser::Records::treeOnly).parse();
}

void ZGraphParserBase::warnUnread(std::optional<std::size_t> line) {
    if (line)
        messages().warn("[Parser] \u26a0\ufe0f Text after the end of the document is ignored (line " +
                        std::to_string(*line) + ")");
}

std::optional<ZGraph> ZGraphParserBase::applyNotation(const std::string& name, ZGraph graph) {
    if (auto declared = dynamicNotations.find(name); declared != dynamicNotations.end())
        return declared->second.addNotation(std::move(graph));
    if (const NotationEntry* entry = NotationRegistry::builtIn().entry(name)) return entry->install(std::move(graph));
    return std::nullopt;
}

ZGraph ZGraphParserBase::applyExtensionNodeTypes(const std::string& name, ZGraph graph) {
    if (const auto* entry = NotationRegistry::builtIn().extensionEntry(name)) return entry->addNodeTypes(std::move(graph));
    log().error("[Parser] \u274c Unknown extension '" + name + "'. Valid extensions are: " + extensionIds());
    return graph;
}

ZGraph ZGraphParserBase::buildMetagraph(const std::string& notationName, const std::optional<std::string>& label,
                                        ZGraph graph, const ParserStack& stack) {
    auto installed = applyNotation(notationName, graph);
    if (!installed) {
        log().error("[Parser] \u274c Unknown notation '" + notationName +
                    "' for metagraph. Valid notations are: " + NotationRegistry::builtIn().validNames());
        return graph;
    }
    graph = std::move(*installed);
    const std::string meta = "_meta_";
    const std::vector<NodeTypeId> nodeTypes = graph.nodeTypes();
    for (const NodeTypeId& type : nodeTypes) {
        if (text::startsWith(type.id, unknownNodeTypePrefix)) continue;
        const NodeId node(meta + type.id);
        graph = std::move(graph).add(node, type, stack.currentGroup);
        graph = std::move(graph).set(node, Attribute(Written::definitions().nodeLabel, type.id));
    }
    for (const EdgeType& type : graph.edgeTypes()) {
        if (text::startsWith(type.id.id, unknownEdgeTypePrefix)) continue;
        const Edge edge(std::to_string(raised(edgeIds, "Edge id")), NodeId(meta + type.from.id), NodeId(meta + type.to.id));
        graph = std::move(graph).add(edge, type);
    }
    const Written& w = Written::definitions();
    graph = std::move(graph).setGraphAttribute(Attribute(w.groupLabel, label ? *label : notationName + " Meta Model"));
    graph = std::move(graph).setGraphAttribute(Attribute(w.groupId, notationName));
    return std::move(graph).setGraphAttribute(Attribute(w.notation, notationName));
}

} // namespace zgraph
