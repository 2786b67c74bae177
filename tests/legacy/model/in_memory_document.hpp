#pragma once
// A legacy document held in memory for the entity tests: a context on the document model with an
// in-memory store and an undo manager, and the document's Database inserted into it.
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/persistent_store_coordinator.hpp"
#include "objectstore/undo_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zgtest {

class InMemoryDocument {
public:
    InMemoryDocument() {
        context_.setPersistentStoreCoordinator(&coordinator_);
        coordinator_.addPersistentStore(
            objectstore::makePersistentStore({.type = std::string(objectstore::InMemoryStoreType)}));
        context_.setUndoManager(std::make_unique<objectstore::UndoManager>());
        database_ = &ZembrelDataModel::insertObject<ZembrelDataModel::Database>(context_);
    }

    objectstore::ManagedObjectContext& context() { return context_; }
    ZembrelDataModel::Database& database() { return *database_; }

    /// A notation of the document, identified as "com.zembrel.domains." + its lower-cased label.
    ZembrelDataModel::Domain& domain(const std::string& label) {
        auto& domain = ZembrelDataModel::Domain::insertIntoContext(context_, *database_);
        domain.setLabel(label);
        domain.setId(ZembrelDataModel::notationID(label));
        return domain;
    }

private:
    objectstore::PersistentStoreCoordinator coordinator_{ZembrelDataModel::ZPersistentContainer::managedObjectModel()};
    objectstore::ManagedObjectContext context_{ZembrelDataModel::ZPersistentContainer::managedObjectModel()};
    ZembrelDataModel::Database* database_ = nullptr;
};

/// A document with one notation and one node type, in which nodes are made through the document and
/// edges directly (also where the document would refuse them). It has no canvas until one is asked
/// for.
class Drawing : public InMemoryDocument {
public:
    Drawing() : type_(domain("Test").createNewNodeType()) {}
    ZembrelDataModel::Node& node() { return database().createNewNode(type_); }
    ZembrelDataModel::Edge& edge(ZembrelDataModel::Node& from, ZembrelDataModel::Node& to) {
        auto& edge = ZembrelDataModel::insertObject<ZembrelDataModel::Edge>(context());
        edge.setDatabase(&database());
        edge.setNodeFrom(&from);
        edge.setNodeTo(&to);
        return edge;
    }
    ZembrelDataModel::Canvas& canvas(ZembrelDataModel::GraphType type) {
        ZembrelDataModel::Canvas* canvas = database().theCanvas();
        canvas->setGraphType(type);
        return *canvas;
    }
    ZembrelDataModel::NodeType& type() { return type_; }

private:
    ZembrelDataModel::NodeType& type_;
};

/// Expects the action to throw the storage error of that case.
inline void expectError(ZembrelDataModel::CoreDataStorageError::Case expected, const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const ZembrelDataModel::CoreDataStorageError& error) {
        EXPECT_EQ(error.case_(), expected) << error.what();
    }
}

} // namespace zgtest
