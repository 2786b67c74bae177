#pragma once
// UndoManager: nested undo groups of a context. The legacy editing logic brackets its edits in
// groups and processes pending changes when the outermost group closes.
#include <stdexcept>

namespace objectstore {

class UndoManager {
public:
    void beginUndoGrouping() { ++level_; }
    /// Closes the innermost group; closing with no group open is a programming error
    /// (std::logic_error).
    void endUndoGrouping() {
        if (level_ == 0) throw std::logic_error("endUndoGrouping without an open undo group");
        --level_;
    }
    /// The number of open groups.
    int groupingLevel() const { return level_; }

private:
    int level_ = 0;
};

} // namespace objectstore
