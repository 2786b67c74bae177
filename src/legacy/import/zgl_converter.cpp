#include "legacy/import/zgl_converter.hpp"

#include "legacy/import/legacy_document.hpp"
#include "legacy/import/legacy_notation_map.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/edge_type.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/edge_style_type.hpp"
#include "notations/annotation/annotation.hpp"
#include "notations/registry/notation_registry.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_contents.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"
#include "zgl/zgl_exporter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace ZembrelLegacyImport {

namespace text = zgraph::text;
namespace Attributes = zgraph::Attributes;
using ZembrelDataModel::Cluster;
using ZembrelDataModel::Database;
using ZembrelDataModel::Domain;
using ZembrelDataModel::Edge;
using ZembrelDataModel::Node;
using ZembrelDataModel::NodeType;
using zgraph::Group;
using zgraph::ZGraph;
using zgraph::untypedDefinition;
using Note = ConversionReport::Note;

ConversionError::ConversionError(Case c, zgraph::ZError error, std::string description)
    : case_value_(c), error_(std::move(error)), description_(std::move(description)) {}

ConversionError ConversionError::graphConstructionFailed(zgraph::ZError error) {
    std::string description = "Could not build the graph: " + error.description();
    return ConversionError(Case::graphConstructionFailed, std::move(error), std::move(description));
}

ConversionError ConversionError::exportFailed(zgraph::ZError error) {
    std::string description = "Could not write ZGL: " + error.description();
    return ConversionError(Case::exportFailed, std::move(error), std::move(description));
}

namespace {

// The minters of group, node and graph ids.
constexpr std::int64_t idLength = 32;

// What the converter makes of each legacy edge kind. A stored number outside the table is read
// as the first row, a plain directed edge, so the edge is kept.
struct LegacyEdgeKind {
    ZembrelDataModel::EdgeType type;
    bool invisible = false;
    /// "edge.dir", when the kind sets one.
    std::string_view dir = {};
    /// The edge type id preferred when several fit.
    std::string_view preferred = {};
};

constexpr std::array<LegacyEdgeKind, 10> legacyEdgeKinds{{
    {.type = ZembrelDataModel::EdgeType::directed},
    {.type = ZembrelDataModel::EdgeType::identity, .dir = "none"},
    {.type = ZembrelDataModel::EdgeType::biDirectional, .dir = "both"},
    {.type = ZembrelDataModel::EdgeType::backLink, .dir = "back"},
    {.type = ZembrelDataModel::EdgeType::lineOnly, .dir = "none"},
    {.type = ZembrelDataModel::EdgeType::invisible, .invisible = true, .dir = "none"},
    {.type = ZembrelDataModel::EdgeType::systemThinkingSame, .preferred = "same"},
    {.type = ZembrelDataModel::EdgeType::systemThinkingOpposite, .preferred = "opposite"},
    {.type = ZembrelDataModel::EdgeType::dontUseSame, .preferred = "same"},
    {.type = ZembrelDataModel::EdgeType::dontUseOpposite, .preferred = "opposite"},
}};

const LegacyEdgeKind& edgeKind(ZembrelDataModel::EdgeType type) {
    for (const LegacyEdgeKind& kind : legacyEdgeKinds)
        if (kind.type == type)
            return kind;
    return legacyEdgeKinds[0];
}

// Text bound for a comment line of the output. The ZGL lexer ends a comment only at a line feed,
// so a lone carriage return would hide in the comment what a viewer shows as a line of its own;
// it becomes a line feed, and the exporter gives every line its own "//". A CR LF stays.
std::string commentText(std::string_view stored) {
    std::string out(stored);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n'))
            out[i] = '\n';
    return out;
}

bool presentAndNotEmpty(const std::optional<std::string>& value) {
    return value && !value->empty();
}

// Attributes read of every gathered object, found by name once per entity: each read then goes
// straight to the value, and a text is read in place.
template <std::size_t N> class AttributesNamed {
public:
    explicit AttributesNamed(const std::array<std::string_view, N>& names) : names_(names) {}

    // The object's attribute of each name, in the names' order.
    const std::array<const objectstore::AttributeDescription*, N>&
    of(const objectstore::ManagedObject& object) {
        if (&object.entity() != entity_) {
            for (std::size_t i = 0; i < N; ++i)
                if (!(found_[i] = object.entity().attribute(names_[i])))
                    throw objectstore::ObjectStoreError::unknownProperty(object.entity().name(),
                                                                         std::string(names_[i]));
            entity_ = &object.entity();
        }
        return found_;
    }

private:
    std::array<std::string_view, N> names_;
    const objectstore::EntityDescription* entity_ = nullptr;
    std::array<const objectstore::AttributeDescription*, N> found_{};
};

// Stable by the key. Each item's key is read once into a list, as every read looks it up in the
// item's stored values. Equal keys are told apart by the items' places, which keeps them in order
// without the buffer a stable sort takes; the items then move into their places along the
// permutation's cycles, without a second list.
template <class Item, class Key> void stableSortBy(std::vector<Item>& items, Key key) {
    using KeyValue = decltype(key(items.front()));
    std::vector<std::pair<KeyValue, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keyed.emplace_back(key(items[i]), i);
    std::sort(keyed.begin(), keyed.end());
    // The item at `i` comes from `keyed[i].second`; an item in place points at itself.
    for (std::size_t start = 0; start < keyed.size(); ++start) {
        if (keyed[start].second == start)
            continue;
        Item moving = std::move(items[start]);
        std::size_t at = start;
        while (keyed[at].second != start) {
            const std::size_t from = keyed[at].second;
            items[at] = std::move(items[from]);
            keyed[at].second = at;
            at = from;
        }
        items[at] = std::move(moving);
        keyed[at].second = at;
    }
}

// Ordered by stored drawing order, then uid; equal ones keep the store's order.
template <class T> class DrawingOrderKey {
public:
    std::pair<std::int64_t, std::int64_t> operator()(const T& item) {
        const auto& [order, uid] = attributes_.of(item);
        return {item.int64Value(*order).value_or(0), item.int64Value(*uid).value_or(0)};
    }

private:
    AttributesNamed<2> attributes_{{T::Keys::drawingOrder, T::Keys::uid}};
};

template <class T> void sortByDrawingOrder(std::vector<const T*>& items) {
    stableSortBy(items, [key = DrawingOrderKey<T>()](const T* item) mutable { return key(*item); });
}

template <class T> void sortByUid(std::vector<const T*>& items) {
    stableSortBy(items, [](const T* item) { return item->uid(); });
}

// The first character lower-cased, the rest unchanged.
std::string lowercasedFirst(std::string_view s) {
    const auto characters = text::characters(s);
    if (characters.empty())
        return {};
    return text::lowercased(characters.front()) + std::string(s.substr(characters.front().size()));
}

std::string synthesisedEdgeTypeId(const TypePair& pair) {
    return lowercasedFirst(pair.from) + "To" + pair.to;
}

// The id of the edge written for a legacy edge: the prefix, then its uid.
constexpr std::string_view edgeIdPrefix = "e";
std::string edgeId(std::int64_t uid) {
    // Written in place: one string per edge, not a second for the digits.
    std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> digits;
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), uid).ptr;
    std::string id(edgeIdPrefix);
    id.append(digits.data(), end);
    return id;
}

