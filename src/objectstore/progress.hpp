#pragma once
// Progress: a count of completed units out of a total, composed into a tree. A child progress
// stands for a number of its parent's units (its pending count); as the child completes, so do
// those units in the parent's fraction, and when it finishes they count as completed there.
//
// A progress made current on a thread (becomeCurrent) hands the pending units it was given to
// the next progress made on that thread without an explicit parent; resignCurrent completes them
// when no such child took them, so work that reports nothing still moves its parent on.
// Progress objects are shared (a parent keeps its children) and are used on one thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace objectstore {

class Progress : public std::enable_shared_from_this<Progress> {
public:
    struct Child {
        std::shared_ptr<const Progress> progress;
        std::int64_t pendingUnitCount = 0;
    };

    /// A progress of the total; attached to the thread's current progress, if there is one that
    /// still holds pending units.
    [[nodiscard]] static std::shared_ptr<Progress> make(std::int64_t totalUnitCount);
    /// A progress of the total standing for `pendingUnitCount` units of `parent`.
    [[nodiscard]] static std::shared_ptr<Progress> make(std::int64_t totalUnitCount, Progress& parent,
                                                        std::int64_t pendingUnitCount);

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress();

    [[nodiscard]] std::int64_t totalUnitCount() const { return total_; }
    void setTotalUnitCount(std::int64_t total);
    [[nodiscard]] std::int64_t completedUnitCount() const { return completed_; }
    void setCompletedUnitCount(std::int64_t completed);
    /// Completed units plus the completed share of unfinished children, over the total; 0 for a
    /// total of 0 or less, never above 1.
    [[nodiscard]] double fractionCompleted() const;
    [[nodiscard]] bool isFinished() const { return total_ > 0 && completed_ >= total_; }
    /// Every child attached so far, finished ones included, in the order they were attached.
    [[nodiscard]] const std::vector<Child>& children() const { return children_; }

    /// Makes this the thread's current progress, lending `pendingUnitCount` units to the next
    /// progress made without a parent.
    void becomeCurrent(std::int64_t pendingUnitCount);
    /// Ends becomeCurrent: the lent units count as completed when no child took them.
    void resignCurrent();
    /// The thread's current progress; nullptr when there is none.
    [[nodiscard]] static Progress* current();

private:
    explicit Progress(std::int64_t total) : total_(total) {}
    void attach(const std::shared_ptr<Progress>& child, std::int64_t pendingUnitCount);
    void childChanged(const Progress& child);

    std::int64_t total_ = 0;
    std::int64_t completed_ = 0;
    Progress* parent_ = nullptr;
    std::vector<Child> children_;
    std::vector<bool> childFinished_;
    // While current: the units lent to the next child, and whether one took them.
    std::int64_t lent_ = 0;
    bool lentTaken_ = false;
    Progress* previousCurrent_ = nullptr;
};

} // namespace objectstore
