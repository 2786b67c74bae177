#pragma once
// DocumentWriter: writes documents of the legacy document model from a few lines of code, through
// the object store alone (any container whose model has the document's entities). It numbers
// objects the way the legacy application does (uids from the document's counters, drawing order
// = uid, identifiers from the notation's name), and writes it as a new store file of either kind,
// SQLite (the default) or binary:
//
//     zgtest::DocumentWriter doc(std::make_unique<objectstore::PersistentContainer>("doc", model));
//     auto& ibis = doc.domain("IBIS");
//     auto& question = doc.nodeType(ibis, "Question");
//     auto& why = doc.node(question, "Why?");
//     doc.edge(why, doc.node(question, "How?"));
//     doc.write(dir / "plan.zembrel"); // or doc.write(url, objectstore::BinaryStoreType)
//
// Any property can be set on the returned objects before writing (setValue, setToOne...).
// LegacyDocumentWriter (legacy_document_writer.hpp) is the same over the legacy model's container.
#include "objectstore/managed_object.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/persistent_store.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zgtest {

class DocumentWriter {
public:
    /// A document root with its canvas (edge style 4) and the counters at their bases, in the
    /// container's context.
    explicit DocumentWriter(std::unique_ptr<objectstore::PersistentContainer> container);

    objectstore::ManagedObjectContext& context() { return container_->viewContext(); }
    objectstore::ManagedObject& database() { return *database_; }
    objectstore::ManagedObject& canvas() { return *canvas_; }

    /// A notation with the identifier "com.zembrel.domains." + its lower-cased label.
    objectstore::ManagedObject& domain(const std::string& label);
    /// A node type of the notation, identified by the notation's identifier + "." + its label.
    objectstore::ManagedObject& nodeType(objectstore::ManagedObject& domain, const std::string& label);
    objectstore::ManagedObject& node(objectstore::ManagedObject& nodeType, const std::string& label,
                                     objectstore::ManagedObject* cluster = nullptr);
    objectstore::ManagedObject& edge(objectstore::ManagedObject& from, objectstore::ManagedObject& to,
                                     const std::string& label = {});
    objectstore::ManagedObject& cluster(const std::string& label, objectstore::ManagedObject* parent = nullptr);
    /// An attribute row of a node, edge, node type or the document root.
    objectstore::ManagedObject& attribute(objectstore::ManagedObject& owner, const std::string& name,
                                          const std::string& type, const std::string& value);

    /// Writes the document as a new store of the given kind (SQLiteStoreType or BinaryStoreType;
    /// the file must not exist). Throws on failure. Call once.
    void write(const std::filesystem::path& url, std::string_view storeType = objectstore::SQLiteStoreType);

private:
    std::int64_t next(const char* counter);
    objectstore::ManagedObject& insert(const char* entity);

    std::unique_ptr<objectstore::PersistentContainer> container_;
    objectstore::ManagedObject* database_ = nullptr;
    objectstore::ManagedObject* canvas_ = nullptr;
};

/// Adds a new store file of the given kind (SQLiteStoreType or BinaryStoreType; the file must not
/// exist) to the container, so that the next save of its view context writes it. Throws on failure.
void addNewStore(objectstore::PersistentContainer& container, const std::filesystem::path& url,
                 std::string_view storeType);

} // namespace zgtest
