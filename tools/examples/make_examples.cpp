// make_examples DIRECTORY: writes the example documents, one per legacy extension and both store
// forms, into DIRECTORY (made if missing; the documents must not exist yet). Between them they
// take the converter's main roads; expected/ holds what the command makes of each.
#include "document_writer/legacy_document_writer.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/archive/archive.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using objectstore::ManagedObject;
using zgtest::LegacyDocumentWriter;

namespace {

// Throws std::bad_cast if the root is not bound to the legacy Database class.
ZembrelDataModel::Database& database(LegacyDocumentWriter& doc) {
    return dynamic_cast<ZembrelDataModel::Database&>(doc.database());
}

// Returns the same edge so that it can wrap a doc.edge call inline.
ManagedObject& withEdgeType(ManagedObject& edge, std::int64_t type) {
    edge.setValue("edgeType", type);
    return edge;
}

// IBIS with document properties and nested, folded clusters.
void plan(const fs::path& url) {
    LegacyDocumentWriter doc;
    auto& db = database(doc);
    // Sets all four document properties, unlike the generator, which sets each one only some of
    // the time.
    db.setDocAuthor("Ann Example");
    db.setDocVersion("2.1");
    db.setDocKeywords("travel, plans");
    db.setDocComments("How we get to the conference.\nDecided in March.");
    ManagedObject& ibis = doc.domain("IBIS");
    ManagedObject& question = doc.nodeType(ibis, "Question");
    ManagedObject& idea = doc.nodeType(ibis, "Idea");
    ManagedObject& pro = doc.nodeType(ibis, "Pro");
    ManagedObject& con = doc.nodeType(ibis, "Con");
    ManagedObject& decision = doc.nodeType(ibis, "Decision");

    auto& options = dynamic_cast<ZembrelDataModel::Cluster&>(doc.cluster("Options"));
    options.setColor(objectstore::ArchivedColor::sRGB(0.2, 0.4, 0.8));
    options.setAnnotation("What we weighed");
    ManagedObject& rejected = doc.cluster("Rejected", &options);
    // Folds through the generic setValue, while the generator uses setIsFolded on the typed
    // cluster; both paths end up in the same stored attribute.
    rejected.setValue("isFolded", true);
    ManagedObject& risks = doc.cluster("Risks");
    risks.setValue("isFolded", true);

    ManagedObject& route = doc.node(question, "Which route to the conference?");
    route.setValue("annotation", std::string("Asked at the kick-off"));
    ManagedObject& train = doc.node(idea, "Take the train", &options);
    // "Drive" sits in the nested, folded cluster, two levels deep.
    ManagedObject& drive = doc.node(idea, "Drive", &rejected);
    ManagedObject& cheaper = doc.node(pro, "Cheaper", &options);
    ManagedObject& slow = doc.node(con, "Slower", &risks);
    ManagedObject& chosen = doc.node(decision, "Train it is");
    // The edge URL is set through setValue on the returned object, because doc.edge takes only a
    // label.
    doc.edge(route, train, "answer").setValue("url", std::string("https://example.org/timetable"));
    doc.edge(route, drive);
    doc.edge(train, cheaper);
    doc.edge(train, slow);
    doc.edge(route, chosen);
    doc.write(url);
}

// A causal loop diagram in the binary store form, with reinforcing and balancing links.
void growth(const fs::path& url) {
    LegacyDocumentWriter doc;
    ManagedObject& cld = doc.domain("Causal Loop Diagram");
    ManagedObject& stock = doc.nodeType(cld, "Stock");
    ManagedObject& customers = doc.node(stock, "Customers");
    ManagedObject& referrals = doc.node(stock, "Referrals");
    ManagedObject& saturation = doc.node(stock, "Market saturation");
    // Three links get type 6 and the labelled "slows" link gets 7, so both values appear in one
    // document.
    withEdgeType(doc.edge(customers, referrals), 6);
    withEdgeType(doc.edge(referrals, customers), 6);
    withEdgeType(doc.edge(customers, saturation), 6);
    withEdgeType(doc.edge(saturation, referrals, "slows"), 7);
    doc.write(url, objectstore::BinaryStoreType);
}

// A current reality tree with an AND junctor and a note of the Basics notation.
void causes(const fs::path& url) {
    LegacyDocumentWriter doc;
    ManagedObject& crt = doc.domain("CRT");
    ManagedObject& effect = doc.nodeType(crt, "Undesirable Effect");
    ManagedObject& cause = doc.nodeType(crt, "Cause");
    ManagedObject& junctor = doc.nodeType(crt, "AND Junctor");
    // A second domain inside the same document, so the note's type identifier is built from
    // "basics".
    ManagedObject& note = doc.nodeType(doc.domain("Basics"), "Note");
    ManagedObject& late = doc.node(effect, "Deliveries arrive late");
    ManagedObject& both = doc.node(junctor, "AND");
    ManagedObject& staff = doc.node(cause, "Too few drivers");
    ManagedObject& routes = doc.node(cause, "Routes planned by hand");
    doc.edge(staff, both);
    doc.edge(routes, both);
    doc.edge(both, late);
    // The note node is made inline, so it takes the next node uid just before the edge takes its
    // own.
    doc.edge(doc.node(note, "Figures from the last quarter"), late);
    doc.write(url);
}

// Every own type gets icon size 20; the style passed in is cast to NodeStyle as is.
ManagedObject& ownType(LegacyDocumentWriter& doc, ManagedObject& notation, const std::string& label,
                       std::int64_t style, const std::string& icon, double red, double green, double blue) {
    auto& type = dynamic_cast<ZembrelDataModel::NodeType&>(doc.nodeType(notation, label));
    type.setNodeStyle(static_cast<ZembrelDataModel::NodeStyle>(style));
    type.setIconName(icon);
    type.setIconSize(20);
    type.setColor(objectstore::ArchivedColor::sRGB(red, green, blue));
    return type;
}

// A notation with no built-in counterpart, in the binary store form: its types, icons and edge
// types are carried over.
void garden(const fs::path& url) {
    LegacyDocumentWriter doc;
    ManagedObject& garden = doc.domain("Garden");
    ManagedObject& bed = ownType(doc, garden, "Bed", 1, "globe", 0.4, 0.3, 0.2);
    ManagedObject& plant = ownType(doc, garden, "Plant", 4, "checkmark", 0.1, 0.6, 0.2);
    ManagedObject& pest = ownType(doc, garden, "Pest", 1, "no such icon", 0.8, 0.1, 0.1);
    ManagedObject& north = doc.node(bed, "North bed");
    ManagedObject& beans = doc.node(plant, "Beans");
    ManagedObject& kale = doc.node(plant, "Kale");
    doc.edge(north, beans);
    doc.edge(north, kale);
    withEdgeType(doc.edge(doc.node(pest, "Aphids"), beans, "eat"), 2);
    doc.write(url, objectstore::BinaryStoreType);
}

// Two notations, a node without type and an edge with a missing end.
void mixed(const fs::path& url) {
    LegacyDocumentWriter doc;
    ManagedObject& concepts = doc.domain("ConceptMaps");
    ManagedObject& conceptType = doc.nodeType(concepts, "Concept");
    ManagedObject& relation = doc.nodeType(concepts, "Relation");
    ManagedObject& ibis = doc.domain("IBIS");
    ManagedObject& question = doc.nodeType(ibis, "Question");
    ManagedObject& water = doc.node(conceptType, "Water");
    ManagedObject& ice = doc.node(conceptType, "Ice");
    ManagedObject& becomes = doc.node(relation, "becomes");
    doc.edge(water, becomes);
    doc.edge(becomes, ice);
    ManagedObject& when = doc.node(question, "At what temperature?");
    ManagedObject& loose = doc.node(conceptType, "Steam");
    // The node got a type from doc.node and keeps the uid it took; only the relationship is
    // cleared.
    loose.setToOne("nodeType", nullptr);
    // doc.edge linked both ends before nodeTo is cleared, so the edge keeps only its start.
    doc.edge(when, water).setToOne("nodeTo", nullptr);
    doc.write(url);
}

} // namespace

// Exits with 64 on wrong usage and with 1 on any exception. The documents are written one after
// another, so a failure leaves the earlier files in place, and running again into the same
// directory fails at the first file, because existing files are never overwritten.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: make_examples DIRECTORY\n", stderr);
        return 64;
    }
    try {
        const fs::path dir(argv[1]);
        fs::create_directories(dir);
        plan(dir / "plan.zembrel");
        growth(dir / "growth.dravik");
        causes(dir / "causes.quorrel");
        garden(dir / "garden.palmost");
        mixed(dir / "mixed.ebrin");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_examples: %s\n", e.what());
        return 1;
    }
    return 0;
}
