#include "zgl/parser.hpp"

#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zgraph {

namespace {

// The tokens a pulling parser keeps before it drops those it has read: a small window, since
// every document, however short, makes one.
constexpr std::size_t tokenWindow = 24;

} // namespace

void SpansByKey::set(std::string key, SourceSpan span) {
    if (auto old = spans_.find(key); old != spans_.end()) {
        if (auto at = keyAtStart_.find(old->second.start); at != keyAtStart_.end() && at->second == key)
            keyAtStart_.erase(at);
        spans_.erase(old);
    }
    // Starts are token starts, one key each; should two keys share one, the later is listed.
    if (auto displaced = keyAtStart_.find(span.start); displaced != keyAtStart_.end())
        spans_.erase(displaced->second);
    keyAtStart_[span.start] = key;
    spans_.emplace(std::move(key), span);
}

std::optional<SourceSpan> SpansByKey::find(std::string_view key) const {
    const auto found = spans_.find(key);
    if (found == spans_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::pair<std::string, SourceSpan>> SpansByKey::entries() const {
    std::vector<std::pair<std::string, SourceSpan>> out;
    out.reserve(keyAtStart_.size());
    for (const auto& [start, key] : keyAtStart_) out.emplace_back(key, spans_.find(key)->second);
    return out;
}

Parser::Parser(std::vector<Token> tokens, std::vector<LexedComment> comments, Records records)
    : tokens_(std::move(tokens)), comments_(std::move(comments)), recordsSpans_(records == Records::spansAndRoles) {
    if (tokens_.empty() || tokens_.back().type != TokenType::eof) {
        const std::size_t end = tokens_.empty() ? 0 : tokens_.back().end;
        const std::size_t line = tokens_.empty() ? 1 : tokens_.back().line;
        tokens_.push_back(Token{.type = TokenType::eof, .lexeme = {}, .line = line, .start = end, .end = end});
    }
}

Parser::Parser(Lexer& lexer, Records records) : lexer_(&lexer), recordsSpans_(records == Records::spansAndRoles) {
    tokens_.reserve(tokenWindow + 4);
    pull();
}

void Parser::pull() {
    // The window is dropped to the previous token once reading has passed a few; only a line's
    // tokens lexed ahead for its comments lie past the current one, so little is moved.
    if (current_ >= tokenWindow) {
        tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(current_ - 1));
        current_ = 1;
        // Only the window's tokens point into the source (comments are copied out as they are
        // lexed). Told every megabyte: often enough that little of a large source is held, rarely
        // enough that letting its pages go (a TLB flush each time) stays cheap.
        constexpr std::size_t passedStep = std::size_t{1} << 20;
        if (passed_ && tokens_.front().start >= passedTold_ + passedStep) {
            passedTold_ = tokens_.front().start;
            passed_(passedTold_);
        }
    }
    tokens_.emplace_back();
    lexer_->next(tokens_.back());
}

void Parser::lexThroughLine(std::size_t line) {
    if (lexer_ == nullptr) return;
    // A comment still to come on the lexer's line begins with two slashes before its line feed;
    // without them a long line's tokens need not be lexed ahead of reading.
    if (tokens_.back().type != TokenType::eof && tokens_.back().line == line &&
        lexer_->restOfLine().find("//") == std::string_view::npos)
        return;
    while (tokens_.back().type != TokenType::eof && tokens_.back().line <= line) pull();
}

std::string Parser::edgeSpanKey(std::string_view fromId, std::string_view toId) {
    std::string key(fromId);
    key.push_back('\x01');
    key.append(toId);
    return key;
}

// MARK: comments

std::optional<std::string> Parser::takeLeadingComments(std::size_t before) {
    std::optional<std::string> collected;
    std::size_t lastLine = 0;
    const std::vector<LexedComment>& comments = this->comments();
    while (commentCursor_ < comments.size() && comments[commentCursor_].line < before) {
        const LexedComment& comment = comments[commentCursor_++];
        if (comment.isTrailing) continue;
        if (collected) {
            // One line feed per line between them: the blank lines stay.
            collected->append(comment.line > lastLine ? comment.line - lastLine : 1, '\n');
            collected->append(comment.text);
        } else {
            collected = comment.text;
        }
        lastLine = comment.line;
    }
    return collected;
}

std::optional<std::string> Parser::takeTrailingComment(std::size_t on) {
    lexThroughLine(on);
    const std::vector<LexedComment>& comments = this->comments();
    if (commentCursor_ >= comments.size()) return std::nullopt;
    const LexedComment& comment = comments[commentCursor_];
    if (!comment.isTrailing || comment.line != on) return std::nullopt;
    ++commentCursor_;
    return comment.text;
}

void Parser::dropComments(std::size_t through) {
    lexThroughLine(through);
    const std::vector<LexedComment>& comments = this->comments();
    while (commentCursor_ < comments.size() && comments[commentCursor_].line <= through) ++commentCursor_;
}

void Parser::withTrailingComment(Comments& comments) {
    // Most lines hold no comment: with none waiting and the reading past the line, none can follow.
    const std::size_t line = previous().line;
    if (commentCursor_ == this->comments().size() && tokens_.back().line > line) return;
    if (auto trailing = takeTrailingComment(line)) comments.trailing = std::move(trailing);
}

// MARK: file and document

ASTNode Parser::parse(StatementSink& sink) {
    sink_ = &sink;
    if (sink.keepsNodeIds()) nodeIdSink_ = &sink;
    return parse();
}

ASTNode Parser::parse() {
    ASTNodeList znotations;
    while (check(TokenType::znotation)) znotations.push_back(znotationDecl());

    std::optional<ASTNode> main;
    if (check(TokenType::metagraph) || check(TokenType::metadescription)) {
        const bool isMetagraph = check(TokenType::metagraph);
        if (isMetagraph)
            consume(TokenType::metagraph, "Expected 'metagraph'");
        else
            consume(TokenType::metadescription, "Expected 'metadescription'");
        std::string notationName = identifier(ZGLTokenRole::notation);
        std::optional<std::string> label = optionalLabel();
        match(TokenType::semicolon);
        if (isMetagraph)
            main.emplace(ast::Metagraph{.notationName = std::move(notationName), .label = std::move(label)});
        else
            main.emplace(ast::Metadescription{.notationName = std::move(notationName), .label = std::move(label)});
    } else {
        main.emplace(document(znotations));
    }

    if (!check(TokenType::eof)) unreadTokenLine_ = peek().line;
    if (znotations.empty()) return std::move(*main);
    return ast::File{.znotations = std::move(znotations), .document = ASTBox(std::move(*main))};
}

ASTNode Parser::document(const ASTNodeList& znotations) {
    ast::Document document;
    document.comments.leading = takeLeadingComments(peek().line);
    consume(TokenType::zgraph, "Expected 'zgraph' at the beginning of document");
    document.id = identifier(ZGLTokenRole::nodeId);
    consume(TokenType::colon, "Expected ':' after zgraph id");
    document.type = identifier(ZGLTokenRole::notation);
    while (match(TokenType::comma)) document.extensions.push_back(identifier(ZGLTokenRole::notation));
    document.label = optionalLabel();
    const std::size_t braceLine = consume(TokenType::leftBrace, "Expected '{' after zgraph declaration").line;
    document.comments.trailing = takeTrailingComment(braceLine);
    if (sink_ != nullptr) sink_->openDocument(znotations, document);
    document.children = statements();
    dropComments(peek().line);
    consume(TokenType::rightBrace, "Expected '}' after zgraph body");
    return document;
}

std::size_t Parser::statementsAhead() const noexcept {
    std::size_t count = 0;
    std::size_t depth = 0;
    for (std::size_t i = current_; i < tokens_.size(); ++i) {
        switch (tokens_[i].type) {
        case TokenType::leftBrace:
            ++depth;
            break;
        case TokenType::rightBrace:
            if (depth == 0) return count;
            --depth;
            break;
        case TokenType::group:
            // "folded group" is one statement.
            if (depth == 0 && (i == 0 || tokens_[i - 1].type != TokenType::folded)) ++count;
            break;
        case TokenType::folded:
        case TokenType::node:
        case TokenType::edge:
            if (depth == 0) ++count;
            break;
        default:
            break;
        }
    }
    return count;
}

ASTNodeList Parser::statements() {
    ASTNodeList body;
    // The groups whose bodies are being read, outermost first.
    std::vector<ast::Group> open;
    // Each statement is handed on as it ends, a sink's as it is, not wrapped into a tree element;
    // the groups are kept only for their depth.
    const auto add = [&]<typename Statement>(Statement&& element) {
        if constexpr (!std::is_same_v<std::remove_cvref_t<Statement>, ast::Group>) {
            if (sink_ != nullptr) {
                sink_->statement(element);
                return;
            }
        }
        (open.empty() ? body : open.back().children).emplace_back(std::forward<Statement>(element));
    };
    // A body's list grown by doubling holds its old and its new storage at once, for a large flat
    // document the largest block of memory of the whole read. The slack is for attribute lines; no
    // statement takes fewer than three tokens, whatever keywords a text that does not parse holds.
    // A parser pulling its tokens sees too few of them to count, and takes the lines ahead that
    // begin with a word: most documents write one statement a line. A sink's body needs no list.
    if (sink_ == nullptr && lexer_ != nullptr) {
        body.reserve(lexer_->statementLinesAhead() + 16);
    } else if (sink_ == nullptr) {
        const std::size_t expected = statementsAhead();
        body.reserve(std::min(expected + expected / 64 + 16, (tokens_.size() - current_) / 3 + 1));
    }
    for (;;) {
        const Token& first = peek();
        switch (first.type) {
        case TokenType::rightBrace:
        case TokenType::eof: {
            if (open.empty()) return body;
            dropComments(first.line);
            consume(TokenType::rightBrace, "Expected '}' after group body");
            match(TokenType::semicolon);
            ast::Group closed = std::move(open.back());
            open.pop_back();
            if (sink_ != nullptr)
                sink_->closeGroup();
            else
                add(std::move(closed));
            break;
        }
        case TokenType::group:
        case TokenType::folded:
            open.push_back(openGroup(takeLeadingComments(first.line)));
            if (sink_ != nullptr) sink_->openGroup(open.back());
            break;
        case TokenType::node: {
            ast::Node node = this->node(takeLeadingComments(first.line));
            match(TokenType::semicolon);
            withTrailingComment(node.comments);
            add(std::move(node));
            break;
        }
        case TokenType::edge: {
            ast::Edge edge = this->edge(takeLeadingComments(first.line));
            match(TokenType::semicolon);
            withTrailingComment(edge.comments);
            add(std::move(edge));
            break;
        }
        default: {
            // Comments above an attribute line wait for the next group, node or edge.
            ast::Attribute attribute;
            attribute.id = identifier(ZGLTokenRole::attrKey);
            consume(TokenType::colon, "Expected ':' after attribute id");
            attribute.value = value();
            match(TokenType::semicolon);
            add(std::move(attribute));
            break;
        }
        }
    }
}

ast::Group Parser::openGroup(std::optional<std::string> leading) {
    ast::Group group;
    group.comments.leading = std::move(leading);
    if (match(TokenType::folded)) {
        group.isFolded = true;
        consume(TokenType::group, "Expected 'group' after 'folded'");
    } else {
        match(TokenType::group);
    }
    group.id = identifier(ZGLTokenRole::plain);
    if (match(TokenType::colon)) group.type = identifier(ZGLTokenRole::groupType);
    group.label = optionalLabel();
    const std::size_t braceLine = consume(TokenType::leftBrace, "Expected '{' after group declaration").line;
    group.comments.trailing = takeTrailingComment(braceLine);
    return group;
}

ast::Node Parser::node(std::optional<std::string> leading) {
    ast::Node node;
    node.comments.leading = std::move(leading);
    match(TokenType::node);
    node.id = identifier(ZGLTokenRole::nodeId);
    const Token& idToken = previous();
    if (recordsSpans_) nodeSpans_.set(node.id, {.start = idToken.start, .length = idToken.end - idToken.start});
    if (!declareNodeId(node.id)) throw failure(ZParserError::duplicateNodeId(node.id));
    consume(TokenType::colon, "Expected ':' after node id");
    node.type = identifier(ZGLTokenRole::nodeType);
    node.label = optionalLabel();
    if (check(TokenType::leftBracket)) node.attributes = inlineAttributes();
    return node;
}

ast::Edge Parser::edge(std::optional<std::string> leading) {
    ast::Edge edge;
    edge.comments.leading = std::move(leading);
    match(TokenType::edge);
    edge.fromId = identifier(ZGLTokenRole::nodeId);
    const std::size_t start = previous().start;
    if (!isDeclaredNodeId(edge.fromId)) throw failure(ZParserError::undefinedNode(edge.fromId));
    consume(TokenType::arrow, "Expected '->' in edge declaration");
    edge.toId = identifier(ZGLTokenRole::nodeId);
    if (!isDeclaredNodeId(edge.toId)) throw failure(ZParserError::undefinedNode(edge.toId));
    if (match(TokenType::colon)) edge.type = identifier(ZGLTokenRole::edgeType);
    if (recordsSpans_)
        edgeSpans_.set(edgeSpanKey(edge.fromId, edge.toId), {.start = start, .length = previous().end - start});
    edge.label = optionalLabel();
    if (check(TokenType::leftBracket)) edge.attributes = inlineAttributes();
    return edge;
}

ASTNodeList Parser::inlineAttributes() {
    ASTNodeList attributes;
    consume(TokenType::leftBracket, "Expected '['");
    while (!check(TokenType::rightBracket) && !check(TokenType::eof)) {
        ast::Attribute attribute;
        attribute.id = identifier(ZGLTokenRole::attrKey);
        consume(TokenType::colon, "Expected ':' after attribute id");
        attribute.value = value();
        attributes.push_back(std::move(attribute));
        if (!match(TokenType::comma)) match(TokenType::semicolon);
    }
    consume(TokenType::rightBracket, "Expected ']' after attributes");
    return attributes;
}

std::optional<std::string> Parser::optionalLabel() {
    if (!check(TokenType::label)) return std::nullopt;
    advance();
    return text(previous());
}

std::string Parser::value() {
    switch (peek().type) {
    case TokenType::identifier:
        return identifier(ZGLTokenRole::attrValue);
    case TokenType::number:
    case TokenType::label:
        advance();
        return text(previous());
    default:
        throw failure(ZParserError::expectedValue());
    }
}

std::string Parser::identifier(ZGLTokenRole role) {
    if (!check(TokenType::identifier)) throw failure(ZParserError::expectedIdentifier());
    advance();
    if (recordsSpans_ && role != ZGLTokenRole::plain) semanticIdentifiers_[previous().start] = role;
    // A word is never quoted: its text is its lexeme.
    return std::string(previous().lexeme);
}

bool Parser::isDeclaredNodeId(std::string_view id) const {
    return nodeIdSink_ != nullptr ? nodeIdSink_->holdsNodeId(id) : nodeIds_.contains(id);
}

bool Parser::declareNodeId(std::string_view id) {
    // A keeping sink learns the id with the statement, which comes before any other is read.
    if (nodeIdSink_ != nullptr) return !nodeIdSink_->holdsNodeId(id);
    return nodeIds_.declare(id);
}

std::uint32_t DeclaredNodeIds::find(std::string_view id, std::size_t hash) const {
    return index_.find(hash, [&](std::uint32_t at) {
        const std::size_t start = at == 0 ? 0 : ends_[at - 1];
        return text::equal(std::string_view(text_).substr(start, ends_[at] - start), id);
    });
}

bool DeclaredNodeIds::contains(std::string_view id) const { return find(id, text::hash(id)) != PositionIndex::none; }

bool DeclaredNodeIds::declare(std::string_view id) {
    const std::size_t hash = text::hash(id);
    if (find(id, hash) != PositionIndex::none) return false;
    index_.reserve(1);
    text_.append(id);
    ends_.push_back(text_.size());
    index_.push(hash);
    return true;
}

void Parser::markPrevious(ZGLTokenRole role) {
    if (recordsSpans_ && current_ > 0 && previous().type == TokenType::identifier)
        semanticIdentifiers_[previous().start] = role;
}

// MARK: tokens

std::optional<SourceSpan> Parser::currentErrorRange() const noexcept {
    const Token& token = tokens_[std::min(current_, tokens_.size() - 1)];
    if (token.type == TokenType::eof || token.start >= token.end) return std::nullopt;
    return SourceSpan{.start = token.start, .length = token.end - token.start};
}

void Parser::advance() {
    if (check(TokenType::eof)) return;
    ++current_;
    if (lexer_ != nullptr && current_ == tokens_.size()) pull();
}

bool Parser::match(TokenType type) {
    if (!check(type) || check(TokenType::eof)) return false;
    advance();
    return true;
}

const Token& Parser::consume(TokenType type, std::string_view message) {
    if (!match(type)) throw failure(ZParserError::unexpectedToken(message));
    return previous();
}

std::string Parser::text(const Token& token) {
    const std::string_view body = stringLiteralBody(token.lexeme);
    if (body.size() == token.lexeme.size()) return std::string(token.lexeme);
    return StringEscaping::unescape(body);
}

ZParserError Parser::failure(const ZParserError& error) const { return error.atLine(peek().line); }

} // namespace zgraph
