#include "objectstore/managed_object_context.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/persistent_store_coordinator.hpp"

#include <algorithm>
#include <limits>

namespace objectstore {
namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

} // namespace

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)), byEntity_(model_->entities().size()) {}

ManagedObjectContext::~ManagedObjectContext() {
    for (auto& object : owned_)
        if (object->context_ == this) object->willTurnIntoFault();
}

ManagedObject& ManagedObjectContext::registerNew(const EntityDescription& entity) {
    auto object = makeManagedObject(entity.managedObjectClassName());
    object->entity_ = &entity;
    object->context_ = this;
    object->serial_ = nextSerial_++;
    object->toOne_.assign(entity.toOneCount(), nullptr);
    object->toMany_.resize(entity.toManyCount());
    ManagedObject& ref = *object;
    owned_.push_back(std::move(object));
    byEntity_[entity.index()].push_back(&ref);
    return ref;
}

ManagedObject& ManagedObjectContext::insertNewObject(std::string_view entityName) {
    const EntityDescription& entity = model_->entityNamed(entityName);
    ManagedObject& object = registerNew(entity);
    object.values_.reserve(entity.attributes().size());
    for (const auto& a : entity.attributes()) object.values_.push_back(a.defaultValue);
    object.inserted_ = true;
    inserted_.push_back(&object);
    object.awakeFromInsert();
    return object;
}

void ManagedObjectContext::deleteObject(ManagedObject& object) {
    if (object.context_ != this) throw ObjectStoreError::invalidOperation("deleting an object of another context");
    if (object.deleted_) return;
    object.deleted_ = true;
    deleted_.push_back(&object);
    pendingDeletes_.push_back(&object);
}

void ManagedObjectContext::noteChanged(ManagedObject& object) {
    if (!trackingChanges_ || object.inserted_ || object.deleted_ || object.updated_) return;
    object.updated_ = true;
    updated_.push_back(&object);
}

std::vector<ManagedObject*> ManagedObjectContext::fetch(const FetchRequest& request) const {
    const EntityDescription& entity = model_->entityNamed(request.entityName);
    std::vector<std::size_t> sortIndices;
    for (const auto& d : request.sortDescriptors) {
        const auto* a = entity.attribute(d.key);
        if (!a) throw ObjectStoreError::unknownProperty(entity.name(), d.key);
        sortIndices.push_back(a->index);
    }
    std::vector<ManagedObject*> result;
    for (ManagedObject* o : byEntity_[entity.index()]) {
        if (o->deleted_ || (request.predicate && !request.predicate(*o))) continue;
        result.push_back(o);
        if (sortIndices.empty() && request.fetchLimit != 0 && result.size() == request.fetchLimit) return result;
    }
    if (!sortIndices.empty()) {
        std::stable_sort(result.begin(), result.end(), [&](const ManagedObject* a, const ManagedObject* b) {
            for (std::size_t i = 0; i < sortIndices.size(); ++i) {
                const int c = compareValues(a->values_[sortIndices[i]], b->values_[sortIndices[i]]);
                if (c != 0) return request.sortDescriptors[i].ascending ? c < 0 : c > 0;
            }
            return false;
        });
        if (request.fetchLimit != 0 && result.size() > request.fetchLimit) result.resize(request.fetchLimit);
    }
    return result;
}

std::size_t ManagedObjectContext::count(const FetchRequest& request) const { return fetch(request).size(); }

std::vector<ManagedObject*> ManagedObjectContext::registeredObjects() const {
    std::vector<ManagedObject*> all;
    for (const auto& list : byEntity_) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return all;
}

std::vector<ManagedObject*> ManagedObjectContext::insertedObjects() const {
    std::vector<ManagedObject*> out;
    for (ManagedObject* o : inserted_)
        if (!o->deleted_) out.push_back(o);
    return out;
}

