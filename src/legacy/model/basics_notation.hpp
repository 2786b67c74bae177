#pragma once
// The built-in Basics notation: its identifier and those of its eight general-purpose node types,
// the same in every document. Nothing of it is stored in advance: the Database's getters make the
// notation and each type the first time they are asked for (database.hpp).
#include "legacy/model/identifier.hpp"

namespace ZembrelDataModel {

/// "com.zembrel.domains.basics".
[[nodiscard]] const Identifier<Domain>& domainBasicsID();
// The type identifiers: the Basics identifier, "." and the name as written, capitals kept.
[[nodiscard]] const Identifier<NodeType>& genericNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& noteNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& problemNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& andJunctorNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& orJunctorNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& smallCircle();
[[nodiscard]] const Identifier<NodeType>& urlNodeTypeID();
[[nodiscard]] const Identifier<NodeType>& taskNodeTypeID();

} // namespace ZembrelDataModel