// Every id the graph holds: elements of all kinds share one id space.
std::vector<std::string> heldIds(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const zgraph::NodeTypeId& type : graph.nodeTypes())
        ids.push_back(type.id.str());
    for (const zgraph::EdgeType& type : graph.edgeTypes())
        ids.push_back(type.id.id.str());
    for (const zgraph::GroupTypeId& type : graph.groupTypes())
        ids.push_back(type.id.str());
    ids.push_back(Group::root().id.id.str());
    for (const Group& group : graph.groups())
        ids.push_back(group.id.id.str());
    for (const zgraph::NodeId& node : graph.nodes())
        ids.push_back(node.id.str());
    for (const zgraph::Edge& edge : graph.edges())
        ids.push_back(edge.id.id.str());
    return ids;
}

// A cluster converted at the top level: one without a parent, or one at which a cycle of parents
// closes.
struct TopLevelCluster {
    const Cluster* cluster;
    bool closesACycle;
};

// The database's clusters without a parent and, where parents run in a cycle, the cluster at which
// it closes: walking up from each cluster in uid order, the first cluster met twice on one walk.
// Ordered by uid. Every cluster is walked through once, so a cycle costs no more than a chain.
std::vector<TopLevelCluster> topLevelClusters(const Database& database) {
    const ZembrelDataModel::EntitySet<Cluster> all = database.clusters();
    std::vector<const Cluster*> clusters(all.begin(), all.end());
    sortByUid(clusters);
    std::vector<const Cluster*> top;
    std::unordered_set<const Cluster*> closing;
    std::unordered_map<const Cluster*, std::size_t> walkOf;
    for (std::size_t walk = 0; walk < clusters.size(); ++walk) {
        if (!clusters[walk]->parent())
            top.push_back(clusters[walk]);
        for (const Cluster* above = clusters[walk]; above; above = above->parent()) {
            auto [met, first] = walkOf.try_emplace(above, walk);
            if (first)
                continue;
            if (met->second == walk) {
                top.push_back(above);
                closing.insert(above);
            }
            break;
        }
    }
    sortByUid(top);
    std::vector<TopLevelCluster> result;
    for (const Cluster* cluster : top)
        result.push_back({cluster, closing.contains(cluster)});
    return result;
}

// A name the exporter would take for the built-in notation of that key.
bool isRegistryKey(std::string_view name) {
    return zgraph::Notations::NotationRegistry::builtIn().entry(name) != nullptr;
}

// A notation label as notes show it: the label, else the id.
std::string domainName(const Domain& domain) {
    return domain.label().value_or(domain.id().string());
}

// The positions of the kept nodes among the gathered ones, by the nodes' places in the node table:
// the many lookups of the edges' ends read an array, not a hash table.
class GatheredPositions {
public:
    static constexpr std::uint32_t none = 0;

    explicit GatheredPositions(std::size_t places) : slots_(places, none) {}

    void add(std::uint32_t place, std::size_t position) {
        slots_[place] = static_cast<std::uint32_t>(position + 1);
    }

    // The position plus one of the node at the place; none for a node not gathered.
    std::uint32_t find(std::uint32_t place) const { return slots_[place]; }

private:
    std::vector<std::uint32_t> slots_;
};

// The attributes of numbers written with two decimals, made once per number: a document's edges
// mostly share a few widths and weights. A document of many distinct numbers keeps the first ones.
class NumberAttributes {
public:
    explicit NumberAttributes(const zgraph::AttributeDefinition& definition) : definition_(definition) {}

    const zgraph::Attribute& of(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (auto known = made_.find(bits); known != made_.end())
            return known->second;
        zgraph::Attribute attribute = definition_.attributeFromString(text::asString(value, 2));
        if (made_.size() < kept)
            return made_.emplace(bits, std::move(attribute)).first->second;
        spare_.emplace(std::move(attribute));
        return *spare_;
    }

private:
    static constexpr std::size_t kept = 64;
    const zgraph::AttributeDefinition& definition_;
    std::unordered_map<std::uint64_t, zgraph::Attribute> made_;
    std::optional<zgraph::Attribute> spare_;
};

