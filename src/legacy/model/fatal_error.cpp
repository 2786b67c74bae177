/*
 * Forwards legacy-model fatal errors to the object store's fatal handler.
 */
#include "legacy/model/fatal_error.hpp"

#include "objectstore/fatal_error.hpp"

namespace ZembrelDataModel {

void fatalError(std::string_view message) { objectstore::fatalError(message); }

} // namespace ZembrelDataModel
