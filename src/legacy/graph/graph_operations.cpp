#include "legacy/graph/graph_operations.hpp"

namespace ZembrelDataModel {

} // namespace ZembrelDataModel
