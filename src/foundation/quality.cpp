/*
 * Gives severities their text form, compares and hashes findings and their targets, and turns a
 * finding to and from the "{severity|message}" text. A report keeps its findings in check order.
 * errors, warnings and infos each filter them by severity, and formatted regroups them into
 * sections.
 */
#include "foundation/quality.hpp"

#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "text/text.hpp"

namespace zgraph {

std::string_view rawValue(Severity severity) noexcept {
    return value(severity);
}

std::string asString(Severity severity) {
    return std::string(rawValue(severity));
}

// For Severity, each row's readable name, alias and value are the same word, so only "error",
// "warning" or "info" match.
std::optional<Severity> severityFromRawValue(std::string_view text) {
    return readableCaseFromString<Severity>(text);
}

Severity severityFromString(std::string_view text) {
    return AttributeTraits<Severity>::fromString(text);
}

// Cases are compared first, so when a is a node or an edge, b is the same case and its asNode or
// asEdge is not null. Two graph targets are equal once their cases match.
bool operator==(const QualityTarget& a, const QualityTarget& b) {
    if (a.case_() != b.case_())
        return false;
    if (const auto* x = a.asNode())
        return text::equal(x->id, b.asNode()->id);
    if (const auto* x = a.asEdge())
        return text::equal(x->from, b.asEdge()->from) && text::equal(x->to, b.asEdge()->to);
    return true;
}

// Seeded with the variant's index so that targets of different cases hash apart, then mixed with
// the same texts that operator== compares.
std::size_t QualityTarget::hash() const noexcept {
    std::size_t h = std::hash<std::size_t>{}(value_.index());
    if (const auto* node = asNode())
        h = hashCombine(h, text::hash(node->id));
    if (const auto* edge = asEdge())
        h = hashCombine(hashCombine(h, text::hash(edge->from)), text::hash(edge->to));
    return h;
}

std::string MessageWithSeverity::asString() const {
    std::string out = "{";
    out += rawValue(severity);
    out += "|";
    out += message;
    out += "}";
    return out;
}

MessageWithSeverity MessageWithSeverity::fromString(std::string_view text) {
    auto malformed = [&] { return ZError::conversionError(std::string(text), std::string(typeName)); };
    if (!text::startsWith(text, "{") || !text::endsWith(text, "}"))
        throw malformed();
    // Both braces are single-byte characters, and "{}" is the shortest text that gets here.
    std::string_view inside = text.substr(1, text.size() - 2);
    // With at most one split, a '|' inside the message stays in it: "{warning|a|b}" gives severity
    // "warning" and message "a|b". A text without '|' gives one piece and is rejected.
    auto pieces = text::split(inside, '|', {.omitEmpty = true, .maxSplits = 1});
    if (pieces.size() != 2)
        throw malformed();
    Severity severity = severityFromString(pieces[0]);
    // The text carries no target, so a finding that pointed at a node or edge reads back as a
    // graph finding and compares unequal to the one that was written.
    return MessageWithSeverity(std::string(pieces[1]), severity, QualityTarget::graph());
}

bool operator==(const MessageWithSeverity& a, const MessageWithSeverity& b) {
    return text::equal(a.message, b.message) && a.severity == b.severity && a.target == b.target;
}

namespace {

std::vector<MessageWithSeverity> withSeverity(const std::vector<MessageWithSeverity>& all,
                                              Severity severity) {
    std::vector<MessageWithSeverity> out;
    for (const auto& finding : all)
        if (finding.severity == severity)
            out.push_back(finding);
    return out;
}

} // namespace

std::vector<MessageWithSeverity> QualityReport::errors() const {
    return withSeverity(messages, Severity::error);
}
std::vector<MessageWithSeverity> QualityReport::warnings() const {
    return withSeverity(messages, Severity::warning);
}
std::vector<MessageWithSeverity> QualityReport::infos() const {
    return withSeverity(messages, Severity::info);
}

// An empty report, or one that holds only infos, is clean.
bool QualityReport::isClean() const {
    for (const auto& finding : messages)
        if (finding.severity != Severity::info)
            return false;
    return true;
}

std::optional<std::string> QualityReport::formatted() const {
    if (messages.empty())
        return std::nullopt;
    std::vector<std::string> lines;
    // Sections come in a fixed order, infos then warnings then errors, whatever the order of
    // messages. One info "n=3" and one error "x" give "Quality metrics:", "- n=3", an empty line,
    // "Errors:" and "- x", joined by newlines.
    auto section = [&](Severity severity, const char* heading) {
        auto findings = withSeverity(messages, severity);
        if (findings.empty())
            return;
        if (!lines.empty())
            lines.emplace_back();
        lines.emplace_back(heading);
        for (const auto& finding : findings)
            lines.push_back("- " + finding.message);
    };
    section(Severity::info, "Quality metrics:");
    section(Severity::warning, "Warnings:");
    section(Severity::error, "Errors:");
    return text::join(lines, "\n");
}

} // namespace zgraph

// Combines the same three fields that operator== compares, with the severity hashed through its
// raw text.
std::size_t std::hash<zgraph::MessageWithSeverity>::operator()(
    const zgraph::MessageWithSeverity& finding) const noexcept {
    std::size_t h = zgraph::text::hash(finding.message);
    h = zgraph::hashCombine(h, zgraph::text::hash(zgraph::rawValue(finding.severity)));
    return zgraph::hashCombine(h, finding.target.hash());
}
