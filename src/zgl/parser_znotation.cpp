// The productions of znotation blocks: a notation declared in the document, with its graph
// attributes, node and edge types, icons, quality checks and transform steps. The parser checks
// only the form; what the declarations mean is the declared-notation builder's business.
#include "zgl/parser.hpp"

#include <utility>

namespace zgraph {

namespace {

// Words with a meaning only at their places in a block; elsewhere they are names like any other.
constexpr std::string_view extendsWord = "extends";
constexpr std::string_view typeWord = "type";
constexpr std::string_view fromWord = "from";
constexpr std::string_view toWord = "to";
constexpr std::string_view iconWord = "icon";
constexpr std::string_view qualityCheckWord = "qualityCheck";
constexpr std::string_view transformWord = "transform";

} // namespace

// Reads the name, an optional 'extends' clause, then body items until '}' or end of input,
// choosing each item by its first token. Items may come in any order and may repeat; each one
// appends to its list in decl, so the order of the source is kept.
ASTNode Parser::znotationDecl() {
    ast::ZNotationDecl decl;
    consume(TokenType::znotation, "Expected 'znotation'");
    decl.name = identifier(ZGLTokenRole::notation);
    // 'extends' lexes as a plain identifier. It is recognised by its text right after the name and
    // only then marked with the keyword role.
    if (check(TokenType::identifier) && peek().lexeme == extendsWord) {
        advance();
        markPrevious(ZGLTokenRole::keyword);
        decl.extendsNotation = identifier(ZGLTokenRole::notation);
    }
    consume(TokenType::leftBrace, "Expected '{' after znotation declaration");
    for (;;) {
        switch (peek().type) {
        case TokenType::node: {
            advance();
            // 'type' has no token type of its own, so it is read as a word, recorded with the
            // keyword role and compared by text.
            if (identifier(ZGLTokenRole::keyword) != typeWord)
                throw failure(ZParserError::unexpectedToken("Expected 'type' after 'node' in znotation body"));
            consume(TokenType::colon, "Expected ':' after 'node type'");
            ZNotationNodeTypeDecl nodeType;
            nodeType.name = identifier(ZGLTokenRole::nodeType);
            nodeType.attrs = parseZNotationAttrs();
            // The trailing semicolon is optional; without '[' the attribute list is empty.
            match(TokenType::semicolon);
            decl.nodeTypes.push_back(std::move(nodeType));
            break;
        }
        case TokenType::edge: {
            advance();
            if (identifier(ZGLTokenRole::keyword) != typeWord)
                throw failure(ZParserError::unexpectedToken("Expected 'type' after 'edge' in znotation body"));
            consume(TokenType::colon, "Expected ':' after 'edge type'");
            ZNotationEdgeTypeDecl edgeType;
            edgeType.id = identifier(ZGLTokenRole::edgeType);
            // 'from:' and 'to:' come in this fixed order. For example, 'edge type: flows from:
            // Task to: Task' gives id flows, from Task and to Task.
            if (identifier(ZGLTokenRole::keyword) != fromWord)
                throw failure(ZParserError::unexpectedToken("Expected 'from:' in edge type declaration"));
            consume(TokenType::colon, "Expected ':' after 'from'");
            edgeType.from = identifier(ZGLTokenRole::nodeType);
            if (identifier(ZGLTokenRole::keyword) != toWord)
                throw failure(ZParserError::unexpectedToken("Expected 'to:' in edge type declaration"));
            consume(TokenType::colon, "Expected ':' after 'to'");
            edgeType.to = identifier(ZGLTokenRole::nodeType);
            edgeType.attrs = parseZNotationAttrs();
            match(TokenType::semicolon);
            decl.edgeTypes.push_back(std::move(edgeType));
            break;
        }
        // A body line led by a word. 'icon' followed by another word declares an icon.
        // 'qualityCheck:' and 'transform:' add entries, and any other key with ':' and a value
        // becomes a graph attribute. For example, 'icon: x' has a colon after icon, so it is
        // stored as a graph attribute named icon.
        case TokenType::identifier: {
            std::string key = identifier(ZGLTokenRole::attrKey);
            // The key was first recorded as attrKey; once it is known to start an icon, it is
            // re-marked as a keyword.
            if (key == iconWord && check(TokenType::identifier)) {
                markPrevious(ZGLTokenRole::keyword);
                decl.icons.push_back(parseZNotationIcon());
            } else if (key == qualityCheckWord) {
                consume(TokenType::colon, "Expected ':' after 'qualityCheck'");
                decl.qualityChecks.push_back(parseQualityCheckSpec());
                match(TokenType::semicolon);
            } else if (key == transformWord) {
                consume(TokenType::colon, "Expected ':' after 'transform'");
                decl.transforms.push_back(identifier(ZGLTokenRole::plain));
                match(TokenType::semicolon);
            } else {
                // The key goes into the message: 'layout 3' reports "Expected ':' after 'layout'".
                consume(TokenType::colon, "Expected ':' after '" + key + "'");
                std::string value = this->value();
                match(TokenType::semicolon);
                decl.graphAttrs.emplace_back(std::move(key), std::move(value));
            }
            break;
        }
        // Listing eof here ends the loop at end of input, and consume then reports the missing '}'
        // for an unclosed block.
        case TokenType::rightBrace:
        case TokenType::eof:
            consume(TokenType::rightBrace, "Expected '}' after znotation body");
            return decl;
        default:
            // Stray separators, strings, numbers and other keywords are passed over.
            advance();
            break;
        }
    }
}

// Reads an optional '[key: value ...]' list, keeping order and duplicates; without '[' it returns
// an empty list and consumes nothing.
std::vector<ZGLAttributePair> Parser::parseZNotationAttrs() {
    std::vector<ZGLAttributePair> attrs;
    if (!match(TokenType::leftBracket)) return attrs;
    while (!check(TokenType::rightBracket) && !check(TokenType::eof)) {
        std::string key = identifier(ZGLTokenRole::attrKey);
        consume(TokenType::colon, "Expected ':' after attribute key '" + key + "'");
        // The start offset is taken before value() consumes the value. An icon value is remembered
        // under that offset.
        const std::size_t valueStart = peek().start;
        std::string value = this->value();
        if (key == iconWord) iconNameSpans_[valueStart] = value;
        attrs.emplace_back(std::move(key), std::move(value));
        // A comma or a semicolon may separate pairs, but neither is required, so '[a: 1 b: 2]'
        // reads two pairs.
        if (!match(TokenType::comma)) match(TokenType::semicolon);
    }
    consume(TokenType::rightBracket, "Expected ']' after znotation attributes");
    return attrs;
}

// Reads 'icon name [viewBox: ..., path: ...]'. Both keys are required and any other key fails; the
// drawability of the pair is decided by IconArtwork::make.
ZNotationIconDecl Parser::parseZNotationIcon() {
    std::string name = identifier(ZGLTokenRole::attrValue);
    const std::vector<ZGLAttributePair> attrs = parseZNotationAttrs();
    const auto fail = [&](const std::string& message) { return failure(ZParserError::unexpectedToken(message)); };
    const std::string needsViewBox = "Icon '" + name + "' needs a viewBox: of four numbers";
    // An icon with no attributes gets the same missing-viewBox message as below.
    if (attrs.empty()) throw fail(needsViewBox);
    std::optional<std::string> viewBox;
    std::optional<std::string> path;
    for (const auto& [key, value] : attrs) {
        const std::string lowered = text::lowercased(key);
        // Keys match without regard to case, so 'ViewBox' and 'VIEWBOX' both count. A repeated key
        // keeps its last value.
        if (lowered == "viewbox")
            viewBox = value;
        else if (lowered == "path")
            path = value;
        else
            throw fail("Unknown attribute '" + key + "' on icon '" + name + "'. An icon takes viewBox: and path:");
    }
    if (!viewBox) throw fail(needsViewBox);
    if (!path) throw fail("Icon '" + name + "' needs a path:");
    // An empty result means the viewBox or the path was not accepted, which is reported with both
    // requirements.
    std::optional<IconArtwork> artwork = IconArtwork::make(*viewBox, *path);
    if (!artwork)
        throw fail("Icon '" + name +
                   "' is not drawable: viewBox: must be four numbers with a positive width and height, "
                   "and path: must be SVG path data of at most " +
                   std::to_string(IconArtwork::maxPathLength) + " characters");
    return ZNotationIconDecl{.name = std::move(name), .artwork = std::move(*artwork)};
}

// Returns a check as one string: the bare name, or the name with its parameters rejoined. For
// example, 'minDegree(2,x)' becomes 'minDegree(2, x)', 'f(a,,b)' gives 'f(a, b)', and 'f()' gives
// 'f()'.
std::string Parser::parseQualityCheckSpec() {
    std::string name = identifier(ZGLTokenRole::plain);
    if (!match(TokenType::leftParen)) return name;
    std::vector<std::string> parameters;
    // Anything but a parameter or a comma ends the list, so that the ")" check below reports it.
    for (bool reading = true; reading;) {
        switch (peek().type) {
        case TokenType::identifier:
        case TokenType::number:
        case TokenType::label:
            advance();
            parameters.push_back(text(previous()));
            break;
        case TokenType::comma:
            advance();
            break;
        default:
            reading = false;
            break;
        }
    }
    consume(TokenType::rightParen, "Expected ')' after quality check parameters");
    return name + "(" + text::join(parameters, ", ") + ")";
}

} // namespace zgraph
