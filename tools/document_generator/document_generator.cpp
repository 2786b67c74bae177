/*
 * Builds a pseudo-random legacy document from a DocumentShape. One Random, seeded from the shape,
 * makes every choice, and writeGeneratedDocument draws from it in a fixed order: document
 * properties, the primary notation and its types, optional own, secondary and Basics types,
 * clusters, nodes, then edges, before writing through a LegacyDocumentWriter. Each helper takes
 * the Random by reference and consumes draws from the one shared sequence, so whether a draw
 * happens depends on the draws before it. Adding, removing or reordering a draw therefore changes
 * everything after it for the same seed. Label texts come from fixed tables that exercise quoting
 * and escaping.
 */
#include "document_generator/document_generator.hpp"

#include "document_writer/legacy_document_writer.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/archive/archive.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zgtest {

namespace {

using objectstore::ManagedObject;

// splitmix64: the same numbers from a seed on every platform and library, which the standard
// distributions do not promise.
class Random {
public:
    // The seed becomes the state as is; even a seed of 0 gives a usable sequence, because next
    // adds the increment before mixing.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        // The state only ever moves by the fixed increment; all the scrambling happens on the copy
        // z, so the sequence depends on nothing but the seed and the number of calls.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// 0 to n - 1; n > 0.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    /// True about once in `n` draws.
    bool oneIn(std::size_t n) { return below(n) == 0; }
    // Both overloads draw through below, so each pick consumes exactly one number. The vector
    // overload requires a non-empty vector, since below(0) would take a remainder by zero.
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& items) { return items[below(N)]; }
    template <class T> T& pick(std::vector<T>& items) { return items[below(items.size())]; }
    // Keeps the top 53 bits and scales them by 2^-53, so the result is exactly representable and
    // lies in [0, 1); for example, next() >> 11 equal to 2^52 gives 0.5.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Texts that a writer of ZGL must quote, escape or carry across lines. None of them mints an id
// that a notation already uses for a type, nor one of the form "e" + digits of an edge id.
constexpr std::array<std::string_view, 20> trickyTexts{
    "Plain words",
    "He said \"yes\"",
    "back\\slash \\n not a break",
    "two\nlines",
    "windows\r\nline end",
    "lone\rreturn",
    "tab\tinside",
    "\u00dcn\u00efc\u00f6d\u00e9 \u2013 \u1e9e",
    "\u65e5\u672c\u8a9e\u306e\u30e9\u30d9\u30eb",
    "rocket \U0001F680 launch",
    "  padded  ",
    "Node",
    "zgraph",
    "// not a comment",
    "{braces} [brackets] : ; ,",
    "a\"\\\"b",
    "#hash and 100%",
    "ends with backslash \\",
    "\"",
    "Mixed \u00e9t\u00e9\n\"quoted\" line",
};

// The text is picked first and the number drawn second. One label in three is a bare table text,
// so exact duplicates occur; otherwise number 5 with "two\nlines" gives "two\nlines 5".
std::string trickyLabel(Random& random, std::int64_t number) {
    std::string label(random.pick(trickyTexts));
    if (!random.oneIn(3)) label += " " + std::to_string(number);
    return label;
}

// Node type labels by the notation they belong to; the first notation's own types resolve to
// built-in types or are carried over.
struct NotationPlan {
    std::string_view label;
    // Each call to doc.nodeType inserts a new type, so the repeated "Stock" entries give three
    // distinct types with the same label and identifier but different uids.
    std::array<std::string_view, 4> types;
};

// Only the first type of a notation is used when it is drawn as the secondary one; all four are
// used when it is primary.
constexpr std::array<NotationPlan, 6> notations{{
    {"IBIS", {"Question", "Idea", "Pro", "Decision"}},
    {"Causal Loop Diagram", {"Stock", "Stock", "Variable", "Stock"}},
    {"CRT", {"Undesirable Effect", "Cause", "AND Junctor", "Given"}},
    {"ConceptMaps", {"Concept", "Relation", "Unsure Concept", "Emphasized Concept"}},
    {"Garden", {"Bed", "Plant", "Pest", "Tool"}},
    {"Workshop Plan", {"Session", "Speaker \"guest\"", "Room", "Break"}},
}};

// Types no notation knows: carried over with their style, icon, icon size and colour.
constexpr std::array<std::string_view, 3> ownTypes{"Risk", "Milestone", "Caf\u00e9 Stop"};
// An empty entry leaves the icon name unset; the pick is drawn either way.
constexpr std::array<std::string_view, 5> icons{"globe", "checkmark", "no such icon", "bulb", ""};

// The draw is uniform over entries, so a repeated value is proportionally likelier: widths gives
// 1.5 two chances in eight, weights gives 1 two in six.
constexpr std::array<std::int64_t, 11> edgeKinds{0, 1, 2, 3, 4, 5, 6, 7, 1023, 1024, 99};
constexpr std::array<double, 8> widths{0, 1, 1.5, 1.5, 2.25, 0.125, -1, 3};
constexpr std::array<std::int64_t, 6> weights{0, 1, 1, 2, 3, 7};

// Three unit draws, one per channel, each in [0, 1); no alpha is passed.
objectstore::ArchivedColor randomColor(Random& random) {
    return objectstore::ArchivedColor::sRGB(random.unit(), random.unit(), random.unit());
}

// Half the time the type gets a style (0 to 14), an icon, an icon size (0 to 39) and a colour.
// Those draws happen only inside the branch, so taking it shifts every later draw. The reference
// dynamic_cast throws std::bad_cast if the object is not a legacy NodeType.
ManagedObject& nodeType(LegacyDocumentWriter& doc, ManagedObject& notation, std::string_view label, Random& random) {
    auto& type = dynamic_cast<ZembrelDataModel::NodeType&>(doc.nodeType(notation, std::string(label)));
    if (random.oneIn(2)) {
        type.setNodeStyle(static_cast<ZembrelDataModel::NodeStyle>(random.below(15)));
        if (const std::string_view icon = random.pick(icons); !icon.empty()) type.setIconName(std::string(icon));
        type.setIconSize(static_cast<double>(random.below(40)));
        type.setColor(randomColor(random));
    }
    return type;
}

// Author is set two times in three; version, keywords and comments each one time in two. Logic (0
// to 2) and direction (0 to 4) are always set. Version looks like "2.7", and keywords carry a
// leading space and a trailing line break.
void documentProperties(LegacyDocumentWriter& doc, Random& random) {
    auto& db = dynamic_cast<ZembrelDataModel::Database&>(doc.database());
    if (!random.oneIn(3)) db.setDocAuthor(trickyLabel(random, 1));
    if (random.oneIn(2)) db.setDocVersion("2." + std::to_string(random.below(10)));
    if (random.oneIn(2)) db.setDocKeywords(" " + trickyLabel(random, 2) + ", plans\n");
    if (random.oneIn(2)) db.setDocComments(trickyLabel(random, 3) + "\n" + trickyLabel(random, 4));
    db.setLogic(static_cast<ZembrelDataModel::GraphLogic>(random.below(3)));
    // 4 is the direction the converter has no text for.
    dynamic_cast<ZembrelDataModel::Canvas&>(doc.canvas())
        .setDirection(static_cast<ZembrelDataModel::ModelDirection>(random.below(5)));
}

// One cluster per 20 nodes, never fewer than one: 40 nodes give 2, while 19 or 0 give 1, so the
// list the caller picks from is never empty. The first cluster is always top-level. Later ones are
// nested under an earlier cluster half the time, so a parent is always made before its children
// and no cycle can form.
std::vector<ManagedObject*> clusters(LegacyDocumentWriter& doc, Random& random, std::int64_t nodes) {
    std::vector<ManagedObject*> made;
    const std::int64_t count = std::max<std::int64_t>(1, nodes / 20);
    for (std::int64_t i = 0; i < count; ++i) {
        // When made is empty, the || short-circuits and oneIn is not drawn.
        ManagedObject* parent = made.empty() || random.oneIn(2) ? nullptr : random.pick(made);
        auto& cluster = dynamic_cast<ZembrelDataModel::Cluster&>(doc.cluster(trickyLabel(random, i), parent));
        // One in ten clusters loses its label and about one in ten gets an empty one. The second
        // draw happens only when the first fails.
        if (random.oneIn(10)) cluster.setValue("label", std::monostate{});
        else if (random.oneIn(10)) cluster.setValue("label", std::string());
        if (random.oneIn(3)) cluster.setIsFolded(true);
        if (random.oneIn(3)) cluster.setColor(randomColor(random));
        if (random.oneIn(4)) cluster.setAnnotation(trickyLabel(random, i));
        made.push_back(&cluster);
    }
    return made;
}

} // namespace

