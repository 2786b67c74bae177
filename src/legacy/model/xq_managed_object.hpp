#pragma once
// XQManagedObject: the base class of the legacy entity classes. It adds what every legacy entity
// needs for editing (deleting itself, undo grouping on the context's undo manager, telling a
// deleted object from a live one) and the typed reads and writes through which the entity classes
// offer their stored properties.
//
// Absent stored values read as the framework's scalars do: integers and numbers 0, flags false.
// Colours and fonts are stored archived; data that does not decode reads as no colour or font, as
// the platform's secure unarchiving transformer answers nil for it.
#include "legacy/model/fatal_error.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/predicate.hpp"

#include <spdlog/logger.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ZembrelDataModel {

/// The object as the entity class T; fatal "Wrong object type: not <entity>" when it is of another
/// class (a model bound to the wrong classes). Null stays null.
template <class T> T* entityCast(objectstore::ManagedObject* object) {
    if (!object) return nullptr;
    // Most objects are of exactly the class asked for: one comparison instead of a search of the
    // class hierarchy.
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
    if (auto* typed = dynamic_cast<T*>(object)) return typed;
    fatalError("Wrong object type: not " + std::string(T::entityName));
}

/// Objects of one entity class in the order they joined their context: either a view of a stored
/// to-many relationship (no copy; it lives as long as its object) or the members of a computed
/// answer, which it owns. Both find a member by binary search.
template <class T> class EntitySet {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        explicit iterator(objectstore::ObjectSet::const_iterator it) : it_(it) {}
        T* operator*() const { return entityCast<T>(*it_); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++it_;
            return before;
        }
        friend bool operator==(const iterator&, const iterator&) = default;

    private:
        objectstore::ObjectSet::const_iterator it_{};
    };

    /// A view of a stored relationship.
    explicit EntitySet(const objectstore::ObjectSet& set) : set_(&set) {}
    /// A view of the owner's stored to-many relationship `key`. Where its inverse is to-one, a
    /// live member is recognised by that inverse naming the owner, which reads the object instead
    /// of searching a large set.
    EntitySet(const objectstore::ManagedObject& owner, std::string_view key)
        : set_(&owner.toMany(key)), owner_(&owner), inverse_(toOneInverse(owner, key)) {}
    /// The empty set.
    EntitySet() : EntitySet(std::vector<T*>()) {}
    /// Owns the members, put into join order, each once.
    explicit EntitySet(const std::vector<T*>& members)
        : owned_(std::make_shared<const objectstore::ObjectSet>(
              objectstore::ObjectSet::inJoinOrder(std::vector<objectstore::ManagedObject*>(members.begin(), members.end())))),
          set_(owned_.get()) {}

    iterator begin() const { return iterator(set_->begin()); }
    iterator end() const { return iterator(set_->end()); }
    std::size_t size() const { return set_->size(); }
    bool empty() const { return set_->empty(); }
    bool contains(const T* object) const {
        if (inverse_ && object && bothLive(*object)) return object->toOne(*inverse_) == owner_;
        return set_->contains(object);
    }
    /// The first member in the set's order; none for an empty set.
    T* first() const { return empty() ? nullptr : entityCast<T>((*set_)[0]); }
    std::vector<T*> asArray() const { return std::vector<T*>(begin(), end()); }

private:
    static const objectstore::RelationshipDescription* toOneInverse(const objectstore::ManagedObject& owner,
                                                                    std::string_view key) {
        const objectstore::RelationshipDescription* inverse = owner.entity().relationship(key)->inverseRelationship;
        return inverse && !inverse->isToMany() ? inverse : nullptr;
    }
    /// Both sides of a link change together while both are live; a deleted object leaves its own
    /// side as it was, and an object of a sub-entity keeps its links elsewhere, so those are
    /// searched for.
    bool bothLive(const objectstore::ManagedObject& object) const {
        const objectstore::ManagedObjectContext* context = owner_->managedObjectContext();
        return context && object.managedObjectContext() == context && !object.isDeleted() && !owner_->isDeleted() &&
               &object.entity() == inverse_->entity;
    }

    /// The members of a computed answer; shared by copies, never changed.
    std::shared_ptr<const objectstore::ObjectSet> owned_;
    const objectstore::ObjectSet* set_;
    /// For a view of a relationship with a to-one inverse: its owner and that inverse.
    const objectstore::ManagedObject* owner_ = nullptr;
    const objectstore::RelationshipDescription* inverse_ = nullptr;
};

class XQManagedObject : public objectstore::ManagedObject {
public:
    /// Deletes the object from its context; without a context nothing happens.
    void deleteYourself();
    /// Opens an undo group on the context's undo manager; logs "no managedObjectContext" or
    /// "no undoMgr" at error level when there is none.
    void beginUndoGrouping();
    /// Closes an undo group and, once the undo manager's level is 1 or less, processes the
    /// context's pending changes; logs "no undoMgr" without context or undo manager.
    void endUndoGrouping();
    /// None without context or undo manager; otherwise whether an undo group is open.
    std::optional<bool> withinUndoGroup() const;
    /// The undo manager's grouping level; 0 without context or undo manager.
    int undoGroupLevel() const;
    /// Deleted, or in no context any more.
    bool isReallyDeleted() const;
    /// Asks the context to process its pending changes; without a context nothing happens.
    void processPendingChanges();

    /// The entity's name.
    virtual std::string debugDescription() const;

    // How entity classes are fetched by default (see managed.hpp); a class may declare its own.
    static std::vector<objectstore::SortDescriptor> defaultSortDescriptors() { return {}; }
    /// Always true.
    static objectstore::Predicate defaultPredicate() { return objectstore::Predicate(); }

    /// "com.zembrel.model.xqmanagedobject", shared by all instances.
    static spdlog::logger& logger();

protected:
    std::optional<std::string> optionalText(std::string_view key) const { return stringValue(key); }
    /// The stored text, or the empty text when none is stored.
    std::string text(std::string_view key) const { return stringValue(key).value_or(std::string()); }
    void setText(std::string_view key, std::optional<std::string> text);
    std::int64_t integer(std::string_view key) const { return int64Value(key).value_or(0); }
    void setInteger(std::string_view key, std::int64_t value) { setValue(key, value); }
    double number(std::string_view key) const { return doubleValue(key).value_or(0.0); }
    void setNumber(std::string_view key, double value) { setValue(key, value); }
    bool flag(std::string_view key) const { return boolValue(key).value_or(false); }
    void setFlag(std::string_view key, bool value) { setValue(key, value); }
    std::optional<objectstore::Date> date(std::string_view key) const { return dateValue(key); }
    void setDate(std::string_view key, std::optional<objectstore::Date> date);
    std::optional<objectstore::ArchivedColor> archivedColor(std::string_view key) const;
    /// Throws objectstore::ArchiveError for a colour without archived form.
    void setArchivedColor(std::string_view key, const std::optional<objectstore::ArchivedColor>& color);
    std::optional<objectstore::ArchivedFont> archivedFont(std::string_view key) const;
    /// Throws objectstore::ArchiveError for a font without archived form.
    void setArchivedFont(std::string_view key, const std::optional<objectstore::ArchivedFont>& font);

    /// Lifts a uid or counter of a document written before the uid ranges into its range: a value
    /// below `base` gets `base` added. Run from awakeFromFetch, so it is no change of the context.
    void liftIntoRange(std::string_view key, std::int64_t base);
};

} // namespace ZembrelDataModel
