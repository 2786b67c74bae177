#pragma once
// Model files. A model file is an XML property list describing one model version:
//
//   name                 text, the version's name (such as "Document 18"), by which mapping
//                        models name it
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
#include "objectstore/property_list.hpp"

#include <filesystem>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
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

/// The text of a model file or another model resource (at most 16 MiB). Throws ObjectStoreError:
/// modelNotFound when no file is there, invalidModel when it cannot be read.
std::string readModelFile(const std::filesystem::path& url);

/// Reading the dictionaries of a model resource (a model or mapping model file); every failure
/// throws ObjectStoreError::invalidModel naming `source`.
struct ModelResourceReader {
    const std::filesystem::path& source;

    [[noreturn]] void fail(const std::string& detail) const;
    const PropertyList& require(const PropertyList& dict, std::string_view key, const std::string& where) const;
    std::string text(const PropertyList& dict, std::string_view key, const std::string& where) const;
    /// Empty when absent.
    std::string optionalText(const PropertyList& dict, std::string_view key, const std::string& where) const;
    bool flag(const PropertyList& dict, std::string_view key, bool fallback, const std::string& where) const;
    std::int64_t integer(const PropertyList& dict, std::string_view key, std::int64_t fallback,
                         const std::string& where) const;
    /// Empty when absent.
    const PropertyList::Array& array(const PropertyList& dict, std::string_view key, const std::string& where) const;
};

/// A property list scalar as an attribute value (defaults and constants of model resources);
/// false, `out` unchanged, for an array or a dictionary.
bool scalarValue(const PropertyList& value, AttributeValue& out);

/// Parses the text of a model file; `source` names it in errors.
std::shared_ptr<const ManagedObjectModel> parseModelFile(std::string_view xml, const std::filesystem::path& source = {});

} // namespace objectstore
