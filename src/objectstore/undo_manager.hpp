#pragma once
// UndoManager: the undo history of a context. Every change a context makes while it has an undo
// manager is recorded here, and the changes of one step are reverted together, newest first. A
// step begins with the first change recorded outside an open step: at a top-level group, or at a
// change outside any group, and it stays open until the next top-level group begins, undo() runs,
// or the history is emptied. Groups nest; only the outermost starts a step. There is no redo.
//
// Records are small plain entries (old attribute values wait in a list of their own), so that
// recording costs a few words per change; they are kept in deques, which grow without copying.
#include "objectstore/values.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace objectstore {

class ManagedObject;
class ManagedObjectContext;

class UndoManager {
public:
    void beginUndoGrouping() {
        if (level_ == 0) stepOpen_ = false;
        ++level_;
    }
    /// Closes the innermost group; closing with no group open is a programming error
    /// (std::logic_error).
    void endUndoGrouping() {
        if (level_ == 0) throw std::logic_error("endUndoGrouping without an open undo group");
        --level_;
    }
    /// The number of open groups.
    [[nodiscard]] int groupingLevel() const { return level_; }

    [[nodiscard]] bool canUndo() const { return !stepStarts_.empty(); }
    /// True while undo() reverts changes (which are not recorded again).
    [[nodiscard]] bool isUndoing() const { return undoing_; }
    /// Reverts the newest step. Undoing inside an open group is a programming error
    /// (std::logic_error).
    void undo();
    void removeAllActions();

    /// One recorded change; what it reverts to is in `object`, `other`, `slot` and, for a value,
    /// the newest entry of the old values.
    struct Change {
        enum class Kind : std::uint8_t { insertion, deletion, value, toOne, setInsertion, setRemoval };
        ManagedObject* object;
        /// The previous to-one object, or the object that joined or left a set.
        ManagedObject* other;
        /// The attribute index or the relationship slot.
        std::uint32_t slot;
        Kind kind;
    };
    void record(const Change& change);
    /// A number for the open step, unique in this manager's life; 0 when no step is open.
    [[nodiscard]] std::uint64_t openStep() const { return stepOpen_ ? stepNumber_ : 0; }
    void recordValue(const Change& change, AttributeValue old);

private:
    friend class ManagedObjectContext;
    void beginStepIfNeeded();

    /// The context whose changes are recorded (set when the context is given this manager).
    ManagedObjectContext* context_ = nullptr;
    std::deque<Change> changes_;
    std::deque<AttributeValue> oldValues_;
    /// Where each step begins in changes_.
    std::vector<std::size_t> stepStarts_;
    std::uint64_t stepNumber_ = 0;
    bool stepOpen_ = false;
    bool undoing_ = false;
    int level_ = 0;
};

} // namespace objectstore