std::vector<ManagedObject*> ManagedObjectContext::updatedObjects() const {
    std::vector<ManagedObject*> out;
    for (ManagedObject* o : updated_)
        if (!o->deleted_) out.push_back(o);
    std::sort(out.begin(), out.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return out;
}

std::vector<ManagedObject*> ManagedObjectContext::deletedObjects() const {
    std::vector<ManagedObject*> out = deleted_;
    std::sort(out.begin(), out.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return out;
}

void ManagedObjectContext::processPendingChanges() {
    if (pendingDeletes_.empty()) return;
    std::vector<ManagedObject*> work = std::move(pendingDeletes_);
    pendingDeletes_.clear();

    // Cascades first, so that every object deleted in this round is known below.
    for (std::size_t i = 0; i < work.size(); ++i) {
        ManagedObject* d = work[i];
        for (const auto& rel : d->entity_->relationships()) {
            if (rel.deleteRule != DeleteRule::cascadeDeleteRule) continue;
            std::vector<ManagedObject*> targets;
            if (rel.isToMany())
                targets = d->toManySlot(rel).objects();
            else if (ManagedObject* t = d->toOneSlot(rel))
                targets.push_back(t);
            for (ManagedObject* t : targets) {
                if (t->deleted_ || t->context_ != this) continue;
                t->deleted_ = true;
                deleted_.push_back(t);
                work.push_back(t);
            }
        }
    }
    for (ManagedObject* d : work) d->scratch_ = 1;

    // Remove the deleted objects from the other side of their relationships. Sets are purged in
    // one pass each afterwards: deleting every node of a document touches one large set once.
    std::vector<std::pair<ManagedObject*, std::size_t>> purge;
    std::vector<bool> entityHasDeletions(model_->entities().size(), false);
    for (ManagedObject* d : work) {
        entityHasDeletions[d->entity_->index()] = true;
        for (const auto& rel : d->entity_->relationships()) {
            const RelationshipDescription* inverse = rel.inverseRelationship;
            if (!inverse || rel.deleteRule == DeleteRule::noActionDeleteRule) continue;
            auto visit = [&](ManagedObject* t) {
                if (inverse->isToMany()) {
                    purge.emplace_back(t, inverse->slot);
                } else if (t->toOneSlot(*inverse) == d) {
                    t->toOneSlot(*inverse) = nullptr;
                    t->didChange();
                }
            };
            if (rel.isToMany()) {
                for (ManagedObject* t : d->toManySlot(rel)) visit(t);
            } else if (ManagedObject* t = d->toOneSlot(rel)) {
                visit(t);
            }
        }
    }
    std::sort(purge.begin(), purge.end());
    purge.erase(std::unique(purge.begin(), purge.end()), purge.end());
    for (auto [t, slot] : purge) {
        auto& items = t->toMany_[slot].items_;
        const auto before = items.size();
        std::erase_if(items, [](const ManagedObject* o) { return o->deleted_ && o->scratch_ == 1; });
        if (items.size() != before) t->didChange();
    }
    // Relationships without inverse that lead to a deleted object lose it as well.
    for (const auto& entity : model_->entities()) {
        for (const auto& rel : entity.relationships()) {
            if (rel.inverseRelationship || !entityHasDeletions[rel.destinationEntity->index()]) continue;
            for (ManagedObject* o : byEntity_[entity.index()]) {
                if (rel.isToMany()) {
                    const auto before = o->toManySlot(rel).items_.size();
                    std::erase_if(o->toManySlot(rel).items_,
                                  [](const ManagedObject* t) { return t->deleted_ && t->scratch_ == 1; });
                    if (o->toManySlot(rel).items_.size() != before) o->didChange();
                } else if (ManagedObject* t = o->toOneSlot(rel); t && t->deleted_ && t->scratch_ == 1) {
                    o->toOneSlot(rel) = nullptr;
                    o->didChange();
                }
            }
        }
    }
    for (ManagedObject* d : work) d->scratch_ = 0;
}

StoreContents ManagedObjectContext::contentsForSaving(PersistentStore& store, bool isFirstStore,
                                                      std::vector<ManagedObject*>& saved,
                                                      std::vector<std::int64_t>& maxima) const {
    StoreContents contents;
    maxima = store.primaryKeyMaxima();
    maxima.resize(model_->entities().size(), 0);
    for (const auto& list : byEntity_)
        for (ManagedObject* o : list) o->scratch_ = none;
    for (const auto& list : byEntity_)
        for (ManagedObject* o : list)
            if (!o->deleted_ && (o->store_ == &store || (!o->store_ && isFirstStore))) {
                o->scratch_ = saved.size();
                saved.push_back(o);
            }

    contents.objects.reserve(saved.size());
    for (ManagedObject* o : saved) {
        ObjectRecord r;
        r.entity = o->entity_;
        r.primaryKey = o->primaryKey_;
        if (r.primaryKey == 0) {
            std::int64_t& max = maxima[o->entity_->index()];
            if (max == std::numeric_limits<std::int64_t>::max())
                throw ObjectStoreError::storeWriteFailed(store.url(), "no primary key left for " + o->entity_->name());
            r.primaryKey = ++max;
        }
        r.version = o->inserted_ ? 1
                    : o->updated_ ? (o->version_ == std::numeric_limits<std::int64_t>::max() ? 1 : o->version_ + 1)
                                  : o->version_;
        r.attributeValues = o->values_;
        r.relationshipValues.resize(o->entity_->relationships().size());
        for (const auto& rel : o->entity_->relationships()) {
            auto& targets = r.relationshipValues[rel.index];
            auto add = [&](ManagedObject* t) {
                if (t->deleted_) return; // a relationship without inverse (or without delete rule) may still name it
                if (t->scratch_ == none)
                    throw ObjectStoreError::invalidOperation("a relationship between objects of different stores");
                targets.push_back(t->scratch_);
            };
            if (rel.isToMany()) {
                for (ManagedObject* t : o->toManySlot(rel)) add(t);
            } else if (ManagedObject* t = o->toOneSlot(rel)) {
                add(t);
            }
        }
        contents.objects.push_back(std::move(r));
    }
    contents.primaryKeyMaxima = maxima;
    contents.metadata = store.metadataForWriting(*model_);
    return contents;
}

void ManagedObjectContext::save() {
    processPendingChanges();
    if (!hasChanges()) return;
    if (!coordinator_ || coordinator_->persistentStores().empty()) throw ObjectStoreError::noPersistentStore();
    for (ManagedObject* d : deleted_) {
        for (const auto& rel : d->entity_->relationships()) {
            if (rel.deleteRule != DeleteRule::denyDeleteRule) continue;
            const bool related = rel.isToMany() ? std::any_of(d->toManySlot(rel).begin(), d->toManySlot(rel).end(),
                                                              [](const ManagedObject* t) { return !t->deleted_; })
                                                : d->toOneSlot(rel) && !d->toOneSlot(rel)->deleted_;
            if (related) throw ObjectStoreError::deleteDenied(d->entity_->name(), rel.name);
        }
    }

    const auto stores = coordinator_->persistentStores();
    for (std::size_t s = 0; s < stores.size(); ++s) {
        PersistentStore& store = *stores[s];
        std::vector<ManagedObject*> saved;
        std::vector<std::int64_t> maxima;
        StoreContents contents = contentsForSaving(store, s == 0, saved, maxima);
        store.writeAll(*model_, contents);
        for (std::size_t i = 0; i < saved.size(); ++i) {
            saved[i]->store_ = &store;
            saved[i]->primaryKey_ = contents.objects[i].primaryKey;
            saved[i]->version_ = contents.objects[i].version;
        }
        store.primaryKeyMaxima() = std::move(maxima);
        store.setMetadata(std::move(contents.metadata));
    }

    for (ManagedObject* o : inserted_) o->inserted_ = false;
    for (ManagedObject* o : updated_) o->updated_ = false;
    for (ManagedObject* o : deleted_) {
        o->inserted_ = o->updated_ = false;
        o->context_ = nullptr;
    }
    if (!deleted_.empty())
        for (auto& list : byEntity_) std::erase_if(list, [](const ManagedObject* o) { return o->deleted_; });
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

void ManagedObjectContext::loadObjects(PersistentStore& store, StoreContents contents) {
    validateStoreContents(*model_, contents, store.url());

    std::vector<ManagedObject*> objects;
    objects.reserve(contents.objects.size());
    for (ObjectRecord& r : contents.objects) {
        ManagedObject& o = registerNew(*r.entity);
        o.store_ = &store;
        o.primaryKey_ = r.primaryKey;
        o.version_ = r.version;
        o.values_ = std::move(r.attributeValues);
        objects.push_back(&o);
    }
    // Linking in registration order builds every set in order: a persisted to-many list is
    // sorted by validation, and a derived side receives its objects in ascending position.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ManagedObject* o = objects[i];
        for (const auto& rel : o->entity_->relationships()) {
            if (!rel.isPersisted) continue;
            const RelationshipDescription* inverse = rel.inverseRelationship;
            for (std::size_t t : contents.objects[i].relationshipValues[rel.index]) {
                ManagedObject* target = objects[t];
                if (rel.isToMany())
                    o->toManySlot(rel).items_.push_back(target);
                else
                    o->toOneSlot(rel) = target;
                if (!inverse) continue;
                if (inverse->isToMany())
                    target->toManySlot(*inverse).items_.push_back(o);
                else
                    target->toOneSlot(*inverse) = o;
            }
        }
    }
    store.setMetadata(std::move(contents.metadata));
    store.primaryKeyMaxima() = std::move(contents.primaryKeyMaxima);

    struct Untracked {
        bool& tracking;
        explicit Untracked(bool& t) : tracking(t) { tracking = false; }
        ~Untracked() { tracking = true; }
    } untracked(trackingChanges_);
    for (ManagedObject* o : objects) o->awakeFromFetch();
}

} // namespace objectstore
