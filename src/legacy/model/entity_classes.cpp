/*
 * Registers each legacy entity class with the object store under its entity name.
 */
#include "legacy/model/entity_classes.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"

#include <string>

namespace ZembrelDataModel {

namespace {

// The class's entityName constant becomes the store's entity name.
template <class T> void bind() { objectstore::registerManagedObjectClass<T>(std::string(T::entityName)); }

} // namespace

void registerEntityClasses() {
    // The function-local static runs the registrations once, and C++ makes its initialisation
    // thread-safe, so repeated or concurrent calls register nothing twice.
    static const bool registered = [] {
        bind<Attribute>();
        bind<Canvas>();
        bind<Cluster>();
        bind<Database>();
        bind<Domain>();
        bind<Edge>();
        bind<Node>();
        bind<NodeType>();
        return true;
    }();
    (void)registered;
}

} // namespace ZembrelDataModel
