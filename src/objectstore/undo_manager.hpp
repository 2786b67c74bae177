#pragma once
// UndoManager: the undo history of a context. Every change a context makes while it has an undo
// manager is recorded here, and the changes of one step are reverted together, newest first. A
// step begins with the first change recorded outside an open step: at a top-level group, or at a
// change outside any group, and it stays open until the next top-level group begins, undo() runs,
// or the history is emptied. Groups nest; only the outermost starts a step. There is no redo.
//
// Records are small plain entries (old attribute values wait in a list of their own), so that
// recording costs a few words per change. Consecutive deletions, and consecutive removals from one
// set, make one run and cost a word each: deleting a large document records mostly those.
// Records are kept in small chunks, which grow without copying.
#include "objectstore/values.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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

    /// A stack of plain values in small chunks, as a deque keeps them: pushing never moves what is
    /// stored, and chunks are small enough to fit in the holes other memory left behind.
    template <class T> class ChunkedStack {
    public:
        std::size_t size() const { return size_; }
        T& operator[](std::size_t i) { return chunks_[i / chunkLength][i % chunkLength]; }
        T& back() { return (*this)[size_ - 1]; }
        void push_back(const T& value) {
            if (size_ == chunks_.size() * chunkLength)
                chunks_.push_back(std::make_unique_for_overwrite<T[]>(chunkLength));
            (*this)[size_++] = value;
        }
        void pop_back() {
            if (--size_ % chunkLength == 0) chunks_.pop_back();
        }
        void clear() {
            chunks_.clear();
            size_ = 0;
        }

    private:
        static constexpr std::size_t chunkLength = std::bit_floor(std::size_t{1024} / sizeof(T));
        std::vector<std::unique_ptr<T[]>> chunks_;
        std::size_t size_ = 0;
    };

    /// One change, or the end of a run of deletions or of removals of objects from the set `slot`
    /// of `object`: the run's objects, oldest first, fill the records just before it, three each.
    struct Entry {
        ManagedObject* object;
        union {
            ManagedObject* other;
            std::size_t runLength;
        };
        std::uint32_t slot;
        Change::Kind kind;
        bool isRun;
    };
    union Record {
        Entry entry;
        ManagedObject* runObjects[3];
    };
    static constexpr std::size_t runObjectsPerRecord = 3;
    static_assert(sizeof(Record) == sizeof(Entry), "run objects take no more room than an entry");

    void beginStepIfNeeded();
    /// Adds an object to the run that ends the history.
    void extendRun(ManagedObject* object);
    /// Takes the newest object off the run that ends the history (and the run, once empty).
    ManagedObject* shortenRun();

    /// The context whose changes are recorded (set when the context is given this manager).
    ManagedObjectContext* context_ = nullptr;
    ChunkedStack<Record> changes_;
    std::deque<AttributeValue> oldValues_;
    /// Where each step begins in changes_.
    std::vector<std::size_t> stepStarts_;
    std::uint64_t stepNumber_ = 0;
    bool stepOpen_ = false;
    bool undoing_ = false;
    int level_ = 0;
};

} // namespace objectstore
