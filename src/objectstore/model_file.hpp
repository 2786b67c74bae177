#pragma once
// Model files. A model file is an XML property list describing one model version:
//
//   name                 text, the version's name (such as "Document 18"); informational
//   versionIdentifiers   array of texts, written into the metadata of stores saved with the model
//   entities             array of entity dictionaries:
//     name                 text
//     className            text, optional: the class bound to the entity (default: its name)
//     attributes           array of dictionaries, in declaration order:
//       name                 text
//       type                 integer attribute type code (100 ... 1800)
//       optional             Boolean, default true
//       default              value of the attribute's type, optional
//       valueTransformerName text, optional (transformable attributes)
//     relationships        array of dictionaries, in declaration order:
//       name, destination    texts
//       inverse              text, optional
//       minCount, maxCount   integers, default 0 and 1; maxCount 1 is to-one, 0 unbounded
//       deleteRule           integer: 0 no action, 1 nullify (default), 2 cascade, 3 deny
//       optional, ordered    Booleans, default true and false
//
// A versioned model is a directory ("Document.momd") holding one file per version, named after
// the version with the extension "mom" (or "omo", preferred when both exist), and a
// VersionInfo.plist whose key NSManagedObjectModel_CurrentVersionName names the current version.
#include "objectstore/model.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace objectstore {

/// Reads a model from a model file, or the current version from a versioned model directory.
/// Throws ObjectStoreError: modelNotFound when nothing is at the location, invalidModel when it
/// cannot be read or describes no valid model.
std::shared_ptr<const ManagedObjectModel> loadManagedObjectModel(const std::filesystem::path& url);

/// The file of the named version in a versioned model directory ("<name>.omo", else
/// "<name>.mom"); nothing when neither exists.
std::optional<std::filesystem::path> modelVersionFile(const std::filesystem::path& momdDirectory,
                                                      std::string_view versionName);

/// Parses the text of a model file; `source` names it in errors.
std::shared_ptr<const ManagedObjectModel> parseModelFile(std::string_view xml, const std::filesystem::path& source = {});

} // namespace objectstore
