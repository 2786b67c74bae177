#pragma once
// The ZGL parser: the lexer's tokens and comments in, the syntax tree out, with a one-token
// lookahead and no backtracking. Besides the tree it records, for the highlighter, the role of every
// identifier it reads and where node ids, edges and declared icon names stand.
//
//     Lexer lexer(source);
//     Parser parser(lexer.scanTokens(), lexer.comments());
//     ASTNode tree = parser.parse();          // throws ZParserError at the first fault
//     parser.nodeSpans().find("a");           // also after a failure: what was read so far
//
// Whatever the tokens, parsing ends in linear time with a tree or a ZParserError: every step reads
// a token or leaves a loop, and nested groups are kept on a heap stack, not the call stack.
// Comments are attached while reading: the comment lines above a document, group, node or edge
// become its leading comment, one at the end of a node's or edge's line (a group's "{" line) its
// trailing comment; every other comment is dropped.
#include "foundation/position_index.hpp"
#include "text/text.hpp"
#include "zgl/ast.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser_error.hpp"
#include "zgl/token.hpp"
#include "zgl/token_role.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

/// A stretch of source text: character offset of its start and its length in characters.
struct SourceSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

/// Spans by key, where a later span for a key replaces the earlier one; listed in the order of
/// their starts, so that whatever walks them walks the source from the front.
class SpansByKey {
public:
    void set(std::string key, SourceSpan span);
    [[nodiscard]] std::optional<SourceSpan> find(std::string_view key) const;
    [[nodiscard]] std::size_t size() const noexcept { return spans_.size(); }
    [[nodiscard]] bool empty() const noexcept { return spans_.empty(); }
    /// Every (key, span), by start.
    [[nodiscard]] std::vector<std::pair<std::string, SourceSpan>> entries() const;

private:
    std::map<std::string, SourceSpan, text::Less> spans_;
    std::map<std::size_t, std::string> keyAtStart_;
};

/// The node ids of a document's node statements, each once under canonical equality: end to end
/// in one text and found by their hashes, so that a large document's ids cost a few bytes each
/// beside their text, not a hash set's node.
class DeclaredNodeIds {
public:
    /// Records the id; false when an equal one is held already.
    bool declare(std::string_view id);
    [[nodiscard]] bool contains(std::string_view id) const;

private:
    [[nodiscard]] std::uint32_t find(std::string_view id, std::size_t hash) const;

    std::string text_;
    std::vector<std::size_t> ends_;
    PositionIndex index_;
};

/// Takes a document's body as it is read, one statement at a time, instead of the tree's lists: a
/// reader that builds as it goes holds no tree of the whole body. Calls come in source order; a
/// syntax error may follow any of them.
class StatementSink {
public:
    virtual ~StatementSink() = default;
    /// Before the body: the declared notations (each a `ZNotationDecl`) and the document, its
    /// children left empty.
    virtual void openDocument(const ASTNodeList& znotations, const ast::Document& document) = 0;
    /// A group up to its "{", its children left empty; its statements follow, then `closeGroup`.
    virtual void openGroup(const ast::Group& group) = 0;
    virtual void closeGroup() = 0;
    /// A node, edge or attribute statement; the parser is done with it, so the sink may take its
    /// texts.
    virtual void statement(ast::Node& node) = 0;
    virtual void statement(ast::Edge& edge) = 0;
    virtual void statement(ast::Attribute& attribute) = 0;
    /// A sink that keeps the id of every node statement it is handed, built or not, tells whether
    /// one equal to `id` came before (`holdsNodeId`): the parser then keeps no list of its own.
    [[nodiscard]] virtual bool keepsNodeIds() const noexcept { return false; }
    [[nodiscard]] virtual bool holdsNodeId(std::string_view) const { return false; }
};

class Parser {
public:
    /// What a parse keeps besides the tree. A reader that only builds from the tree leaves out the
    /// roles and spans: on a large document they cost more than the tree itself.
    enum class Records { spansAndRoles, treeOnly };

    /// A token list that does not end with an eof token is read as if it did.
    Parser(std::vector<Token> tokens, std::vector<LexedComment> comments, Records records = Records::spansAndRoles);
    /// Tokens and comments pulled from the lexer as reading needs them, a few at a time: no list
    /// of the whole source's tokens is made. The lexer must outlive the parser and have scanned
    /// nothing yet.
    explicit Parser(Lexer& lexer, Records records = Records::spansAndRoles);

    /// When pulling, `passed(n)` is told every megabyte or so that reading will not look at the
    /// source's first n bytes again, so that a caller holding a large source can let them go.
    void onPassed(std::function<void(std::size_t)> passed) { passed_ = std::move(passed); }

    /// The whole file: any znotation blocks, then one document, metagraph or metadescription line.
    /// With at least one block the result is an `ast::File`, else the main element itself. Tokens
    /// after the main element are not read (see `unreadTokenLine`). Call once.
    [[nodiscard]] ASTNode parse();
    /// The same, with a document's body handed to the sink as it is read: the document in the
    /// result has no children.
    [[nodiscard]] ASTNode parse(StatementSink& sink);

