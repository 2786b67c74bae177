#pragma once
// The writer of ZGL documents: one graph in, one document out, which the project's reader reads
// back to the same graph. What it cannot write so, it refuses with a ZError and writes nothing.
//
//     ZGLExporter exporter;
//     std::string document = exporter.export_(graph);   // ZError: nothing is returned
//
// Values a reader gets anyway (defaults, the type's own values, what installing the notation
// sets, what a group inherits) are left out; every other persistent value is written.
#include <functional>
#include <string>
#include <string_view>

namespace zgraph {

struct ZGraph;

/// Host port: writing a graph as a document. It names the graph, so it lives with the writer
/// rather than with the foundation's host ports.
class ZForExportAGraph {
public:
    virtual ~ZForExportAGraph() = default;
    /// The whole document. ZError: nothing is written.
    [[nodiscard]] virtual std::string export_(const ZGraph& graph) const = 0;
};

class ZGLExporter final : public ZForExportAGraph {
public:
    /// ZError: documentExportOfTransformedGraph for a transformed graph; conversionError(text,
    /// "ZGL identifier") for an id, type, key or name written bare that does not lex as one
    /// identifier; conversionError(the stored list, "ZGL extension list") for extensions that name
    /// one extension twice; the graph model's lookup errors; the baseline's and the notation
    /// block's errors.
    [[nodiscard]] std::string export_(const ZGraph& graph) const override;
    /// The same document handed to `write` in pieces of some tens of kilobytes as it is made, so
    /// that the whole text is never held. Same errors, raised by `write` too; after one, what was
    /// written is incomplete.
    void export_(const ZGraph& graph, const std::function<void(std::string_view)>& write) const;

    /// The `znotation` block of a notation that is no registry key, ending with "}" and a line
    /// feed. Same errors as `export_`.
    [[nodiscard]] static std::string reconstructZNotation(const ZGraph& graph, std::string_view notationName);
};

} // namespace zgraph
