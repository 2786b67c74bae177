/*
 * Builds a graph's quality report. Generic findings come first, then the findings of the checks
 * named in the graph's quality-checks value, or, when that value is empty, those of the checks
 * kept with the notation's registry row. Both attribute reads go through graphValue, which turns a
 * ZError into an empty string. So an unreadable check list falls back to the notation's checks,
 * and an unreadable notation is looked up as an empty key. extensionQualityChecks stands apart and
 * returns one shared empty list.
 */
#include "notations/registry/quality_analysis.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "notation/generic_quality_checks.hpp"
#include "notation/quality_check_spec.hpp"
#include "text/text.hpp"

#include <string>
#include <utility>

namespace zgraph::Notations {

namespace {

// The graph's value of the attribute (root group, else default); empty when it cannot be read.
std::string graphValue(const ZGraph& graph, const TypedAttributeDefinition<std::string>& attribute) {
    // Only a ZError is caught; any other exception from the read leaves this function.
    try {
        return graph.getGraphAttribute(attribute);
    } catch (const ZError&) {
        return {};
    }
}

// Moves each finding of more onto the end of findings, keeping their order.
void append(std::vector<MessageWithSeverity>& findings, std::vector<MessageWithSeverity> more) {
    for (MessageWithSeverity& finding : more)
        findings.push_back(std::move(finding));
}

} // namespace

std::vector<QualityCheck> notationQualityChecks(std::string_view key, const NotationRegistry& registry) {
    const NotationRegistry::Row* row = registry.find(key);
    // The row's list is returned as a copy, so callers never change what the registry holds.
    return row ? row->qualityChecks : std::vector<QualityCheck>{};
}

const std::vector<QualityCheck>& extensionQualityChecks() {
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const std::vector<QualityCheck> none;
    return none;
}

QualityReport analyzeQuality(const ZGraph& graph, const NotationRegistry& registry) {
    std::vector<MessageWithSeverity> findings = GenericQualityChecks::analyze(graph);
    // Not const, because it is moved into the report at the end.
    std::string notation = graphValue(graph, Attributes::Group::notation());
    const std::string named = graphValue(graph, Attributes::Group::qualityChecks());
    // Any non-empty value replaces the notation's checks entirely. If "a;b" resolves neither name,
    // the report holds only the generic findings.
    if (!named.empty()) {
        for (std::string_view piece : text::split(named, ';')) {
            QualityCheck check;
            try {
                // A parse or resolve failure skips just this piece. Running the check is outside
                // the try, so a ZError thrown by the check itself is not caught here.
                check = QualityCheckRegistry::resolve(QualityCheckSpec::parse(piece));
            } catch (const ZError&) {
                continue;
            }
            append(findings, check(graph));
        }
    } else {
        // The temporary returned by notationQualityChecks lives until the loop ends.
        for (const QualityCheck& check : notationQualityChecks(notation, registry))
            append(findings, check(graph));
    }
    return QualityReport(std::move(notation), std::move(findings));
}

} // namespace zgraph::Notations
