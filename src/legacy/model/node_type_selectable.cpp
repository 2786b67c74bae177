#include "legacy/model/node_type_selectable.hpp"

#include "legacy/model/basics_notation.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/unique_items.hpp"

#include <algorithm>

namespace ZembrelDataModel {

namespace {

// The Basics junctor that joins the predecessors under the logic; none without logic.
const Identifier<NodeType>* junctorID(GraphLogic logic) {
    if (logic == GraphLogic::sufficientCause) return &andJunctorNodeTypeID();
    if (logic == GraphLogic::necessaryCondition) return &orJunctorNodeTypeID();
    return nullptr;
}

} // namespace

std::shared_ptr<NodeTypeSelectable> NodeTypeSelectable::make(Fields fields) {
    fields.recommended = uniqueItemsArrayMaintainedOrder(fields.recommended);
    if (const Identifier<NodeType>* id = junctorID(fields.logic))
        if (NodeType* junctor = getNodeType(fields.domains, *id);
            junctor && std::find(fields.recommended.begin(), fields.recommended.end(), junctor) ==
                           fields.recommended.end())
            fields.recommended.push_back(junctor);
    return std::make_shared<NodeTypeSelectable>(Key{}, std::move(fields));
}

} // namespace ZembrelDataModel
