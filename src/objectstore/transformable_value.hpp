#pragma once
// Typed access to transformable attributes whose transformer keeps a format of its own (not keyed
// archives): the object stores the transformer's bytes, callers see the values.
#include "objectstore/managed_object.hpp"

#include <any>
#include <string_view>

namespace objectstore {

/// The stored bytes (or their absence) turned back into a value by the attribute's transformer; an
/// empty std::any for no value. Throws ObjectStoreError::unknownProperty for a key that is no
/// attribute, ::invalidOperation for an attribute that is not transformable, keeps keyed archives
/// or names a transformer that is not registered.
[[nodiscard]] std::any transformableValue(const ManagedObject& object, std::string_view key);
/// Stores the value as the attribute's transformer turns it into bytes; no bytes when it gives
/// none. Throws as transformableValue does, and ObjectStoreError::invalidValue when the
/// transformer produces something other than bytes.
void setTransformableValue(ManagedObject& object, std::string_view key, const std::any& value);

} // namespace objectstore
