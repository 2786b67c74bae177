#pragma once
// ZPersistentContainer: the container through which legacy documents are opened. It always uses
// the one legacy document model, loaded once per process from the resource bundle beside the
// program, and opens exactly the one store its caller describes.
#include "objectstore/bundle.hpp"
#include "objectstore/model.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/persistent_store.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

inline constexpr std::string_view modelBundleName = "ZembrelDataModel_ZembrelDataModel";

class ZPersistentContainer : public objectstore::PersistentContainer {
public:
    /// A container named `documentName` with the shared document model; `storeOptions` is
    /// accepted and ignored. No store is described yet.
    explicit ZPersistentContainer(std::string documentName,
                                  std::optional<objectstore::StoreOptions> storeOptions = std::nullopt);

    /// Makes the one store description of the container: the store at `storeURL` of the given
    /// type, migrated automatically, allowed to decode archived colours and fonts. Does not load.
    void load(const std::filesystem::path& storeURL, std::string type);

    void loadPersistentStores(const LoadHandler& handler) override;

    /// The legacy document model, loaded on first use and kept for the life of the process. An
    /// installation without it stops the process (loadDocumentModel).
    static const std::shared_ptr<const objectstore::ManagedObjectModel>& managedObjectModel();
};

/// Loads the current document model from the first of the directories that holds the resource
/// bundle. Installation faults stop the process with a fatal message:
/// "unable to find bundle named ZembrelDataModel_ZembrelDataModel" (no bundle),
/// "Failed to find model file.  Checkpoint 1" (no Document.momd in it),
/// "Failed to load model file.  Checkpoint 2" (the model cannot be read),
/// "Failed to load model file.  Checkpoint 3" (the model has no entity "Database").
/// A model that loads has the legacy entity classes bound to its entity names (registerEntityClasses).
std::shared_ptr<const objectstore::ManagedObjectModel>
loadDocumentModel(const std::vector<std::filesystem::path>& candidateDirectories);

/// The resource bundle of the document model in the first of the directories that holds one;
/// without one the process stops with "unable to find bundle named ZembrelDataModel_ZembrelDataModel".
[[nodiscard]] objectstore::Bundle findModelBundle(const std::vector<std::filesystem::path>& candidateDirectories);

/// Where the bundle is searched: the directory of the program (the only resource location a
/// command-line program has here).
std::vector<std::filesystem::path> modelBundleSearchDirectories();

} // namespace ZembrelDataModel
