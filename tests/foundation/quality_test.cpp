/*
 * Tests severities and findings. A `Severity` converts to and from exact lowercase words.
 * `MessageWithSeverity` writes only its severity and message as "{severity|message}" and reads
 * that form back with a graph target; malformed text throws a `ZError` conversion error.
 * `QualityTarget` compares and hashes by case and payload. `QualityReport` groups findings into
 * info, warning and error sections and is clean when it has no warnings or errors, and
 * `RenderResult` pairs SVG text with a report.
 */
#include "foundation/quality.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace zgraph;

namespace {

// Targets the graph unless told otherwise, matching what `fromString` gives back.
MessageWithSeverity finding(const char* message, Severity severity,
                            QualityTarget target = QualityTarget::graph()) {
    return MessageWithSeverity(message, severity, std::move(target));
}

} // namespace

TEST(Severity, TextForms) {
    EXPECT_EQ(asString(Severity::error), "error");
    EXPECT_EQ(asString(Severity::warning), "warning");
    EXPECT_EQ(asString(Severity::info), "info");
    // Each severity must round-trip through its word.
    for (Severity severity : allSeverities)
        EXPECT_EQ(severityFromString(asString(severity)), severity);
    EXPECT_EQ(severityFromRawValue("warning"), Severity::warning);
    // The raw-value form returns an empty result for a wrong case, while `severityFromString`
    // throws a conversion error naming the text and "Severity".
    EXPECT_FALSE(severityFromRawValue("Warning"));
    for (const char* text : {"Error", " info", "info ", "", "warn"}) {
        try {
            (void)severityFromString(text);
            ADD_FAILURE() << text;
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::conversionError(text, "Severity"));
        }
    }
}

TEST(MessageWithSeverity, WritesSeverityAndMessageOnly) {
    EXPECT_EQ(finding("Too long", Severity::warning).asString(), "{warning|Too long}");
    // The bars and braces in the message are written unescaped, and the node target is left out.
    EXPECT_EQ(finding("a|b}{", Severity::error, QualityTarget::node("n1")).asString(), "{error|a|b}{}");
    EXPECT_EQ(finding("", Severity::info).asString(), "{info|}");
}

TEST(MessageWithSeverity, ReadsItsTextForm) {
    const auto read = MessageWithSeverity::fromString("{error|Node without label}");
    EXPECT_EQ(read, finding("Node without label", Severity::error));
    EXPECT_EQ(read.asString(), "{error|Node without label}");
    // Only the first '|' splits, so later bars and a leading bar stay in the message.
    EXPECT_EQ(MessageWithSeverity::fromString("{warning|a|b}").message, "a|b");
    EXPECT_EQ(MessageWithSeverity::fromString("{info||x}").message, "|x");

    // The target does not survive the round trip.
    const auto onNode = finding("loose", Severity::info, QualityTarget::node("n1"));
    const auto back = MessageWithSeverity::fromString(onNode.asString());
    EXPECT_EQ(back.target, QualityTarget::graph());
    EXPECT_NE(back, onNode);
}

TEST(MessageWithSeverity, RefusesMalformedTexts) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"{info|}", "{info|}", "MessageWithSeverity"},
        {"{|text}", "{|text}", "MessageWithSeverity"},
        {"{||text}", "{||text}", "MessageWithSeverity"},
        {"{}", "{}", "MessageWithSeverity"},
        {"{", "{", "MessageWithSeverity"},
        {"", "", "MessageWithSeverity"},
        {" {info|x}", " {info|x}", "MessageWithSeverity"},
        {"{info|x} ", "{info|x} ", "MessageWithSeverity"},
        {"info|x", "info|x", "MessageWithSeverity"},
        {"{info|x}\xCC\x81", "{info|x}\xCC\x81", "MessageWithSeverity"}, // "}" carries a combining accent
        {"{Error|x}", "Error", "Severity"},
        {"{ info|x}", " info", "Severity"},
    };
    for (const auto& c : cases) {
        try {
            (void)MessageWithSeverity::fromString(c.text);
            ADD_FAILURE() << c.text;
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::conversionError(c.from, c.to)) << c.text;
        }
    }
}