// The values of one node or edge, set together once it is added. Each refers to its definition
// and text, which outlive the set.
class Values {
public:
    void add(const zgraph::AttributeDefinition& definition, std::string_view text) {
        values_.at(count_++) = {&definition, text};
    }
    void add(const zgraph::Attribute& attribute) { add(attribute.definition(), attribute.stringValue()); }

    std::span<const zgraph::ZGraph::ValueText> all() const { return {values_.data(), count_}; }

private:
    // An edge's texts, style, direction, weight and pen width.
    std::array<zgraph::ZGraph::ValueText, 9> values_{};
    std::size_t count_ = 0;
};

} // namespace

// The nodes the conversion meets, each with its type read once: the nodes and the edges' ends ask
// for it again and again, and each read looks the relationship up by name. The database's nodes
// come first, in their context's order; an edge's end outside the database is added when it is met.
class ZGLConverter::NodeTypes {
public:
    explicit NodeTypes(const ZembrelDataModel::EntitySet<Node>& nodes) {
        for (const Node* node : nodes)
            placeOf(*node);
    }

    /// The node's place; a node met for the first time is added.
    std::uint32_t placeOf(const Node& node) {
        if (auto known = places_.find(&node); known != places_.end())
            return known->second;
        if (nodes_.size() >= UINT32_MAX)
            throw std::length_error("too many nodes to convert");
        const auto place = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({&node, node.nodeType()});
        places_.emplace(&node, place);
        return place;
    }
    /// The place of one of the database's nodes.
    std::uint32_t placeOf(const Node& node) const {
        const auto known = places_.find(&node);
        assert(known != places_.end());
        return known->second;
    }

    const NodeType* type(std::uint32_t place) const { return nodes_[place].type; }
    const NodeType* of(const Node& node) const { return type(placeOf(node)); }
    std::size_t size() const { return nodes_.size(); }

private:
    struct Entry {
        const Node* node;
        const NodeType* type;
    };

    std::vector<Entry> nodes_;
    std::unordered_map<const Node*, std::uint32_t> places_;
};

struct ZGLConverter::KeptEdge {
    const Edge* edge;
    /// The ends' places among the node types.
    std::uint32_t from;
    std::uint32_t to;
};

namespace {

template <class Build> ZGraph builtGraph(Build build) {
    try {
        return build();
    } catch (const zgraph::ZError& error) {
        throw ConversionError::graphConstructionFailed(error);
    }
}

std::string writtenZGL(const ZGraph& graph) {
    try {
        return zgraph::ZGLExporter().export_(graph);
    } catch (const zgraph::ZError& error) {
        throw ConversionError::exportFailed(error);
    }
}

} // namespace

struct ZGLConverter::Gathered {
    /// The texts of one record, by their places in its kind's list (NodeText, EdgeText): which are
    /// there and not empty (the bit of each place; an absent text is written as an empty one), and
    /// the piece of the first of them, the others' following it. Most texts of a large document
    /// are absent, so they take nothing. Five bytes of data, so that a gathered edge takes 40.
    struct Texts {
        std::uint32_t first = 0;
        std::uint8_t present = 0;
    };
    enum NodeText : unsigned { nodeLabel, nodeURL, nodeAnnotation };
    enum EdgeText : unsigned { edgeLabel, headLabel, tailLabel, edgeURL, edgeAnnotation };
    static constexpr std::size_t nodeTextCount = nodeAnnotation + 1;
    static constexpr std::size_t edgeTextCount = edgeAnnotation + 1;
    struct Node {
        std::int64_t uid = 0;
        /// In typeNames.
        std::uint32_t type = 0;
        /// In groups, or noGroup for the root group.
        std::uint32_t group = 0;
        Texts texts;
    };
    struct Edge {
        std::int64_t uid = 0;
        std::int64_t weight = 0;
        double width = 0;
        /// In nodes.
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        /// The kind takes a byte of the texts' padding.
        [[no_unique_address]] Texts texts;
        /// In legacyEdgeKinds.
        std::uint8_t kind = 0;
    };
    static_assert(sizeof(Edge) == 40);
    static constexpr std::uint32_t noGroup = UINT32_MAX;

    /// The texts of a record yet to be added, none there so far.
    Texts newTexts() const {
        if (pieces.size() > UINT32_MAX) throw std::length_error("too many texts to gather");
        return {static_cast<std::uint32_t>(pieces.size()), 0};
    }
    /// Adds the text at `place` of the record whose texts `to` are, after those at lower places.
    void add(Texts& to, unsigned place, std::string_view text) {
        if (text.empty())
            return;
        pieces.push_back(texts.keep(text));
        to.present = static_cast<std::uint8_t>(to.present | (1u << place));
    }
    void add(Texts& to, unsigned place, std::optional<std::string_view> text) {
        if (text)
            add(to, place, *text);
    }
    /// The text at `place`; empty when there is none.
    std::string_view text(Texts of, unsigned place) const {
        const unsigned bit = 1u << place;
        if ((of.present & bit) == 0)
            return {};
        return pieces[of.first + static_cast<std::size_t>(std::popcount(of.present & (bit - 1)))];
    }

    ZGraph graph;
    IdentifierMinter minter{idLength};
    /// Every gathered text, in memory that is never moved as it grows, and each one's place: a
    /// record holds where its texts are, not strings of its own.
    objectstore::ValueArena texts;
    std::vector<std::string_view> pieces;
    std::vector<std::string> typeNames;
    std::vector<Group> groups;
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    TypePairs reversedPairs;
    std::string documentName;
    std::string notationName;
    bool needsAnnotation = false;
    ZembrelDataModel::ModelDirection direction{};
    std::vector<std::string> propertyLines;
};

