/*
 * Finds the resource bundle, loads the document model from it once per process, and sets up the
 * container's single store. loadDocumentModel checks, in order, for the bundle, the momd file, a
 * readable model and the "Database" entity, and stops the process at the first that fails. The
 * entity classes are bound only after every check passes. managedObjectModel keeps the result in a
 * function-local static, so all containers share one model. load only records a description, and
 * loadPersistentStores passes it to the base class to open.
 */
#include "legacy/model/z_persistent_container.hpp"

#include "legacy/model/entity_classes.hpp"
#include "legacy/model/fatal_error.hpp"
#include "objectstore/bundle.hpp"
#include "objectstore/model_file.hpp"
#include "objectstore/object_store_error.hpp"

namespace ZembrelDataModel {

std::vector<std::filesystem::path> modelBundleSearchDirectories() { return {objectstore::executableDirectory()}; }

objectstore::Bundle findModelBundle(const std::vector<std::filesystem::path>& candidateDirectories) {
    // Directories are tried in the order given, and the first that holds
    // "<modelBundleName>.bundle" wins.
    for (const auto& directory : candidateDirectories)
        if (auto bundle = objectstore::Bundle::open(directory / (std::string(modelBundleName) + ".bundle"))) return *bundle;
    fatalError("unable to find bundle named " + std::string(modelBundleName));
}

std::shared_ptr<const objectstore::ManagedObjectModel>
loadDocumentModel(const std::vector<std::filesystem::path>& candidateDirectories) {
    const objectstore::Bundle bundle = findModelBundle(candidateDirectories);
    const auto momd = bundle.url("Document", "momd");
    if (!momd) fatalError("Failed to find model file.  Checkpoint 1");

    std::shared_ptr<const objectstore::ManagedObjectModel> model;
    try {
        // Only ObjectStoreError is turned into the checkpoint 2 message; any other exception
        // propagates to the caller.
        model = objectstore::loadManagedObjectModel(*momd);
    } catch (const objectstore::ObjectStoreError&) {
        fatalError("Failed to load model file.  Checkpoint 2");
    }
    if (model->entities().empty() || !model->entity("Database")) fatalError("Failed to load model file.  Checkpoint 3");
    // Runs only after all checks, so classes are bound for a model that loaded completely.
    registerEntityClasses();
    return model;
}

const std::shared_ptr<const objectstore::ManagedObjectModel>& ZPersistentContainer::managedObjectModel() {
    // Initialised once, even under concurrent first use; a fatal stop here ends the process the
    // first time a container is made.
    static const std::shared_ptr<const objectstore::ManagedObjectModel> model =
        loadDocumentModel(modelBundleSearchDirectories());
    return model;
}

ZPersistentContainer::ZPersistentContainer(std::string documentName, std::optional<objectstore::StoreOptions>)
    : objectstore::PersistentContainer(std::move(documentName), managedObjectModel()) {}

void ZPersistentContainer::load(const std::filesystem::path& storeURL, std::string type) {
    objectstore::PersistentStoreDescription description;
    description.url = storeURL;
    description.type = std::move(type);
    // Automatic migration with inferred mappings lets a store written by an older model version
    // open with the current model.
    description.shouldInferMappingModelAutomatically = true;
    description.shouldMigrateStoreAutomatically = true;
    // Allows NSColor and NSFont to be decoded from the store's archived colour and font
    // attributes.
    description.setOption(std::vector<std::string>{"NSColor", "NSFont"},
                          std::string(objectstore::BinaryStoreSecureDecodingClassesKey));
    // Replaces any earlier descriptions, so the container holds exactly this one store.
    setPersistentStoreDescriptions({std::move(description)});
}

void ZPersistentContainer::loadPersistentStores(const LoadHandler& handler) {
    objectstore::PersistentContainer::loadPersistentStores(handler);
}

} // namespace ZembrelDataModel