    /// Role of each identifier read, by the offset of its start (empty with `Records::treeOnly`, as
    /// are the node and edge spans).
    [[nodiscard]] const std::map<std::size_t, ZGLTokenRole>& semanticIdentifiers() const noexcept {
        return semanticIdentifiers_;
    }
    /// Icon names given by "icon" attributes of declarations, by the offset of the value's start.
    [[nodiscard]] const std::map<std::size_t, std::string>& iconNameSpans() const noexcept { return iconNameSpans_; }
    /// Where each node id was declared.
    [[nodiscard]] const SpansByKey& nodeSpans() const noexcept { return nodeSpans_; }
    /// From the from-id to the type (else the to-id) of each edge, keyed by from-id, U+0001, to-id.
    [[nodiscard]] const SpansByKey& edgeSpans() const noexcept { return edgeSpans_; }

    /// The token at which reading stands (after a failure: where it stopped); nothing at the end of
    /// the input or for an empty token.
    [[nodiscard]] std::optional<SourceSpan> currentErrorRange() const noexcept;

    /// After a successful `parse`: the line of the first token left unread after the main element,
    /// when there is one; text after a document is ignored, but a host may want to say so.
    [[nodiscard]] std::optional<std::size_t> unreadTokenLine() const noexcept { return unreadTokenLine_; }

    /// The key of `edgeSpans` for an edge.
    [[nodiscard]] static std::string edgeSpanKey(std::string_view fromId, std::string_view toId);

private:
    // Comment attachment; the cursor only moves forward.
    [[nodiscard]] std::optional<std::string> takeLeadingComments(std::size_t before);
    [[nodiscard]] std::optional<std::string> takeTrailingComment(std::size_t on);
    /// Drops every comment not after the line (the comments at the end of a body).
    void dropComments(std::size_t through);

    // znotation blocks.
    [[nodiscard]] ASTNode znotationDecl();
    [[nodiscard]] ZNotationIconDecl parseZNotationIcon();
    [[nodiscard]] std::string parseQualityCheckSpec();
    [[nodiscard]] std::vector<ZGLAttributePair> parseZNotationAttrs();

    // Documents.
    [[nodiscard]] ASTNode document(const ASTNodeList& znotations);
    /// The statements of a document body, with every group in it, up to the body's "}" or the end.
    [[nodiscard]] ASTNodeList statements();
    /// The statements of the body from the current token on that begin with a keyword.
    [[nodiscard]] std::size_t statementsAhead() const noexcept;
    /// A group up to and with its "{"; its statements follow.
    [[nodiscard]] ast::Group openGroup(std::optional<std::string> leading);
    void withTrailingComment(Comments& comments);
    [[nodiscard]] ast::Node node(std::optional<std::string> leading);
    [[nodiscard]] ast::Edge edge(std::optional<std::string> leading);
    [[nodiscard]] ASTNodeList inlineAttributes();
    [[nodiscard]] std::optional<std::string> optionalLabel();
    [[nodiscard]] std::string value();
    std::string identifier(ZGLTokenRole role);
    /// Records a node id; false when one equal to it was declared before.
    bool declareNodeId(std::string_view id);
    [[nodiscard]] bool isDeclaredNodeId(std::string_view id) const;
    void markPrevious(ZGLTokenRole role);

    // Tokens.
    /// The comments read so far: the lexer's when pulling from one.
    [[nodiscard]] const std::vector<LexedComment>& comments() const noexcept {
        return lexer_ != nullptr ? lexer_->comments() : comments_;
    }
    /// When pulling, lexes on to past the line, so that every comment on it is known.
    void lexThroughLine(std::size_t line);
    /// When pulling, the next token appended to the window (dropping what lies before `previous`).
    void pull();
    [[nodiscard]] const Token& peek() const noexcept { return tokens_[current_]; }
    [[nodiscard]] const Token& previous() const noexcept { return tokens_[current_ == 0 ? 0 : current_ - 1]; }
    [[nodiscard]] bool check(TokenType type) const noexcept { return peek().type == type; }
    /// Steps past the current token unless it is the eof.
    void advance();
    bool match(TokenType type);
    const Token& consume(TokenType type, std::string_view message);
    /// A string's text, unquoted and unescaped; any other token's lexeme.
    [[nodiscard]] static std::string text(const Token& token);
    /// The error, placed on the current token's line.
    [[nodiscard]] ZParserError failure(const ZParserError& error) const;

    /// All tokens, or when pulling from `lexer_`, the window from `previous` on.
    std::vector<Token> tokens_;
    std::size_t current_ = 0;
    Lexer* lexer_ = nullptr;
    // The node ids declared so far, unless the sink keeps them.
    DeclaredNodeIds nodeIds_;
    std::vector<LexedComment> comments_;
    std::size_t commentCursor_ = 0;
    std::map<std::size_t, ZGLTokenRole> semanticIdentifiers_;
    std::map<std::size_t, std::string> iconNameSpans_;
    SpansByKey nodeSpans_;
    SpansByKey edgeSpans_;
    std::optional<std::size_t> unreadTokenLine_;
    bool recordsSpans_ = true;
    StatementSink* sink_ = nullptr;
    // The sink, when it keeps the node ids in place of `nodeIds_`.
    const StatementSink* nodeIdSink_ = nullptr;
    std::function<void(std::size_t)> passed_;
    std::size_t passedTold_ = 0;
};

} // namespace zgraph