ConversionResult ZGLConverter::convert(const Database& database, const std::string& documentName) const {
    ConversionReport report;
    const ZGraph graph = builtGraph([&] { return buildGraph(database, documentName, report); });
    return ConversionResult(writtenZGL(graph), std::move(report));
}

ConversionResult ZGLConverter::convert(const LegacyDocument& document) const {
    return convert(document.database(), document.documentName());
}

ConversionResult ZGLConverter::convert(std::unique_ptr<const LegacyDocument> document) const {
    ConversionReport report;
    std::optional<ZGraph> graph = builtGraph([&] {
        Gathered gathered = gather(document->database(), document->documentName(), report);
        // Nothing of the document's objects is needed past this point: they go before the graph
        // grows with the nodes and edges, which reuses their memory in place. Trimming it back to
        // the system would only have the graph fault the same pages in again.
        document.reset();
        return finish(std::move(gathered), report);
    });
    // Nor the graph once the text is written.
    std::string zgl = writtenZGL(*graph);
    graph.reset();
    return ConversionResult(std::move(zgl), std::move(report));
}

const Domain* ZGLConverter::primaryNotation(const Database& database, const std::vector<const Node*>& nodes,
                                            const NodeTypes& types, ConversionReport& report) {
    std::unordered_map<const Domain*, std::int64_t> counts;
    std::vector<const Domain*> firstMet;
    // The notation counted for each node type, found once per type: none for the Basics notation.
    std::unordered_map<const NodeType*, const Domain*> countedFor;
    for (const Node* node : nodes) {
        const NodeType* type = types.of(*node);
        auto [counted, first] = countedFor.try_emplace(type, nullptr);
        if (first && type)
            if (const Domain* domain = type->domain(); domain && !LegacyNotationMap::isBasics(*domain))
                counted->second = domain;
        const Domain* domain = counted->second;
        if (!domain)
            continue;
        if (counts[domain]++ == 0)
            firstMet.push_back(domain);
    }
    if (firstMet.empty())
        return nullptr;

    // The store's order of the document's notations first, so that full ties end in it.
    std::vector<const Domain*> ranked;
    std::set<const Domain*> listed;
    for (const Domain* domain : database.domains())
        if (counts.contains(domain) && listed.insert(domain).second)
            ranked.push_back(domain);
    for (const Domain* domain : firstMet)
        if (listed.insert(domain).second)
            ranked.push_back(domain);

    std::stable_sort(ranked.begin(), ranked.end(), [&](const Domain* a, const Domain* b) {
        if (counts[a] != counts[b])
            return counts[a] > counts[b];
        const std::string keyA = a->id().string() + a->label().value_or("");
        const std::string keyB = b->id().string() + b->label().value_or("");
        if (!text::equal(keyA, keyB))
            return text::less(keyA, keyB);
        return a->uid() < b->uid();
    });
    for (std::size_t i = 1; i < ranked.size(); ++i)
        report.notes.push_back(Note::secondaryNotation(domainName(*ranked[i]), counts[ranked[i]]));
    return ranked.front();
}

ZGraph ZGLConverter::buildGraph(const Database& database, const std::string& documentName,
                                ConversionReport& report) {
    return finish(gather(database, documentName, report), report);
}

