#pragma once
// ZGL source as HTML: every recognised piece of the text wrapped in a span whose CSS class names
// its role (`cssClass`), quality findings as spans with a tool-tip title around what they point at.
// The markup keeps every byte of the source in order: with the tags removed and "&amp;", "&lt;",
// "&gt;" (and "&quot;" in titles) decoded, the output is the source again. A host supplies the
// style sheet; `ZGraphParser` offers both entry points through `ZForHighlightZGL`.
//
//     highlightLexically(source, notationNames)       // roles from the tokens alone
//     buildHighlightHTML(source, spans, markers)      // the fragment, line feeds kept as they are
#include "foundation/quality.hpp"
#include "text/text.hpp"
#include "zgl/character_cursor.hpp"
#include "zgl/token.hpp"
#include "zgl/token_role.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zgraph {

/// Host port: ZGL source rendered as HTML. Neither call fails.
class ZForHighlightZGL {
public:
    virtual ~ZForHighlightZGL() = default;
    /// From the lexer's tokens alone.
    [[nodiscard]] virtual std::string lexicalHighlightHTML(std::string_view source) = 0;
    /// Parsed, with type and icon names checked against the document and the report's warnings and
    /// errors marked.
    [[nodiscard]] virtual std::string semanticHighlightHTML(std::string_view source,
                                                            const std::optional<QualityReport>& report) = 0;
};

/// One span to highlight, in characters of the source.
struct ZGLSemanticToken {
    std::size_t start = 0;
    std::size_t length = 0;
    ZGLTokenRole role = ZGLTokenRole::plain;
    /// The tool-tip; only diagnostic markers have one.
    std::optional<std::string> title = std::nullopt;

    friend bool operator==(const ZGLSemanticToken&, const ZGLSemanticToken&) = default;
};

using ZGLNameSet = std::unordered_set<std::string, text::Hash, text::Equal>;

/// The identifiers the lexical pass shows as keywords although the lexer reads them as words.
[[nodiscard]] const ZGLNameSet& zglSoftKeywords();

/// The HTML fragment of the lexical pass: keywords, strings, numbers, punctuation, notation names
/// and soft keywords, as `buildHighlightHTML` makes it of their spans; a span given in place takes
/// the place of the token at its start.
[[nodiscard]] std::string highlightLexically(std::string_view source, const ZGLNameSet& notationNames,
                                             std::optional<ZGLSemanticToken> inPlace = std::nullopt);

/// As the lexical pass over the source's tokens, but identifiers take the roles the parser
/// recorded (by start offset), and node type, group type and icon names missing from a given set
/// of valid names become unknownType. An absent set checks nothing.
[[nodiscard]] std::vector<ZGLSemanticToken>
classifySemantic(std::string_view source, const std::map<std::size_t, ZGLTokenRole>& idRoles,
                 const std::optional<ZGLNameSet>& validNodeTypeNames,
                 const std::optional<ZGLNameSet>& validGroupTypeNames,
                 const std::map<std::size_t, std::string>& iconNames, const std::optional<ZGLNameSet>& validIconNames);

/// The HTML fragment. Tokens and markers are sorted by start (equal starts keep their order); a
/// marker overlapping one kept before it is dropped; a token cut by a marker's start or end is not
/// resumed after the cut. Spans reaching past the end of the source are clipped to it.
[[nodiscard]] std::string buildHighlightHTML(std::string_view source, std::vector<ZGLSemanticToken> tokens,
                                             std::vector<ZGLSemanticToken> markers);

/// The characters from the cursor's to `end` (or the end of the text), a stretch without tokens,
/// escaped, with each "//" comment in a comment span that ends before the line break.
void appendPlainGap(CharacterCursor& chars, std::size_t end, std::string& into);

/// "&", "<" and ">" as entities, wherever they stand: a character that fuses one of them with a
/// combining mark is escaped too.
[[nodiscard]] std::string htmlEscape(std::string_view text);
/// As `htmlEscape`, and the double quote as "&quot;".
[[nodiscard]] std::string htmlAttrEscape(std::string_view text);

} // namespace zgraph