// The two edges differ only in direction and must still be unequal and hashed apart.
TEST(QualityTarget, EqualityAndHashByCaseAndPayload) {
    const std::vector<QualityTarget> distinct{QualityTarget::graph(), QualityTarget::node("a"),
                                              QualityTarget::node("b"), QualityTarget::edge("a", "b"),
                                              QualityTarget::edge("b", "a")};
    std::unordered_set<QualityTarget> set(distinct.begin(), distinct.end());
    EXPECT_EQ(set.size(), distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i)
        for (std::size_t j = 0; j < distinct.size(); ++j)
            EXPECT_EQ(distinct[i] == distinct[j], i == j);
    EXPECT_EQ(QualityTarget(), QualityTarget::graph());
    EXPECT_EQ(QualityTarget::edge("a", "b").case_(), QualityTarget::Case::edge);
    EXPECT_EQ(QualityTarget::edge("a", "b").asEdge()->to, "b");
    EXPECT_EQ(QualityTarget::node("n").asNode()->id, "n");
    // Each accessor returns a pointer to the payload of its own case and null for the other cases.
    EXPECT_EQ(QualityTarget::node("n").asEdge(), nullptr);

    // Equal findings hash alike, while a change in severity or message alone makes them unequal.
    const auto a = finding("m", Severity::error, QualityTarget::node("x"));
    EXPECT_EQ(std::hash<MessageWithSeverity>{}(a),
              std::hash<MessageWithSeverity>{}(finding("m", Severity::error, QualityTarget::node("x"))));
    EXPECT_NE(a, finding("m", Severity::warning, QualityTarget::node("x")));
    EXPECT_NE(a, finding("m2", Severity::error, QualityTarget::node("x")));
}

TEST(QualityReport, SectionsAndCleanliness) {
    // With no findings, `formatted` gives an empty result and the report counts as clean.
    const QualityReport empty("IBIS", {});
    EXPECT_FALSE(empty.formatted());
    EXPECT_TRUE(empty.isClean());

    const QualityReport errorsOnly("IBIS", {finding("e1", Severity::error), finding("e2", Severity::error)});
    // A single section has no blank line. Sections are separated by a blank line and always run
    // infos, warnings, errors, whatever the input order.
    EXPECT_EQ(errorsOnly.formatted(), "Errors:\n- e1\n- e2");
    EXPECT_FALSE(errorsOnly.isClean());

    const QualityReport mixed("CRT", {finding("w", Severity::warning), finding("e", Severity::error),
                                      finding("i1", Severity::info), finding("i2", Severity::info)});
    EXPECT_EQ(mixed.formatted(), "Quality metrics:\n- i1\n- i2\n\nWarnings:\n- w\n\nErrors:\n- e");
    EXPECT_EQ(mixed.errors().size(), 1u);
    EXPECT_EQ(mixed.warnings()[0].message, "w");
    EXPECT_EQ(mixed.infos().size(), 2u);
    EXPECT_EQ(mixed.infos()[1].message, "i2");
    EXPECT_EQ(mixed.notationName, "CRT");

    // Info alone keeps a report clean, but one warning is enough to make it unclean.
    EXPECT_TRUE(QualityReport("IBIS", {finding("i", Severity::info)}).isClean());
    EXPECT_FALSE(
        QualityReport("IBIS", {finding("i", Severity::info), finding("w", Severity::warning)}).isClean());
    EXPECT_EQ(
        QualityReport("IBIS", {finding("w", Severity::warning), finding("i", Severity::info)}).formatted(),
        "Quality metrics:\n- i\n\nWarnings:\n- w");

    const RenderResult rendered("<svg/>", mixed);
    EXPECT_EQ(rendered.svg, "<svg/>");
    EXPECT_EQ(rendered.qualityReport.messages.size(), 4u);
}