void writeGeneratedDocument(const DocumentShape& shape, const std::filesystem::path& url, std::string_view storeType) {
    Random random(shape.seed);
    LegacyDocumentWriter doc;
    documentProperties(doc, random);

    // The primary notation, now and then a second one, the Basics notes, and types of no notation.
    const NotationPlan& primary = notations[random.below(notations.size())];
    // The primary notation is always drawn, and its four planned types are always made first, so
    // the first four entries of types belong to it.
    ManagedObject& primaryNotation = doc.domain(std::string(primary.label));
    std::vector<ManagedObject*> types;
    for (std::string_view label : primary.types) types.push_back(&nodeType(doc, primaryNotation, label, random));
    for (std::string_view label : ownTypes)
        if (random.oneIn(2)) types.push_back(&nodeType(doc, primaryNotation, label, random));
    // More nodes of the primary notation than of the others, so that it stays the primary one.
    const std::size_t primaryTypes = types.size();
    if (random.oneIn(2)) {
        const NotationPlan& secondary = notations[random.below(notations.size())];
        // A draw that repeats the primary notation makes no second domain, but the draws are still
        // consumed.
        if (secondary.label != primary.label) {
            ManagedObject& notation = doc.domain(std::string(secondary.label));
            types.push_back(&nodeType(doc, notation, secondary.types[0], random));
        }
    }
    // Two documents in three get a Basics note type, which is appended after the others and so
    // lies outside primaryTypes.
    if (!random.oneIn(3)) types.push_back(&nodeType(doc, doc.domain("Basics"), "Note", random));

    const std::vector<ManagedObject*> groups = clusters(doc, random, shape.nodes);

    std::vector<ManagedObject*> nodes;
    nodes.reserve(static_cast<std::size_t>(shape.nodes));
    for (std::int64_t i = 0; i < shape.nodes; ++i) {
        // Three nodes in four take one of the primary notation's types, own types included, and
        // one in four takes any type. With 4 primary types out of 6, each primary type gets
        // 3/4·1/4 + 1/4·1/6 ≈ 0.23 of the nodes.
        const std::size_t typeIndex = random.oneIn(4) ? random.below(types.size()) : random.below(primaryTypes);
        // Two nodes in three go into a cluster; groups is never empty, so the index is always
        // valid.
        ManagedObject* cluster = !random.oneIn(3) ? groups[random.below(groups.size())] : nullptr;
        ManagedObject& node = doc.node(*types[typeIndex], trickyLabel(random, i), cluster);
        if (random.oneIn(12)) node.setValue("label", std::monostate{});
        else if (random.oneIn(12)) node.setValue("label", std::string());
        if (random.oneIn(8)) node.setValue("url", "https://example.org/n?id=" + std::to_string(i) + "&q=\"x\"");
        if (random.oneIn(6)) node.setValue("annotation", trickyLabel(random, i));
        // Clears the type that doc.node just set, so the node still carries a uid taken from its
        // type's notation path.
        if (random.oneIn(200)) node.setToOne("nodeType", nullptr);
        // Out of drawing order now and then, so that the order is the converter's own.
        if (random.oneIn(5)) node.setValue("drawingOrder", static_cast<std::int64_t>(random.below(1000)));
        nodes.push_back(&node);
    }

    // With no nodes, no edges are made, whatever shape.edges says. From and to are drawn
    // independently, so self-loops occur.
    for (std::int64_t i = 0; i < shape.edges && !nodes.empty(); ++i) {
        ManagedObject& from = *nodes[random.below(nodes.size())];
        ManagedObject& to = *nodes[random.below(nodes.size())];
        auto& edge = dynamic_cast<ZembrelDataModel::Edge&>(
            doc.edge(from, to, random.oneIn(3) ? trickyLabel(random, i) : std::string()));
        // Every edge gets an edge type from the table, including the values outside 0 to 7.
        edge.setValue("edgeType", random.pick(edgeKinds));
        if (random.oneIn(6)) edge.setHeadLabel(trickyLabel(random, i));
        // A quarter of the tail labels set this way are empty strings, unlike the head label.
        if (random.oneIn(6)) edge.setTailLabel(random.oneIn(4) ? std::string() : trickyLabel(random, i));
        if (random.oneIn(10)) edge.setUrl("https://example.org/e/" + std::to_string(i));
        if (random.oneIn(8)) edge.setAnnotation(trickyLabel(random, i));
        edge.setWeight(random.pick(weights));
        // One edge in three hundred gets a NaN width; the pick is drawn only when that draw fails.
        edge.setWidth(random.oneIn(300) ? std::numeric_limits<double>::quiet_NaN() : random.pick(widths));
        // Removes one end of an edge after doc.edge has linked both.
        if (random.oneIn(300)) edge.setToOne(random.oneIn(2) ? "nodeFrom" : "nodeTo", nullptr);
    }
    // Throws if url already exists, because addNewStore refuses to overwrite.
    doc.write(url, storeType);
}

} // namespace zgtest
