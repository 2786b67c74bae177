#include "objectstore/undo_manager.hpp"

#include "objectstore/managed_object_context.hpp"

#include <algorithm>

namespace objectstore {

void UndoManager::beginStepIfNeeded() {
    if (stepOpen_) return;
    stepStarts_.push_back(changes_.size());
    stepOpen_ = true;
    ++stepNumber_;
}

void UndoManager::record(const Change& change) {
    beginStepIfNeeded();
    using Kind = Change::Kind;
    if (change.kind == Kind::deletion || change.kind == Kind::setRemoval) {
        const bool deletion = change.kind == Kind::deletion;
        ManagedObject* member = deletion ? change.object : change.other;
        if (changes_.size() > stepStarts_.back()) {
            const Entry& last = changes_.back().entry;
            if (last.isRun && last.kind == change.kind &&
                (deletion || (last.object == change.object && last.slot == change.slot)))
                return extendRun(member);
        }
        Record objects{};
        objects.runObjects[0] = member;
        changes_.push_back(objects);
        Record end{.entry = {deletion ? nullptr : change.object, {}, change.slot, change.kind, true}};
        end.entry.runLength = 1;
        changes_.push_back(end);
        return;
    }
    Record entry{.entry = {change.object, {}, change.slot, change.kind, false}};
    entry.entry.other = change.other;
    changes_.push_back(entry);
}

void UndoManager::extendRun(ManagedObject* object) {
    const std::size_t index = changes_.back().entry.runLength++;
    if (index % runObjectsPerRecord != 0) {
        changes_[changes_.size() - 2].runObjects[index % runObjectsPerRecord] = object;
        return;
    }
    // The run's last record is full: the end moves up behind a new one.
    const Record end = changes_.back();
    changes_.back().runObjects[0] = object;
    changes_.push_back(end);
}

ManagedObject* UndoManager::shortenRun() {
    const std::size_t index = --changes_.back().entry.runLength;
    ManagedObject* object = changes_[changes_.size() - 2].runObjects[index % runObjectsPerRecord];
    if (index % runObjectsPerRecord == 0) {
        // That record is empty now: the end moves down into it, or goes with the run's last object.
        const Record end = changes_.back();
        changes_.pop_back();
        if (index == 0)
            changes_.pop_back();
        else
            changes_.back() = end;
    }
    return object;
}

void UndoManager::recordValue(const Change& change, AttributeValue old) {
    record(change);
    oldValues_.push_back(std::move(old));
}

void UndoManager::undo() {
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
    using Kind = Change::Kind;
    // How many changes ahead the objects, and half as many ahead their links, are fetched.
    constexpr std::size_t ahead = 16;
    // The records from `singlesFrom` to the newest are single changes; the end of a run below them
    // stops the look ahead (what lies before it are the run's objects).
    std::size_t singlesFrom = changes_.size();
    bool runBelow = false;
    while (changes_.size() > start) {
        const Entry entry = changes_.back().entry;
        if (entry.isRun) {
            // The objects of a run come back newest first; the set, if any, is the same throughout.
            if (entry.runLength > ahead) {
                const std::size_t newest = entry.runLength - 1;
                const std::size_t index = newest - ahead;
                const std::size_t recordsBack = newest / runObjectsPerRecord - index / runObjectsPerRecord;
                __builtin_prefetch(
                    changes_[changes_.size() - 2 - recordsBack].runObjects[index % runObjectsPerRecord]);
            }
            ManagedObject* object = shortenRun();
            context_->revert(entry.kind == Kind::deletion ? Change{object, nullptr, 0, Kind::deletion}
                                                          : Change{entry.object, object, entry.slot, entry.kind},
                             {});
            singlesFrom = changes_.size();
            runBelow = false;
            continue;
        }
        const std::size_t newest = changes_.size() - 1;
        singlesFrom = std::min(singlesFrom, newest);
        const std::size_t farthest = newest - std::min(ahead, newest - start);
        while (!runBelow && singlesFrom > farthest) {
            if (changes_[singlesFrom - 1].entry.isRun)
                runBelow = true;
            else
                --singlesFrom;
        }
        auto single = [&](std::size_t back) -> const Entry* {
            return newest - start >= back && newest - back >= singlesFrom ? &changes_[newest - back].entry : nullptr;
        };
        if (const Entry* e = single(ahead))
            ManagedObjectContext::prefetchObjectOf({e->object, e->other, e->slot, e->kind});
        if (const Entry* e = single(ahead / 2))
            ManagedObjectContext::prefetchLinksOf({e->object, e->other, e->slot, e->kind});
        changes_.pop_back();
        const Change change{entry.object, entry.other, entry.slot, entry.kind};
        if (change.kind == Kind::value) {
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
