/*
 * Records the lossy or surprising steps of one legacy conversion as typed notes, and pairs them
 * with the ZGL text that conversion produced. Each Note holds one variant Payload, and the
 * alternative it holds says which kind of step it was. case_() reads that alternative's index as a
 * Case, so the enum and the variant must list their members in the same order. ConversionReport
 * keeps the notes in a vector, and ConversionResult owns the text together with that report. Every
 * type compares by defaulted, member-wise equality.
 */
#pragma once
// The notes of one conversion: every lossy or surprising step the converter takes is recorded
// here rather than failing the document. Notes are data; a conversion that fails throws instead.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ZembrelLegacyImport {

struct ConversionReport {
    class Note {
    public:
        // Each enumerator's position must equal the index of its struct in Payload; adding or
        // reordering one side without the other makes case_() report the wrong kind.
        enum class Case {
            nodeTypeApproximated,
            nodeTypeCarriedOver,
            secondaryNotation,
            notationReconstructed,
            edgeTypeSynthesised,
            edgeReversed,
            iconDropped,
            iconRenamed,
            dropped,
        };

        // The payload structs are plain data; their defaulted == compares every field, so two
        // notes of one kind are equal only when all their strings and counts match.
        struct NodeTypeApproximated {
            std::string legacy, zgl, reason;
            friend bool operator==(const NodeTypeApproximated&, const NodeTypeApproximated&) = default;
        };
        struct NodeTypeCarriedOver {
            std::string legacy, zgl;
            friend bool operator==(const NodeTypeCarriedOver&, const NodeTypeCarriedOver&) = default;
        };
        struct SecondaryNotation {
            std::string name;
            std::int64_t nodeCount = 0;
            friend bool operator==(const SecondaryNotation&, const SecondaryNotation&) = default;
        };
        struct NotationReconstructed {
            std::string legacy, zgl;
            friend bool operator==(const NotationReconstructed&, const NotationReconstructed&) = default;
        };
        struct EdgeTypeSynthesised {
            std::string from, to, id;
            friend bool operator==(const EdgeTypeSynthesised&, const EdgeTypeSynthesised&) = default;
        };
        // count defaults to 0 when a caller leaves it unset.
        struct EdgeReversed {
            std::string from, to;
            std::int64_t count = 0;
            friend bool operator==(const EdgeReversed&, const EdgeReversed&) = default;
        };
        struct IconDropped {
            std::string nodeType, icon;
            friend bool operator==(const IconDropped&, const IconDropped&) = default;
        };
        struct IconRenamed {
            std::string from, to;
            friend bool operator==(const IconRenamed&, const IconRenamed&) = default;
        };
        struct Dropped {
            std::string what, detail;
            friend bool operator==(const Dropped&, const Dropped&) = default;
        };

        /// The alternatives in the order of `Case`.
        using Payload = std::variant<NodeTypeApproximated, NodeTypeCarriedOver, SecondaryNotation,
                                     NotationReconstructed, EdgeTypeSynthesised, EdgeReversed, IconDropped,
                                     IconRenamed, Dropped>;

        // Not explicit, so a Payload converts to a Note wherever one is expected; the payload is
        // moved into the member.
        Note(Payload payload) : payload_(std::move(payload)) {}

        static Note nodeTypeApproximated(std::string legacy, std::string zgl, std::string reason);
        static Note nodeTypeCarriedOver(std::string legacy, std::string zgl);
        static Note secondaryNotation(std::string name, std::int64_t nodeCount);
        static Note notationReconstructed(std::string legacy, std::string zgl);
        static Note edgeTypeSynthesised(std::string from, std::string to, std::string id);
        static Note edgeReversed(std::string from, std::string to, std::int64_t count);
        static Note iconDropped(std::string nodeType, std::string icon);
        static Note iconRenamed(std::string from, std::string to);
        static Note dropped(std::string what, std::string detail);

        // Relies on the order of Payload. For example, an EdgeReversed payload sits at index 5, so
        // its index casts to Case::edgeReversed, the sixth enumerator.
        Case case_() const noexcept { return static_cast<Case>(payload_.index()); }
        const Payload& payload() const noexcept { return payload_; }

        /// The note's text; payload texts are inserted as they are, without quoting or escaping.
        std::string description() const;

        // Compares the variants: notes holding different alternatives are unequal, and notes
        // holding the same alternative compare by that struct's ==.
        friend bool operator==(const Note&, const Note&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Note& note) { return out << note.description(); }

    private:
        Payload payload_;
    };

    /// In the order the converter appended them; never sorted, merged or pruned.
    std::vector<Note> notes;

    // Any single note of any kind makes the report not clean.
    bool isClean() const noexcept { return notes.empty(); }

    // Notes are compared pairwise in order, so the same notes appended in another order make two
    // reports unequal.
    friend bool operator==(const ConversionReport&, const ConversionReport&) = default;
};

/// The outcome of one successful conversion: the ZGL text and the notes taken on the way.
class ConversionResult {
public:
    ConversionResult(std::string zgl, ConversionReport report) : zgl_(std::move(zgl)), report_(std::move(report)) {}

    const std::string& zgl() const noexcept { return zgl_; }
    const ConversionReport& report() const noexcept { return report_; }

    // Equal only when both the ZGL text and the whole report, notes in order, are equal.
    friend bool operator==(const ConversionResult&, const ConversionResult&) = default;

private:
    std::string zgl_;
    ConversionReport report_;
};

} // namespace ZembrelLegacyImport