ZGLConverter::Gathered ZGLConverter::gather(const Database& database, const std::string& documentName,
                                            ConversionReport& report) {
    // Kept and dropped nodes.
    const ZembrelDataModel::EntitySet<Node> allNodes = database.nodes();
    NodeTypes types(allNodes);
    std::vector<const Node*> nodes;
    std::vector<const Node*> typeless;
    for (const Node* node : allNodes)
        (types.of(*node) ? nodes : typeless).push_back(node);
    sortByDrawingOrder(nodes);
    sortByUid(typeless);
    for (const Node* node : typeless)
        report.notes.push_back(Note::dropped("node " + std::to_string(node->uid()), "it has no node type"));

    // The primary notation.
    const Domain* primary = primaryNotation(database, nodes, types, report);
    const std::optional<std::string> builtin =
        primary ? LegacyNotationMap::zglNotation(*primary) : std::optional<std::string>();

    // The graph with its notation.
    ZGraph graph = ZGraph().defineStandardAttributes();
    if (builtin)
        if (const zgraph::NotationEntry* entry =
                zgraph::Notations::NotationRegistry::builtIn().entry(*builtin))
            graph = entry->install(std::move(graph));

    // One ZGL node type per legacy node type, in order of first use. A carried-over name keeps
    // clear of every id the graph holds, and of the Annotation extension's types when some type
    // needs them, which come after the carried-over types.
    std::vector<const NodeType*> usedTypes;
    std::unordered_set<const NodeType*> seenTypes;
    for (const Node* node : nodes)
        if (const NodeType* type = types.of(*node); seenTypes.insert(type).second)
            usedTypes.push_back(type);
    std::vector<std::string> taken = heldIds(graph);
    if (std::ranges::any_of(usedTypes, [&](const NodeType* type) {
            return NodeTypePlan::resolvesToAnnotation(*type, builtin);
        }))
        for (const zgraph::NodeTypeId& type : zgraph::Notations::Annotation::NodeTypes::all())
            taken.push_back(type.id.str());
    NodeTypePlan plan(taken);
    for (const NodeType* type : usedTypes)
        plan.resolve(*type, builtin, report);

    // The carried-over types and the Annotation extension.
    for (const CarriedOverType& type : plan.carried())
        graph = install(type, std::move(graph), report);
    if (plan.needsAnnotation()) {
        graph = zgraph::Notations::Annotation::addNodeTypes(std::move(graph));
        graph = zgraph::Notations::Annotation::addEdgeTypes(std::move(graph));
    }

    // Kept and dropped edges.
    std::vector<KeptEdge> edges;
    std::vector<const Edge*> endless;
    for (const Edge* edge : database.edges()) {
        const Node* from = edge->nodeFrom();
        const Node* to = edge->nodeTo();
        if (!from || !to)
            endless.push_back(edge);
        else if (const std::uint32_t fromAt = types.placeOf(*from), toAt = types.placeOf(*to);
                 types.type(fromAt) && types.type(toAt))
            edges.push_back({edge, fromAt, toAt});
    }
    stableSortBy(edges,
                 [key = DrawingOrderKey<Edge>()](const KeptEdge& kept) mutable { return key(*kept.edge); });
    sortByUid(endless);
    for (const Edge* edge : endless)
        report.notes.push_back(
            Note::dropped("edge " + std::to_string(edge->uid()), "one of its ends is missing"));

    // An edge type for every pair of node types a kept edge joins.
    const NodeTypePlan::Types& planned = plan.types();
    TypePairs reversedPairs;
    std::unordered_map<TypePair, std::int64_t> reversalCounts;
    std::set<std::string> synthesised;
    // The pairs of legacy types whose every later edge is settled: kept as it is (none), or turned
    // round and counted there. Edge types are only ever added, so once a pair fits it stays so.
    std::map<std::pair<const NodeType*, const NodeType*>, std::int64_t*> settled;
    for (const KeptEdge& edge : edges) {
        const std::pair ends{types.type(edge.from), types.type(edge.to)};
        if (auto known = settled.find(ends); known != settled.end()) {
            if (known->second)
                ++*known->second;
            continue;
        }
        auto from = planned.find(ends.first);
        auto to = planned.find(ends.second);
        if (from == planned.end() || to == planned.end()) {
            settled.emplace(ends, nullptr);
            continue;
        }
        TypePair pair{from->second, to->second};
        if (reversedPairs.contains(pair)) {
            std::int64_t& count = reversalCounts[pair];
            ++count;
            settled.emplace(ends, &count);
            continue;
        }
        const zgraph::NodeTypeId fromType(pair.from);
        const zgraph::NodeTypeId toType(pair.to);
        if (!graph.getAllEdgeTypes(fromType, toType).empty()) {
            settled.emplace(ends, nullptr);
            continue;
        }
        if (!graph.getAllEdgeTypes(toType, fromType).empty()) {
            reversedPairs.insert(pair);
            std::int64_t& count = reversalCounts[std::move(pair)];
            count = 1;
            settled.emplace(ends, &count);
            continue;
        }
        // An id another pair took already leaves this pair unsettled: an edge type the other way
        // may still come.
        std::string id = synthesisedEdgeTypeId(pair);
        if (!synthesised.insert(id).second)
            continue;
        graph = std::move(graph).add(zgraph::EdgeType(id, fromType, toType));
        settled.emplace(ends, nullptr);
        report.notes.push_back(Note::edgeTypeSynthesised(pair.from, pair.to, std::move(id)));
    }

    // Reversal notes by the names run together, equal ones by from, then to.
    std::vector<std::pair<TypePair, std::int64_t>> reversals(reversalCounts.begin(), reversalCounts.end());
    std::sort(reversals.begin(), reversals.end(), [](const auto& a, const auto& b) {
        const std::string keyA = a.first.from + a.first.to;
        const std::string keyB = b.first.from + b.first.to;
        if (!text::equal(keyA, keyB))
            return text::less(keyA, keyB);
        if (!text::equal(a.first.from, b.first.from))
            return text::less(a.first.from, b.first.from);
        return text::less(a.first.to, b.first.to);
    });
    for (const auto& [pair, count] : reversals)
        report.notes.push_back(Note::edgeReversed(pair.from, pair.to, count));

    // The notation name; a notation of the document's own when the built-in one does not
    // cover everything.
    std::string notationName = builtin.value_or("");
    if (!plan.carried().empty() || !builtin || !synthesised.empty()) {
        const std::string legacyID = primary ? primary->id().string() : std::string("zembrel");
        const std::string label = primary && primary->label() ? *primary->label() : documentName;
        notationName = LegacyNotationMap::reconstructedName(legacyID, label);
        // The exporter reads a registry key as the built-in notation and would drop the
        // document's own types.
        while (isRegistryKey(notationName))
            notationName += "_";
        if (!builtin) {
            report.notes.push_back(Note::notationReconstructed(
                primary ? domainName(*primary) : std::string("unknown"), notationName));
            const ZembrelDataModel::GraphLogic logic = database.logic();
            const std::string_view logicText = zgraph::readableName(logic);
            if (logicText.empty())
                report.notes.push_back(
                    Note::dropped("diagram logic " + std::to_string(ZembrelDataModel::rawValue(logic)),
                                  "it has no ZGL counterpart"));
            else
                graph = std::move(graph).setGraphAttribute(zgraph::Attribute(
                    Attributes::Group::diagramLogic().asDefinition(), std::string(logicText)));
        } else {
            graph =
                std::move(graph).setGraphAttribute(Attributes::Group::extendsNotation().attribute(*builtin));
        }
    }

    // Groups, and what the nodes and edges take.
    Gathered gathered;
    gathered.graph = std::move(graph);
    gatherStructure(database, nodes, types, edges, planned, gathered, report);
    gathered.reversedPairs = std::move(reversedPairs);
    gathered.documentName = documentName;
    gathered.notationName = std::move(notationName);
    gathered.needsAnnotation = plan.needsAnnotation();
    gathered.direction = database.direction();
    gathered.propertyLines = propertyLines(database);
    return gathered;
}

