#pragma once
// The ZGL syntax tree: what the parser makes of a file, and what the graph builder and the
// highlighter read. Every element is a value; children are kept in source order and texts exactly
// as written (strings unquoted and unescaped).
//
//     ASTNode tree = Parser(tokens, comments).parse();
//     if (const auto* document = tree.as<ast::Document>())
//         for (const ASTNode& child : document->children) ...
//
// Groups nest without bound, so the lists that hold them (`ASTNodeList`) copy, compare and free
// their nesting with a heap stack instead of recursion: a tree of any depth is safe to copy,
// compare and drop.
#include "foundation/icon.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

class ASTNode;

/// The comments attached to a document, group, node or edge.
struct Comments {
    /// The comment lines above it, joined by line feeds, blank lines kept.
    std::optional<std::string> leading = {};
    /// The comment at the end of its line.
    std::optional<std::string> trailing = {};

    friend bool operator==(const Comments&, const Comments&) = default;
};

/// A (key, value) pair of a declaration, both as written.
using ZGLAttributePair = std::pair<std::string, std::string>;

struct ZNotationNodeTypeDecl {
    std::string name = {};
    std::vector<ZGLAttributePair> attrs = {};

    friend bool operator==(const ZNotationNodeTypeDecl&, const ZNotationNodeTypeDecl&) = default;
};

struct ZNotationEdgeTypeDecl {
    std::string id = {};
    std::string from = {};
    std::string to = {};
    std::vector<ZGLAttributePair> attrs = {};

    friend bool operator==(const ZNotationEdgeTypeDecl&, const ZNotationEdgeTypeDecl&) = default;
};

struct ZNotationIconDecl {
    std::string name = {};
    IconArtwork artwork;

    friend bool operator==(const ZNotationIconDecl&, const ZNotationIconDecl&) = default;
};

/// A list of elements (children, attributes, declarations) whose copying, comparing and freeing
/// walk nested groups without recursion. Its members are defined where elements are complete.
class ASTNodeList : public std::vector<ASTNode> {
public:
    using std::vector<ASTNode>::vector;
    ASTNodeList() noexcept;
    ASTNodeList(const ASTNodeList& other);
    ASTNodeList(ASTNodeList&& other) noexcept;
    ASTNodeList& operator=(const ASTNodeList& other);
    ASTNodeList& operator=(ASTNodeList&& other) noexcept;
    ~ASTNodeList();

    friend bool operator==(const ASTNodeList& a, const ASTNodeList& b);
};

/// One element held behind a pointer (a file holds its document), copied deeply. A moved-from box
/// holds nothing until it is assigned.
class ASTBox {
public:
    ASTBox(ASTNode node);
    ASTBox(const ASTBox& other);
    ASTBox(ASTBox&& other) noexcept;
    ASTBox& operator=(const ASTBox& other);
    ASTBox& operator=(ASTBox&& other) noexcept;
    ~ASTBox();

    [[nodiscard]] const ASTNode& operator*() const noexcept { return *node_; }
    [[nodiscard]] const ASTNode* operator->() const noexcept { return node_.get(); }

    friend bool operator==(const ASTBox& a, const ASTBox& b);

private:
    std::unique_ptr<ASTNode> node_ = {};
};

namespace ast {

/// The declared notations and the main element; only made when there is at least one declaration.
struct File {
    /// Each a `ZNotationDecl`.
    ASTNodeList znotations = {};
    /// A `Document`, `Metagraph` or `Metadescription`.
    ASTBox document;

    friend bool operator==(const File&, const File&);
};

struct ZNotationDecl {
    std::string name = {};
    std::optional<std::string> extendsNotation = {};
    std::vector<ZGLAttributePair> graphAttrs = {};
    std::vector<ZNotationNodeTypeDecl> nodeTypes = {};
    std::vector<ZNotationEdgeTypeDecl> edgeTypes = {};
    std::vector<ZNotationIconDecl> icons = {};
    /// Each "name" or "name(p1, p2, ...)".
    std::vector<std::string> qualityChecks = {};
    std::vector<std::string> transforms = {};

    friend bool operator==(const ZNotationDecl&, const ZNotationDecl&) = default;
};

struct Document {
    std::string id = {};
    /// The notation's name.
    std::string type = {};
    std::vector<std::string> extensions = {};
    std::optional<std::string> label = {};
    /// Groups, nodes, edges and attributes.
    ASTNodeList children = {};
    Comments comments = {};

    friend bool operator==(const Document&, const Document&) = default;
};

struct Metagraph {
    std::string notationName = {};
    std::optional<std::string> label = {};

    friend bool operator==(const Metagraph&, const Metagraph&) = default;
};

struct Metadescription {
    std::string notationName = {};
    std::optional<std::string> label = {};

    friend bool operator==(const Metadescription&, const Metadescription&) = default;
};

struct Group {
    std::string id = {};
    std::optional<std::string> type = {};
    std::optional<std::string> label = {};
    bool isFolded = false;
    /// Groups, nodes, edges and attributes.
    ASTNodeList children = {};
    Comments comments = {};

    friend bool operator==(const Group&, const Group&) = default;
};

struct Node {
    std::string id = {};
    std::string type = {};
    std::optional<std::string> label = {};
    /// Each an `Attribute`.
    ASTNodeList attributes = {};
    Comments comments = {};

    friend bool operator==(const Node&, const Node&);
};

struct Edge {
    std::string fromId = {};
    std::string toId = {};
    std::optional<std::string> type = {};
    std::optional<std::string> label = {};
    /// Each an `Attribute`.
    ASTNodeList attributes = {};
    Comments comments = {};

    friend bool operator==(const Edge&, const Edge&);
};

struct Attribute {
    /// The key as written.
    std::string id = {};
    std::string value = {};

    friend bool operator==(const Attribute&, const Attribute&) = default;
};

} // namespace ast

/// One element of the syntax tree; the cases in this order.
class ASTNode {
public:
    using Value = std::variant<ast::File, ast::ZNotationDecl, ast::Document, ast::Metagraph, ast::Metadescription,
                               ast::Group, ast::Node, ast::Edge, ast::Attribute>;

    ASTNode(ast::File e) : value_(std::move(e)) {}
    ASTNode(ast::ZNotationDecl e) : value_(std::move(e)) {}
    ASTNode(ast::Document e) : value_(std::move(e)) {}
    ASTNode(ast::Metagraph e) : value_(std::move(e)) {}
    ASTNode(ast::Metadescription e) : value_(std::move(e)) {}
    ASTNode(ast::Group e) : value_(std::move(e)) {}
    ASTNode(ast::Node e) : value_(std::move(e)) {}
    ASTNode(ast::Edge e) : value_(std::move(e)) {}
    ASTNode(ast::Attribute e) : value_(std::move(e)) {}

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] Value& value() noexcept { return value_; }
    /// The position of the case, 0 (file) to 8 (attribute).
    [[nodiscard]] std::size_t caseIndex() const noexcept { return value_.index(); }

    /// The payload when the element is of that case, else null.
    template <typename Case> [[nodiscard]] const Case* as() const noexcept { return std::get_if<Case>(&value_); }
    template <typename Case> [[nodiscard]] Case* as() noexcept { return std::get_if<Case>(&value_); }

    friend bool operator==(const ASTNode&, const ASTNode&) = default;

private:
    Value value_;
};

} // namespace zgraph
