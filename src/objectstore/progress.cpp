/*
 * Tracks work as a tree of counters in which each child stands for a number of its parent's units.
 * The setters report every change upward through childChanged, which credits a child's pending
 * units to the parent's completed count the first time that child finishes. fractionCompleted
 * works the other way, pulling the live share of unfinished children down the tree when asked. A
 * thread-local pointer marks the current progress; becomeCurrent and resignCurrent bracket a
 * region in which one parentless make takes the lent units.
 */
#include "objectstore/progress.hpp"

#include <algorithm>
#include <stdexcept>

namespace objectstore {
namespace {

// One per thread, so units lent on one thread never reach progress made on another;
// previousCurrent_ restores the outer one, so nested regions form a stack.
thread_local Progress* currentProgress = nullptr;

} // namespace

std::shared_ptr<Progress> Progress::make(std::int64_t totalUnitCount) {
    std::shared_ptr<Progress> progress(new Progress(totalUnitCount));
    // Only the first parentless make in a region attaches. For example, after becomeCurrent(5),
    // make(10) becomes a child standing for 5 units, and a following make(3) has no parent.
    if (Progress* current = currentProgress; current && !current->lentTaken_) {
        current->lentTaken_ = true;
        current->attach(progress, current->lent_);
    }
    return progress;
}

std::shared_ptr<Progress> Progress::make(std::int64_t totalUnitCount, Progress& parent, std::int64_t pendingUnitCount) {
    std::shared_ptr<Progress> progress(new Progress(totalUnitCount));
    parent.attach(progress, pendingUnitCount);
    return progress;
}

Progress::~Progress() {
    // Children outlive nothing of ours: they only point back while we hold them.
    for (const Child& child : children_) const_cast<Progress&>(*child.progress).parent_ = nullptr;
}

void Progress::attach(const std::shared_ptr<Progress>& child, std::int64_t pendingUnitCount) {
    if (child->parent_) throw std::logic_error("a progress has one parent");
    child->parent_ = this;
    // A negative pending count becomes 0, so a child can never take units away; childFinished_
    // runs index for index with children_.
    children_.push_back({child, std::max<std::int64_t>(pendingUnitCount, 0)});
    childFinished_.push_back(false);
    // A freshly made child has completed 0 and is not finished, so this only passes the news up
    // the chain.
    childChanged(*child);
}

void Progress::setTotalUnitCount(std::int64_t total) {
    total_ = total;
    if (parent_) parent_->childChanged(*this);
}

void Progress::setCompletedUnitCount(std::int64_t completed) {
    completed_ = completed;
    if (parent_) parent_->childChanged(*this);
}

void Progress::childChanged(const Progress& child) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // An entry already credited is skipped, so a finished child that sets its counts again is
        // not counted twice.
        if (children_[i].progress.get() != &child || childFinished_[i] || !child.isFinished()) continue;
        childFinished_[i] = true;
        // setCompletedUnitCount already tells our parent, hence the return. For example, with
        // total 10, completed 2 and a child of 4 pending units finishing, completed becomes 6.
        setCompletedUnitCount(completed_ + children_[i].pendingUnitCount);
        return;
    }
    // A change that finishes no child still moves the fractions above.
    if (parent_) parent_->childChanged(*this);
}

double Progress::fractionCompleted() const {
    if (total_ <= 0) return 0.0;
    // Finished children are left out because their units are already in completed_. For example,
    // total 10, completed 2 and an unfinished child of 4 units at 0.5 give (2 + 2) / 10 = 0.4.
    double units = static_cast<double>(std::max<std::int64_t>(completed_, 0));
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!childFinished_[i])
            units += children_[i].progress->fractionCompleted() * static_cast<double>(children_[i].pendingUnitCount);
    return std::clamp(units / static_cast<double>(total_), 0.0, 1.0);
}

void Progress::becomeCurrent(std::int64_t pendingUnitCount) {
    // Being current twice would make previousCurrent_ point at itself.
    if (currentProgress == this) throw std::logic_error("the progress is already current");
    previousCurrent_ = currentProgress;
    currentProgress = this;
    lent_ = std::max<std::int64_t>(pendingUnitCount, 0);
    lentTaken_ = false;
}

void Progress::resignCurrent() {
    if (currentProgress != this) throw std::logic_error("the progress is not current");
    currentProgress = previousCurrent_;
    previousCurrent_ = nullptr;
    const std::int64_t lent = lent_;
    lent_ = 0;
    // Lent units that no child took count as done here.
    if (!lentTaken_) setCompletedUnitCount(completed_ + lent);
    lentTaken_ = false;
}

Progress* Progress::current() { return currentProgress; }

} // namespace objectstore
