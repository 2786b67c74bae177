/*
 * Keeps all changes in one deque with each step's first index in stepStarts_, and undo pops the
 * newest step back to that index, handing each change to the context's revert. Value changes pair
 * with oldValues_ in push order, so both deques are popped together.
 */
#include "objectstore/undo_manager.hpp"

#include "objectstore/managed_object_context.hpp"

namespace objectstore {

void UndoManager::beginStepIfNeeded() {
    if (stepOpen_) return;
    // The step begins at the current end: with 5 changes recorded, it starts at index 5.
    stepStarts_.push_back(changes_.size());
    stepOpen_ = true;
    ++stepNumber_;
}

void UndoManager::record(const Change& change) {
    beginStepIfNeeded();
    changes_.push_back(change);
}

void UndoManager::recordValue(const Change& change, AttributeValue old) {
    beginStepIfNeeded();
    changes_.push_back(change);
    oldValues_.push_back(std::move(old));
}

void UndoManager::undo() {
    if (level_ != 0) throw std::logic_error("undo inside an open undo group");
    // Closed first, so a change recorded after this undo opens a new step instead of joining the
    // reverted one.
    stepOpen_ = false;
    if (stepStarts_.empty()) return;
    const std::size_t start = stepStarts_.back();
    stepStarts_.pop_back();
    struct Undoing {
        bool& flag;
        // The guard clears undoing_ even when revert throws.
        explicit Undoing(bool& f) : flag(f) { flag = true; }
        ~Undoing() { flag = false; }
    } undoing(undoing_);
    // How many changes ahead the objects, and half as many ahead their links, are fetched.
    constexpr std::size_t ahead = 16;
    while (changes_.size() > start) {
        const std::size_t left = changes_.size() - start;
        if (left > ahead) ManagedObjectContext::prefetchObjectOf(changes_[changes_.size() - 1 - ahead]);
        if (left > ahead / 2) ManagedObjectContext::prefetchLinksOf(changes_[changes_.size() - 1 - ahead / 2]);
        const Change change = changes_.back();
        changes_.pop_back();
        if (change.kind == Change::Kind::value) {
            AttributeValue old = std::move(oldValues_.back());
            oldValues_.pop_back();
            context_->revert(change, std::move(old));
        } else {
            context_->revert(change, {});
        }
    }
}

void UndoManager::removeAllActions() {
    changes_.clear();
    oldValues_.clear();
    stepStarts_.clear();
    stepOpen_ = false;
}

} // namespace objectstore
