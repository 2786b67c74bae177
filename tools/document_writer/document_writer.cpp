/*
 * Builds legacy-model documents in a container's view context and saves them as a new store file.
 * The constructor inserts the Database root with its five counters at their base values, then the
 * Canvas linked to it. Every later insert that needs a uid takes it through next, which reads the
 * counter on the Database object, adds one and writes it back, so uids follow the order of calls.
 * Nothing reaches disk until write, which adds the store through addNewStore and then saves the
 * context.
 */
#include "document_writer/document_writer.hpp"

#include "objectstore/managed_object_context.hpp"

#include <stdexcept>

namespace zgtest {

using objectstore::ManagedObject;

DocumentWriter::DocumentWriter(std::unique_ptr<objectstore::PersistentContainer> container)
    : container_(std::move(container)) {
    // database_ must be set first, because next and the canvas's link both use it; the first node
    // made afterwards gets uid 2222200001.
    database_ = &insert("Database");
    database_->setValue("countClusters", std::int64_t{1111100000});
    database_->setValue("countNodes", std::int64_t{2222200000});
    database_->setValue("countEdges", std::int64_t{4444400000});
    database_->setValue("countDomains", std::int64_t{6666600000});
    database_->setValue("countNodeTypes", std::int64_t{7777700000});
    canvas_ = &insert("Canvas");
    canvas_->setToOne("database", database_);
    canvas_->setValue("edgeStyle", std::int64_t{4});
}

ManagedObject& DocumentWriter::insert(const char* entity) { return context().insertNewObject(entity); }

std::int64_t DocumentWriter::next(const char* counter) {
    // A missing counter counts as 0, so the first value would be 1.
    const std::int64_t value = database_->int64Value(counter).value_or(0) + 1;
    database_->setValue(counter, value);
    return value;
}

// Lower-cases ASCII letters only and keeps spaces and other bytes: "Causal Loop Diagram" gives
// "com.zembrel.domains.causal loop diagram".
ManagedObject& DocumentWriter::domain(const std::string& label) {
    ManagedObject& d = insert("Domain");
    std::string lower = label;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    d.setValue("label", label);
    d.setValue("uid", next("countDomains"));
    d.setValue("domainID", "com.zembrel.domains." + lower);
    d.setToOne("database", database_);
    return d;
}

// The identifier is built from the domain's stored domainID, or from an empty string if it has
// none, and the label keeps its case: "com.zembrel.domains.ibis.Question". Calling this twice with
// one label gives two types that share an identifier.
ManagedObject& DocumentWriter::nodeType(ManagedObject& domain, const std::string& label) {
    ManagedObject& t = insert("NodeType");
    t.setValue("label", label);
    t.setValue("uid", next("countNodeTypes"));
    t.setValue("nodeTypeID", domain.stringValue("domainID").value_or("") + "." + label);
    t.setToOne("domain", &domain);
    return t;
}

// Drawing order starts equal to the uid. A null cluster leaves the node outside any cluster.
ManagedObject& DocumentWriter::node(ManagedObject& nodeType, const std::string& label, ManagedObject* cluster) {
    ManagedObject& n = insert("Node");
    const std::int64_t uid = next("countNodes");
    n.setValue("label", label);
    n.setValue("uid", uid);
    n.setValue("drawingOrder", uid);
    n.setToOne("nodeType", &nodeType);
    n.setToOne("database", database_);
    n.setToOne("cluster", cluster);
    return n;
}

ManagedObject& DocumentWriter::edge(ManagedObject& from, ManagedObject& to, const std::string& label) {
    ManagedObject& e = insert("Edge");
    const std::int64_t uid = next("countEdges");
    e.setValue("uid", uid);
    e.setValue("drawingOrder", uid);
    // An empty label is not stored, so the edge has no label value.
    if (!label.empty()) e.setValue("label", label);
    e.setToOne("nodeFrom", &from);
    e.setToOne("nodeTo", &to);
    e.setToOne("database", database_);
    return e;
}

ManagedObject& DocumentWriter::cluster(const std::string& label, ManagedObject* parent) {
    ManagedObject& c = insert("Cluster");
    c.setValue("label", label);
    c.setValue("uid", next("countClusters"));
    c.setToOne("database", database_);
    c.setToOne("parent", parent);
    return c;
}

// A node type holds its attributes in a to-many relationship, while for nodes, edges and the root
// the attribute points back to its owner. For any other entity this throws, but only after the
// Attribute row has already been inserted into the context.
ManagedObject& DocumentWriter::attribute(ManagedObject& owner, const std::string& name, const std::string& type,
                                               const std::string& value) {
    ManagedObject& a = insert("Attribute");
    a.setValue("name", name);
    a.setValue("type", type);
    a.setValue("value", value);
    const std::string& entity = owner.entity().name();
    if (entity == "NodeType") owner.addToMany("attributes", a);
    else if (entity == "Node") a.setToOne("node", &owner);
    else if (entity == "Edge") a.setToOne("edge", &owner);
    else if (entity == "Database") a.setToOne("database", &owner);
    else throw std::invalid_argument(entity + " objects have no attribute rows");
    return a;
}

void DocumentWriter::write(const std::filesystem::path& url, std::string_view storeType) {
    // The store must be added before the save, otherwise the context has nowhere to write.
    addNewStore(*container_, url, storeType);
    context().save();
}

void addNewStore(objectstore::PersistentContainer& container, const std::filesystem::path& url,
                 std::string_view storeType) {
    std::error_code ec;
    // exists with an error_code returns false when the check itself fails, so such a path is not
    // refused here.
    if (std::filesystem::exists(url, ec)) throw std::runtime_error("refusing to overwrite " + url.string());
    container.setPersistentStoreDescriptions({{.url = url, .type = std::string(storeType)}});
    std::string failure;
    // The callback keeps the description of the error it is given; the store is refused only if
    // that description is non-empty.
    container.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* error) {
        if (error) failure = error->description();
    });
    if (!failure.empty()) throw std::runtime_error(failure);
}

} // namespace zgtest