ZGraph ZGLConverter::finish(Gathered gathered, ConversionReport& report) {
    // Nodes and edges.
    addNodesAndEdges(gathered, report);
    ZGraph graph = std::move(gathered.graph);

    // Graph-level attributes, the header last so that it lists every note.
    IdentifierMinter graphIds(idLength);
    const std::string& documentName = gathered.documentName;
    graph = std::move(graph).setGraphAttribute(
        Attributes::Group::Id().attribute(graphIds.mint(documentName, "zembrelDocument")));
    graph = std::move(graph).setGraphAttribute(Attributes::Group::label().attribute(documentName));
    graph = std::move(graph).setGraphAttribute(Attributes::Group::notation().attribute(gathered.notationName));
    if (gathered.needsAnnotation)
        graph = std::move(graph).setGraphAttribute(Attributes::Group::extensions().attribute("Annotation"));
    const ZembrelDataModel::ModelDirection direction = gathered.direction;
    const std::string_view directionText = zgraph::readableName(direction);
    if (directionText.empty())
        report.notes.push_back(
            Note::dropped("layout direction " + std::to_string(ZembrelDataModel::rawValue(direction)),
                          "it has no ZGL counterpart"));
    else
        graph = std::move(graph).setGraphAttribute(zgraph::Attribute(
            Attributes::Group::layoutDirection().asDefinition(), std::string(directionText)));
    if (auto header = documentHeader(std::move(gathered.propertyLines), report))
        graph = std::move(graph).setGraphAttribute(Attributes::Group::comment().attribute(*header));
    return graph;
}

void ZGLConverter::gatherStructure(const Database& database, const std::vector<const Node*>& nodes,
                                   const NodeTypes& types, const std::vector<KeptEdge>& edges,
                                   const NodeTypePlan::Types& plan, Gathered& into,
                                   ConversionReport& report) {
    // Minted ids keep clear of the ids of other elements: those the graph holds and the edges'.
    IdentifierMinter& minter = into.minter;
    std::vector<std::string> held = heldIds(into.graph);
    minter.reserveCapacity(held.size() + nodes.size());
    for (std::string& id : held)
        minter.reserve(std::move(id));
    using EdgeKeys = Edge::Keys;
    AttributesNamed<1> edgeUid({EdgeKeys::uid});
    for (const KeptEdge& kept : edges) {
        const auto& [uid] = edgeUid.of(*kept.edge);
        minter.reserveNumbered(edgeIdPrefix, kept.edge->int64Value(*uid).value_or(0));
    }
    GroupFor groupFor;

    for (const auto& [cluster, closesACycle] : topLevelClusters(database)) {
        into.graph = addCluster(*cluster, Group::root(), std::move(into.graph), groupFor, minter);
        if (closesACycle)
            report.notes.push_back(
                Note::dropped("parent of cluster " + std::to_string(cluster->uid()),
                              "its parents lead back to it; written as the top-level group '" +
                                  groupFor.at(cluster).id.id + "'"));
    }

    // Room for every text the nodes and edges may have: what is not filled is never touched.
    into.pieces.reserve(Gathered::nodeTextCount * nodes.size() + Gathered::edgeTextCount * edges.size());

    // The kept nodes: those of a planned type.
    std::unordered_map<const NodeType*, std::uint32_t> typeAt;
    std::unordered_map<const Cluster*, std::uint32_t> groupAt;
    GatheredPositions positions(types.size());
    into.nodes.reserve(nodes.size());
    using NodeKeys = Node::Keys;
    AttributesNamed<4> nodeAttributes({NodeKeys::label, NodeKeys::url, NodeKeys::annotation, NodeKeys::uid});
    for (const Node* node : nodes) {
        const std::uint32_t place = types.placeOf(*node);
        const NodeType* type = types.type(place);
        auto planned = type ? plan.find(type) : plan.end();
        if (planned == plan.end())
            continue;
        auto [typed, newType] = typeAt.try_emplace(type, static_cast<std::uint32_t>(into.typeNames.size()));
        if (newType)
            into.typeNames.push_back(planned->second);
        std::uint32_t group = Gathered::noGroup;
        const Cluster* cluster = node->cluster();
        if (auto placed = cluster ? groupFor.find(cluster) : groupFor.end(); placed != groupFor.end()) {
            auto [at, newGroup] = groupAt.try_emplace(cluster, static_cast<std::uint32_t>(into.groups.size()));
            if (newGroup)
                into.groups.push_back(placed->second);
            group = at->second;
        }
        positions.add(place, into.nodes.size());
        const auto& [label, url, annotation, uid] = nodeAttributes.of(*node);
        Gathered::Texts texts = into.newTexts();
        into.add(texts, Gathered::nodeLabel, node->textValue(*label));
        into.add(texts, Gathered::nodeURL, node->textValue(*url));
        into.add(texts, Gathered::nodeAnnotation, node->textValue(*annotation));
        into.nodes.push_back({.uid = node->int64Value(*uid).value_or(0),
                              .type = typed->second,
                              .group = group,
                              .texts = texts});
    }

    // The edges between kept nodes.
    into.edges.reserve(edges.size());
    AttributesNamed<9> edgeAttributes({EdgeKeys::label, EdgeKeys::headLabel, EdgeKeys::tailLabel,
                                       EdgeKeys::url, EdgeKeys::annotation, EdgeKeys::uid, EdgeKeys::weight,
                                       EdgeKeys::width, EdgeKeys::edgeType});
    for (const KeptEdge& kept : edges) {
        const Edge* edge = kept.edge;
        const std::uint32_t from = positions.find(kept.from);
        const std::uint32_t to = positions.find(kept.to);
        if (from == GatheredPositions::none || to == GatheredPositions::none)
            continue;
        const auto& [label, headLabel, tailLabel, url, annotation, uid, weight, width, type] =
            edgeAttributes.of(*edge);
        Gathered::Texts texts = into.newTexts();
        into.add(texts, Gathered::edgeLabel, edge->textValue(*label));
        into.add(texts, Gathered::headLabel, edge->textValue(*headLabel));
        into.add(texts, Gathered::tailLabel, edge->textValue(*tailLabel));
        into.add(texts, Gathered::edgeURL, edge->textValue(*url));
        into.add(texts, Gathered::edgeAnnotation, edge->textValue(*annotation));
        const auto kind = static_cast<ZembrelDataModel::EdgeType>(edge->int64Value(*type).value_or(0));
        into.edges.push_back({.uid = edge->int64Value(*uid).value_or(0),
                              .weight = edge->int64Value(*weight).value_or(0),
                              .width = edge->doubleValue(*width).value_or(0.0),
                              .from = from - 1,
                              .to = to - 1,
                              .texts = texts,
                              .kind = static_cast<std::uint8_t>(&edgeKind(kind) - legacyEdgeKinds.data())});
    }
}

