#pragma once
// Helpers of the store tests: the legacy document model and a writer of its documents, both through
// the object store alone; a small legacy document, loading a store into a fresh container, running
// SQL on a file.
#include "document_writer/document_writer.hpp"
#include "objectstore/bundle.hpp"
#include "objectstore/model_file.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/sqlite_database.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace objectstore::fixtures {

/// The legacy document model, from the bundle beside the test program, without the legacy entity
/// classes.
inline const std::shared_ptr<const ManagedObjectModel>& documentModel() {
    static const std::shared_ptr<const ManagedObjectModel> model = [] {
        const auto bundle = Bundle::open(executableDirectory() / "ZembrelDataModel_ZembrelDataModel.bundle");
        if (!bundle) throw std::runtime_error("no document model bundle beside the test program");
        const auto momd = bundle->url("Document", "momd");
        if (!momd) throw std::runtime_error("no Document.momd in the document model bundle");
        return loadManagedObjectModel(*momd);
    }();
    return model;
}

/// A writer of legacy documents through the object store.
struct DocumentWriter : zgtest::DocumentWriter {
    DocumentWriter() : zgtest::DocumentWriter(std::make_unique<PersistentContainer>("DocumentWriter", documentModel())) {}
};

// A small legacy document: a notation with two node types (one suggesting the other and itself), three nodes
// in nested clusters, two edges, attribute rows.
inline void writeSmallDocument(const std::filesystem::path& url, std::string_view storeType = SQLiteStoreType) {
    DocumentWriter doc;
    doc.database().setValue("docName", std::string("Plan"));
    auto& ibis = doc.domain("IBIS");
    auto& question = doc.nodeType(ibis, "Question");
    auto& idea = doc.nodeType(ibis, "Idea");
    question.addToMany("suggestedOutgoing", idea);
    idea.addToMany("suggestedOutgoing", idea);
    auto& outer = doc.cluster("Outer");
    auto& inner = doc.cluster("Inner", &outer);
    auto& why = doc.node(question, "Why?", &inner);
    auto& how = doc.node(idea, "How?", &outer);
    auto& what = doc.node(idea, "What?");
    what.setValue("completeness", 1.0);
    what.setValue("created", Date{700000000.25});
    doc.edge(why, how, "answers");
    doc.edge(how, what).setValue("probability", 0.5);
    doc.attribute(why, "node.delayed", "bool", "true");
    doc.attribute(question, "image.content", "string", "abc");
    doc.write(url, storeType);
}

/// A store loaded into a fresh container (a store file that does not exist yet loads empty).
struct Loaded {
    std::unique_ptr<PersistentContainer> container;
    std::optional<ObjectStoreError> error;

    ManagedObjectContext& context() { return container->viewContext(); }
    std::vector<ManagedObject*> all(const std::string& entity) { return context().fetch({.entityName = entity}); }
};

inline Loaded load(const std::filesystem::path& url, std::shared_ptr<const ManagedObjectModel> model,
                   std::string type = std::string(SQLiteStoreType), bool readOnly = false) {
    Loaded loaded{std::make_unique<PersistentContainer>("test", std::move(model)), std::nullopt};
    loaded.container->setPersistentStoreDescriptions({{.url = url, .type = std::move(type), .isReadOnly = readOnly}});
    int calls = 0;
    loaded.container->loadPersistentStores([&](const PersistentStoreDescription&, const ObjectStoreError* error) {
        ++calls;
        if (error) loaded.error = *error;
    });
    if (calls != 1) throw std::logic_error("the load handler ran " + std::to_string(calls) + " times");
    return loaded;
}

/// Runs SQL on a database file (made if missing); the connection is closed afterwards, which
/// folds a WAL into the file.
inline void sql(const std::filesystem::path& url, const std::string& statements) {
    sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.execute(statements);
}

/// The first column of the first row of a query, as text.
inline std::string query(const std::filesystem::path& url, const std::string& statement) {
    sqlite::Database db(url.string(), SQLITE_OPEN_READONLY);
    auto st = db.prepare(statement);
    if (!st.step()) return "";
    return std::string(st.columnText(0));
}

} // namespace objectstore::fixtures
