#pragma once
// UndoManager: the undo history of a context. Changes register the actions that revert them; the
// actions of one step are reverted together, newest first. A step begins with the first action
// registered outside an open step: at a top-level group, or at a change outside any group, and it
// stays open until the next top-level group begins, undo() runs, or the history is emptied. Groups
// nest; only the outermost starts a step. There is no redo.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace objectstore {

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
    /// True while undo() runs its actions (changes made then are not recorded).
    [[nodiscard]] bool isUndoing() const { return undoing_; }

    /// Reverts the newest step. Undoing inside an open group is a programming error
    /// (std::logic_error).
    void undo() {
        if (level_ != 0) throw std::logic_error("undo inside an open undo group");
        stepOpen_ = false;
        if (stepStarts_.empty()) return;
        const std::size_t start = stepStarts_.back();
        stepStarts_.pop_back();
        struct Undoing {
            bool& flag;
            explicit Undoing(bool& f) : flag(f) { flag = true; }
            ~Undoing() { flag = false; }
        } undoing(undoing_);
        for (std::size_t i = actions_.size(); i > start; --i) actions_[i - 1]();
        actions_.resize(start);
    }

    void registerUndo(std::function<void()> action) {
        if (!stepOpen_) {
            stepStarts_.push_back(actions_.size());
            stepOpen_ = true;
        }
        actions_.push_back(std::move(action));
    }
    void removeAllActions() {
        actions_.clear();
        stepStarts_.clear();
        stepOpen_ = false;
    }

private:
    std::vector<std::function<void()>> actions_;
    /// Where each step begins in actions_.
    std::vector<std::size_t> stepStarts_;
    bool stepOpen_ = false;
    bool undoing_ = false;
    int level_ = 0;
};

} // namespace objectstore
