#pragma once
// One undo group on a graph or an entity (anything that opens and closes groups), closed however
// the edit ends, errors included.
namespace ZembrelDataModel {

template <class Owner> class UndoGroup {
public:
    explicit UndoGroup(Owner& owner) : owner_(owner) { owner_.beginUndoGrouping(); }
    ~UndoGroup() { owner_.endUndoGrouping(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    Owner& owner_;
};

} // namespace ZembrelDataModel
