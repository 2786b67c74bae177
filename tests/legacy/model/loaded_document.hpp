#pragma once
// A legacy document written by the test-support writer and opened again, as the converter opens
// one: a container on the file, its store loaded, the one Database fetched.
#include "legacy/model/database.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/temporary_directory.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace zgtest {

class LoadedDocument {
public:
    /// Writes the document into a fresh directory and opens it.
    explicit LoadedDocument(LegacyDocumentWriter& writer) : url_(dir_.path() / "document.zembrel") {
        writer.write(url_);
        container_.load(url_, "SQLite");
        std::string failure;
        container_.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* error) {
            if (error) failure = error->description();
        });
        if (!failure.empty()) throw std::runtime_error(failure);
        const auto found = context().fetch({.entityName = "Database", .fetchLimit = 1});
        if (found.empty()) throw std::runtime_error("no Database");
        database_ = dynamic_cast<ZembrelDataModel::Database*>(found[0]);
        if (!database_) throw std::runtime_error("the Database is not of its entity class");
    }

    objectstore::ManagedObjectContext& context() { return container_.viewContext(); }
    ZembrelDataModel::Database& database() { return *database_; }
    const std::filesystem::path& url() const { return url_; }

    /// Every object of the entity, as its class, in store order.
    template <class T> std::vector<T*> all() {
        std::vector<T*> objects;
        for (auto* o : context().fetch({.entityName = std::string(T::entityName)}))
            objects.push_back(dynamic_cast<T*>(o));
        return objects;
    }

private:
    objectstore::TemporaryDirectory dir_{"legacy-model-test"};
    std::filesystem::path url_;
    ZembrelDataModel::ZPersistentContainer container_{"document"};
    ZembrelDataModel::Database* database_ = nullptr;
};

} // namespace zgtest
