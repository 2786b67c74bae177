#pragma once
// The one place where the built-in notations are found by key, and the one user-selectable
// extension by id. A registry is a value built from rows; `NotationRegistry::builtIn()` is the
// library's own, built once on first use. Keys and ids are compared with the text core's
// equality: case-sensitive, untrimmed, so "IBIS" finds the IBIS entry and "Ibis" nothing.
//
//     if (const NotationEntry* found = NotationRegistry::builtIn().entry(key))
//         graph = found->install(std::move(graph));
//     else
//         throw ...("Unknown notation " + key + ". Valid: " + NotationRegistry::builtIn().validNames());
//
// The sixteen built-in rows have a canonical order (IBIS first, Arithmetic last); a row lands
// with its notation, at its canonical place, and tests/notations/registry/ checks every present
// row against the canonical table of keys, entry ids, diagram logics, steps and group types.
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph::Notations {

class NotationRegistry {
public:
    /// One notation under its key. Entries carry no quality checks: the declaration's are kept
    /// beside the entry.
    struct Row {
        /// The key the notation is found under; the entry's id for every built-in but IBIS.
        std::string id;
        NotationEntry entry;
        std::vector<QualityCheck> qualityChecks;
    };

    /// The row of a declaration: its entry and its quality checks under the key.
    template <NotationDeclaration D> [[nodiscard]] static Row rowOf(std::string key) {
        return Row{.id = std::move(key), .entry = zgraph::entry<D>(), .qualityChecks = NotationTraits<D>::qualityChecks()};
    }

    NotationRegistry(std::vector<Row> entries, std::vector<ExtensionEntry> extensionEntries)
        : entries_(std::move(entries)), extensionEntries_(std::move(extensionEntries)) {}

    /// The built-in notations and extensions, built once, on first use (safe from several threads).
    [[nodiscard]] static const NotationRegistry& builtIn();

    /// The rows, in their fixed order.
    [[nodiscard]] const std::vector<Row>& entries() const noexcept { return entries_; }
    /// The first row whose key equals the text, or null.
    [[nodiscard]] const Row* find(std::string_view key) const;
    /// The entry of `find(key)`, or null.
    [[nodiscard]] const NotationEntry* entry(std::string_view key) const;
    /// The keys in row order, joined by ", ": the list error messages show the user.
    [[nodiscard]] std::string validNames() const;

    [[nodiscard]] const std::vector<ExtensionEntry>& extensionEntries() const noexcept { return extensionEntries_; }
    /// The extension entry whose id equals the text, or null.
    [[nodiscard]] const ExtensionEntry* extensionEntry(std::string_view id) const;

private:
    std::vector<Row> entries_;
    std::vector<ExtensionEntry> extensionEntries_;
};

} // namespace zgraph::Notations