void ZGLConverter::addNodesAndEdges(Gathered& gathered, ConversionReport& report) {
    ZGraph& graph = gathered.graph;
    IdentifierMinter& minter = gathered.minter;

    std::vector<zgraph::NodeTypeId> typeIds(gathered.typeNames.begin(), gathered.typeNames.end());
    // What an edge reads of each of its ends, side by side: one cache miss per end of a large
    // document's edges, not one for the id and one for the type.
    struct Placed {
        zgraph::NodeId id;
        std::uint32_t type;
    };
    std::vector<Placed> placed;
    placed.reserve(gathered.nodes.size());
    for (const Gathered::Node& node : gathered.nodes) {
        const std::string_view text = gathered.text(node.texts, Gathered::nodeLabel);
        zgraph::NodeId id(minter.mint(text, [&] { return "n" + std::to_string(node.uid); }));
        const Group& group = node.group == Gathered::noGroup ? Group::root() : gathered.groups[node.group];
        graph = std::move(graph).add(id, typeIds[node.type], group);

        Values values;
        values.add(untypedDefinition<&Attributes::Node::label>(), text);
        if (const std::string_view url = gathered.text(node.texts, Gathered::nodeURL); !url.empty())
            values.add(untypedDefinition<&Attributes::Node::url>(), url);
        std::string comment;
        if (const std::string_view annotation = gathered.text(node.texts, Gathered::nodeAnnotation);
            !annotation.empty()) {
            comment = commentText(annotation);
            values.add(untypedDefinition<&Attributes::Node::comment>(), comment);
        }
        graph = std::move(graph).setValues(id, values.all());
        placed.push_back({std::move(id), node.type});
    }

    // What every edge between nodes of two types shares, found once per pair: whether it is turned
    // round, the types of its ends as written, the edge types that fit them, and the one each kind
    // of edge takes. The graph's edge types stay as they are while edges are added.
    struct Ends {
        bool turnedRound = false;
        zgraph::NodeTypeId sourceType;
        zgraph::NodeTypeId targetType;
        std::vector<zgraph::EdgeType> fitting;
        std::array<std::optional<const zgraph::EdgeType*>, legacyEdgeKinds.size()> chosen;
    };
    std::map<std::pair<std::uint32_t, std::uint32_t>, Ends> endsByTypes;

    // The values edges share, made once.
    std::array<std::optional<zgraph::Attribute>, legacyEdgeKinds.size()> dirOfKind;
    for (std::size_t k = 0; k < legacyEdgeKinds.size(); ++k)
        if (!legacyEdgeKinds[k].dir.empty())
            dirOfKind[k] = untypedDefinition<&Attributes::Edge::dir>().attributeFromString(
                std::string(legacyEdgeKinds[k].dir));
    const zgraph::Attribute invisible =
        Attributes::Edge::style().attribute(Attributes::Edge::StyleType::invis);
    NumberAttributes weights(untypedDefinition<&Attributes::Edge::weight>());
    NumberAttributes widths(untypedDefinition<&Attributes::Edge::penwidth>());

    for (const Gathered::Edge& edge : gathered.edges) {
        const Placed& from = placed[edge.from];
        const Placed& to = placed[edge.to];
        auto [found, first] = endsByTypes.try_emplace({from.type, to.type});
        Ends& ends = found->second;
        if (first) {
            const std::string& fromType = gathered.typeNames[from.type];
            const std::string& toType = gathered.typeNames[to.type];
            ends.turnedRound = gathered.reversedPairs.contains(TypePair{fromType, toType});
            ends.sourceType = zgraph::NodeTypeId(ends.turnedRound ? toType : fromType);
            ends.targetType = zgraph::NodeTypeId(ends.turnedRound ? fromType : toType);
            ends.fitting = graph.getAllEdgeTypes(ends.sourceType, ends.targetType);
        }
        const bool turnedRound = ends.turnedRound;
        const zgraph::NodeId& source = turnedRound ? to.id : from.id;
        const zgraph::NodeId& target = turnedRound ? from.id : to.id;
        const LegacyEdgeKind& kind = legacyEdgeKinds[edge.kind];
        std::optional<const zgraph::EdgeType*>& chosenForKind = ends.chosen[edge.kind];
        if (!chosenForKind)
            chosenForKind = choose(ends.fitting, kind.preferred);
        const zgraph::EdgeType* chosen = *chosenForKind;
        if (!chosen) {
            report.notes.push_back(Note::dropped("edge " + std::to_string(edge.uid),
                                                 "no edge type connects " + ends.sourceType.id + " to " +
                                                     ends.targetType.id));
            continue;
        }
        const zgraph::Edge written(zgraph::EdgeId(edgeId(edge.uid)), source, target);
        graph = std::move(graph).add(written, *chosen);

        Values values;
        auto addText = [&](const zgraph::AttributeDefinition& definition, Gathered::EdgeText place) {
            if (const std::string_view value = gathered.text(edge.texts, place); !value.empty())
                values.add(definition, value);
        };
        addText(untypedDefinition<&Attributes::Edge::label>(), Gathered::edgeLabel);
        addText(untypedDefinition<&Attributes::Edge::headLabel>(), turnedRound ? Gathered::tailLabel : Gathered::headLabel);
        addText(untypedDefinition<&Attributes::Edge::tailLabel>(), turnedRound ? Gathered::headLabel : Gathered::tailLabel);
        addText(untypedDefinition<&Attributes::Edge::url>(), Gathered::edgeURL);
        std::string comment;
        if (const std::string_view annotation = gathered.text(edge.texts, Gathered::edgeAnnotation);
            !annotation.empty()) {
            comment = commentText(annotation);
            values.add(untypedDefinition<&Attributes::Edge::comment>(), comment);
        }

        if (kind.invisible)
            values.add(invisible);
        if (const std::optional<zgraph::Attribute>& dir = dirOfKind[edge.kind])
            values.add(*dir);
        if (edge.weight >= 2)
            values.add(weights.of(static_cast<double>(edge.weight)));
        const double width = edge.width;
        if (!std::isfinite(width))
            report.notes.push_back(
                Note::dropped("pen width of edge " + std::to_string(edge.uid), "it is not a finite number"));
        else if (width > 0 && width != 1.5)
            values.add(widths.of(width));
        graph = std::move(graph).setValues(written.id, values.all());
    }
}

ZGraph ZGLConverter::addCluster(const Cluster& cluster, const Group& parent, ZGraph graph, GroupFor& groupFor,
                                IdentifierMinter& minter) {
    // An explicit work list: documents may nest clusters deeper than a call stack reaches.
    std::vector<std::pair<const Cluster*, Group>> pending{{&cluster, parent}};
    while (!pending.empty()) {
        auto [current, under] = std::move(pending.back());
        pending.pop_back();
        if (groupFor.contains(current))
            continue;

        const std::string id =
            minter.mint(current->label(), [cluster = current] { return "group" + std::to_string(cluster->uid()); });
        const Group group(id);
        graph = std::move(graph).add(group, under);
        groupFor.emplace(current, group);

        graph = std::move(graph).set(group, Attributes::Group::Id().attribute(id));
        graph =
            std::move(graph).set(group, Attributes::Group::label().attribute(current->label().value_or(id)));
        if (current->isFolded())
            graph = std::move(graph).set(group, Attributes::Group::isFolded().attribute(true));
        if (auto color = srgbColor(current->color()))
            graph = std::move(graph).set(group, Attributes::Group::color().attribute(*color));
        if (auto annotation = current->annotation(); presentAndNotEmpty(annotation))
            graph =
                std::move(graph).set(group, Attributes::Group::comment().attribute(commentText(*annotation)));

        std::vector<const Cluster*> children(current->clusters().begin(), current->clusters().end());
        sortByUid(children);
        // Last pushed, first added: the smallest uid comes next, with all of its nesting.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, group);
    }
    return graph;
}

const zgraph::EdgeType* ZGLConverter::choose(const std::vector<zgraph::EdgeType>& from,
                                             std::string_view preferred) {
    if (from.empty())
        return nullptr;
    if (from.size() == 1)
        return &from.front();
    if (!preferred.empty())
        for (const zgraph::EdgeType& candidate : from)
            if (text::equal(candidate.id.id, preferred))
                return &candidate;
    return &from.front();
}

std::optional<std::string> ZGLConverter::documentHeader(const Database& database,
                                                        const ConversionReport& report) {
    return documentHeader(propertyLines(database), report);
}

std::vector<std::string> ZGLConverter::propertyLines(const Database& database) {
    const std::array<std::pair<std::string_view, std::string>, 4> properties{{
        {"Author", database.docAuthor()},
        {"Version", database.docVersion()},
        {"Keywords", database.docKeywords()},
        {"Comments", database.docComments()},
    }};
    std::vector<std::string> lines;
    for (const auto& [key, value] : properties) {
        const std::string_view trimmed = text::trimmingWhitespace(value);
        if (!trimmed.empty())
            lines.push_back(std::string(key) + ": " + std::string(trimmed));
    }
    return lines;
}

std::optional<std::string> ZGLConverter::documentHeader(std::vector<std::string> lines,
                                                        const ConversionReport& report) {
    if (!report.isClean()) {
        if (!lines.empty())
            lines.emplace_back();
        lines.emplace_back("Converted from a legacy Zembrel document. Notes:");
        for (const Note& note : report.notes)
            lines.push_back("  - " + note.description());
    }
    if (lines.empty())
        return std::nullopt;
    // Notes carry labels too, so the whole header is comment text.
    return commentText(text::join(lines, "\n"));
}

} // namespace ZembrelLegacyImport
