#include "zgl/zgl_exporter.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_structure_traverser.hpp"
#include "model/in_order_cursor.hpp"
#include "model/inherited_values.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/notation_registry.hpp"
#include "text/text.hpp"
#include "zgl/attribute_export_filter.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/zgl_export_text.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

namespace {

using namespace std::string_view_literals;

using GraphExportOrderPreservation::HeldEdge;

// Indentation carries no meaning, so past this depth lines stay where they are: a deeply nested
// document grows with its content, not with the square of its depth.
constexpr int deepestIndentation = 32;

std::size_t tabCount(int depth) { return static_cast<std::size_t>(std::clamp(depth, 0, deepestIndentation)); }

std::string_view tabs(int depth) {
    static constexpr std::string_view all = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    static_assert(all.size() == static_cast<std::size_t>(deepestIndentation));
    return all.substr(0, tabCount(depth));
}

// Only values the reader resolves for the graph target belong on graph and group lines: node and
// edge values there are already written on each node and edge.
ValueTable graphTargetOnly(const ValueTable& values, const DefinitionTable& definitions) {
    ValueTable kept;
    for (const auto& [id, value] : values) {
        auto definition = definitions.find(id);
        if (definition != definitions.end() && definition->second.target == AttributeTarget::graph)
            kept.emplace(id, value);
    }
    return kept;
}

// The definitions of the given ids with the default replaced by what a reader gets instead.
DefinitionTable measuredAgainst(const ValueTable& values, const DefinitionTable& definitions,
                                const std::function<std::optional<std::string>(const AttributeDefinition&)>& readerGets) {
    DefinitionTable table;
    for (const auto& [id, value] : values) {
        auto definition = definitions.find(id);
        if (definition == definitions.end()) continue;
        AttributeDefinition measured = definition->second;
        if (auto gets = readerGets(measured)) measured.defaultValue = std::move(*gets);
        table.emplace(id, std::move(measured));
    }
    return table;
}

void appendAttributeLines(std::string& out, const ValueTable& values, const ZGraph& graph, std::string_view indentation) {
    for (const auto& [id, value] : ZGLExportText::sortedForOutput(values, graph)) {
        out.append(indentation).append(ZGLExportText::key(id, graph)).append(": ");
        ZGLExportText::appendValue(out, value);
        out += '\n';
    }
}

std::optional<std::string> valueOf(const ValueTable& values, const AttributeId& id) {
    auto found = values.find(id);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

// What group lines leave out of their values: written otherwise, or by the reader.
const std::set<AttributeId>& groupExcluded() {
    static const std::set<AttributeId> excluded = [] {
        std::set<AttributeId> ids = CommentAttributes::group();
        for (const auto* id : {&Attributes::Group::label().id, &Attributes::Group::Id().id, &Attributes::Edge::label().id,
                               &Attributes::Group::isFolded().id})
            ids.insert(*id);
        return ids;
    }();
    return excluded;
}

// What writing the nodes and edges asks again and again, found once per export: the values
// elements inherit from their groups, the written keys, whether a pair of node types has exactly
// one edge type. Entries are views into the graph, which stays unchanged while the export runs.
class ElementLookups {
public:
    explicit ElementLookups(const ZGraph& graph)
        : graph_(graph), inherited_(graph), onlyRoot_(graph.groupStructure().subGroups().size() == 1) {
        nodeExcluded_ = CommentAttributes::node();
        nodeExcluded_.insert(Attributes::Node::label().id);
        edgeExcluded_ = CommentAttributes::edge();
        edgeExcluded_.insert(Attributes::Edge::label().id);
    }

    [[nodiscard]] const ZGraph& graph() const { return graph_; }

    /// The element's own values; nullptr when it has no item entry. The walk meets groups and
    /// nodes in the order they were added, mostly: their entries one after another.
    [[nodiscard]] const ItemValues* entry(std::string_view id) { return items_.find(id); }
    /// The same, empty when it has no item entry.
    [[nodiscard]] const ItemValues& values(std::string_view id) {
        const ItemValues* found = entry(id);
        return found != nullptr ? *found : none_;
    }

    /// An element's own comment, trailing comment and label, as `collect` finds them, and its
    /// effective label, its own or its groups' or its type's.
    struct OwnTexts {
        std::string_view comment;
        std::string_view trailingComment;
        std::optional<std::string_view> label;
        std::optional<std::string_view> effectiveLabel;
    };

    /// Makes the element's effective values current: its own over its groups' (the group layer)
    /// over its type's, by id, as `ZGraph::getAttributes` gives them. Its own texts of the target
    /// are found on the way.
    void collect(const ItemValues& type, const ValueTable& groups, const ItemValues& own, AttributeTarget target) {
        // Elements of one type in one group share the two outer layers: those are merged once.
        const std::vector<Effective>& outer = layers(type, groups);
        effective_.clear();
        own_ = OwnTexts{};
        auto l = outer.begin();
        auto o = own.begin();
        while (l != outer.end() || o != own.end()) {
            const std::weak_ordering order = l == outer.end()  ? std::weak_ordering::greater
                                             : o == own.end() ? std::weak_ordering::less
                                                              : *l->id <=> o->first;
            if (order < 0) {
                if (l->facts->role(target) == Role::label) own_.effectiveLabel = l->value;
                effective_.push_back(*l++);
                continue;
            }
            // The outer layers' spelling of the id where they hold it, with the element's own value.
            Effective entry = order > 0 ? Effective{&o->first, &ownFacts(seenOwn_, o - own.begin(), o->first), {}, std::nullopt} : *l++;
            entry.value = o->second.view();
            entry.own = true;
            ++o;
            effective_.push_back(entry);
            switch (entry.facts->role(target)) {
            case Role::comment: own_.comment = entry.value; break;
            case Role::trailingComment: own_.trailingComment = entry.value; break;
            case Role::label: own_.label = own_.effectiveLabel = entry.value; break;
            case Role::none: break;
            }
        }
    }

    /// The own texts of the element `collect` was last given.
    [[nodiscard]] const OwnTexts& own() const { return own_; }

    /// Appends " [key: value, ...]" for the effective values a document must carry against the
    /// type, sorted by key (equal keys by id), or nothing.
    void appendAttributeList(std::string& out, AttributeTarget target) {
        kept_.clear();
        for (const Effective& entry : effective_)
            if (entry.own ? worthWriting(entry, target) : entry.keptAlone[target == AttributeTarget::node ? 0 : 1])
                kept_.push_back({entry.facts, entry.id, entry.value});
        if (kept_.empty()) return;
        std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) {
            if (a.facts->key != b.facts->key) return a.facts->key < b.facts->key;
            return *a.id < *b.id;
        });
        for (const Kept& entry : kept_)
            if (!entry.facts->keyChecked) {
                ZGLExportText::requireIdentifier(entry.facts->key);
                entry.facts->keyChecked = true;
            }
        out += " ["sv;
        for (const Kept& entry : kept_) {
            if (&entry != &kept_.front()) out += ", "sv;
            out.append(entry.facts->key).append(": "sv);
            appendValue(out, *entry.facts, entry.value);
        }
        out += ']';
    }

    /// What groups inherit, kept for the whole export: the group lines and the edges' deepest
    /// common groups ask it too.
    [[nodiscard]] InheritedValues& inherited() { return inherited_; }

    /// The group layer of the nodes of a group that holds some, found while the walk is in the
    /// group. Its edge layer is found with it: edges mostly join nodes of one group or of groups
    /// around each other, and are written after every group, when what a deep document holds of
    /// the group has long left the cache.
    /// Given the group's place in the structure and its own values where they are known.
    [[nodiscard]] const ValueTable& nodeLayer(const Group& group, std::optional<std::size_t> at, const ItemValues* own) {
        const auto layer = [&](AttributeTarget target) -> const ValueTable& {
            return at ? inherited_.groupLayer(*at, own, target) : inherited_.groupLayer(group, target);
        };
        if (!onlyRoot_) (void)layer(AttributeTarget::edge);
        return layer(AttributeTarget::node);
    }

    /// The group layer of the edge's deepest group that holds both ends.
    [[nodiscard]] const ValueTable& edgeLayer(const HeldEdge& held) {
        // Where the root group is the only one, it holds every node: the export places them all.
        if (onlyRoot_) {
            if (rootEdgeLayer_ == nullptr) rootEdgeLayer_ = &inherited_.groupLayer(Group::root(), AttributeTarget::edge);
            return *rootEdgeLayer_;
        }
        const End& from = end(held.from, held.edge.from);
        const End& to = end(held.to, held.edge.to);
        if (from.groupAt == End::none || to.groupAt == End::none) return inherited_.edgeLayer(held.edge);
        return inherited_.edgeLayer(from.groupAt, to.groupAt);
    }

    /// A node or edge type's own values, and whether its id passed the identifier check.
    struct TypeFacts {
        const ItemValues* values = nullptr;
        bool checked = false;
    };
    /// Found once per type.
    [[nodiscard]] TypeFacts& type(std::string_view id) {
        auto known = types_.find(id);
        if (known == types_.end()) {
            // Types lie apart from the elements: looked up, so that the walk's cursor stays where it is.
            const auto item = graph_.ads().items.find(id);
            known = types_.emplace(std::string(id), TypeFacts{item == graph_.ads().items.end() ? &none_ : &item->second}).first;
        }
        return known->second;
    }

    /// A node's type as the graph gives it, with its facts.
    struct NodeType {
        const NodeTypeId* id = nullptr;
        TypeFacts* facts = nullptr;
        std::uint32_t at = 0; // in `endTypes_`
    };
    /// What `TypedGraph::nodeType` gives for the node; nullptr for none.
    [[nodiscard]] const NodeType* nodeType(const NodeId& node) {
        // The mapping holds the type's text once for all its nodes: what is known of the type is
        // found by where that text lies.
        const NodeTypeId* held = graph_.typedGraph().nodeTypeMapping().one(node);
        if (held == nullptr) return nullptr;
        auto known = nodeTypes_.find(held);
        if (known == nodeTypes_.end()) {
            const bool typed = graph_.typedGraph().nodeType(node).has_value();
            known = nodeTypes_.emplace(held, typed ? NodeType{held, &type(held->id), static_cast<std::uint32_t>(endTypes_.size())} : NodeType{})
                        .first;
            if (typed) endTypes_.push_back(&known->second);
        }
        return known->second.id == nullptr ? nullptr : &known->second;
    }

    /// The place of a group in the structure as an edge's end keeps it: none where the root group
    /// is the only one, or where the structure does not know the group.
    [[nodiscard]] std::uint32_t groupPlace(std::optional<std::size_t> at) const {
        if (onlyRoot_) return End::none;
        return at && *at < End::none ? static_cast<std::uint32_t>(*at) : End::none;
    }

    /// The definition of a group's own value found at the place among its values, when a group line
    /// may write it: a persistent value of the graph target that the line does not write otherwise.
    [[nodiscard]] const AttributeDefinition* groupLineDefinition(std::ptrdiff_t at, const AttributeId& id) {
        const IdFacts& found = ownFacts(seenGroupOwn_, at, id);
        if (found.definition == nullptr || found.definition->target != AttributeTarget::graph) return nullptr;
        return AttributeExportFilter::writable(found.definition, found.excludedForGroup) ? found.definition : nullptr;
    }

    /// Keeps what edges ask of a node the walk writes, found there anyway: its type and the place
    /// of the group that holds it.
    void noteNode(std::optional<std::int64_t> vertex, const NodeType& type, std::uint32_t groupAt) {
        if (vertex) endAt(static_cast<std::size_t>(*vertex)) = End::of(&type, groupAt);
    }

    /// An edge's type as the graph gives it, with its facts.
    struct EdgeTypeFacts {
        EdgeType type;
        TypeFacts* facts = nullptr;
    };
    /// `ZGraph::edgeType(edge)`, with its failures.
    [[nodiscard]] const EdgeTypeFacts& edgeType(const Edge& edge) {
        const EdgeTypeId* held = edgeTypeEntries_.find(edge.id);
        auto known = held == nullptr ? edgeTypes_.end() : edgeTypes_.find(held);
        if (known == edgeTypes_.end()) {
            EdgeType found = graph_.edgeType(edge);
            TypeFacts* facts = &type(found.id.id);
            known = edgeTypes_.emplace(held, EdgeTypeFacts{std::move(found), facts}).first;
        }
        return known->second;
    }

    /// Whether exactly one edge type joins the types of the edge's ends. Fails as
    /// `ZGraph::getAllEdgeTypes` does.
    [[nodiscard]] bool exactlyOneEdgeType(const HeldEdge& held) {
        const Edge& edge = held.edge;
        const NodeType* from = typeOf(end(held.from, edge.from));
        const NodeType* to = typeOf(end(held.to, edge.to));
        if (from == nullptr || to == nullptr) return graph_.getAllEdgeTypes(edge.from, edge.to).size() == 1;
        // Equal type ids share their facts.
        const std::pair<const TypeFacts*, const TypeFacts*> pair(from->facts, to->facts);
        auto known = oneEdgeType_.find(pair);
        if (known == oneEdgeType_.end())
            known = oneEdgeType_.emplace(pair, graph_.getAllEdgeTypes(*from->id, *to->id).size() == 1).first;
        return known->second;
    }

private:
    // What an id holds of an element of a target that is written apart from its values.
    enum class Role { none, comment, trailingComment, label };
    // What the export needs of an attribute id, found once per id.
    struct IdFacts {
        Role nodeRole = Role::none;
        Role edgeRole = Role::none;
        [[nodiscard]] Role role(AttributeTarget target) const { return target == AttributeTarget::node ? nodeRole : edgeRole; }
        const AttributeDefinition* definition = nullptr;
        bool excludedForNode = false;
        bool excludedForEdge = false;
        bool excludedForGroup = false; // from a group line
        std::string key; // the written key of a defined id
        bool keyChecked = false; // an identifier
        // The written forms of short values met lately under the id: an id mostly takes a few
        // values, each written again and again.
        struct Written {
            std::string value;
            std::string text;
        };
        std::array<Written, 4> written;
        std::size_t writtenCount = 0;
        std::size_t writtenNext = 0;
    };
    struct Effective {
        const AttributeId* id;
        IdFacts* facts;
        std::string_view value;
        std::optional<std::string_view> typeValue; // what the type holds itself
        bool own = false; // the element's own value
        // Of an entry of the outer layers: whether a node, respectively an edge, writes it.
        std::array<bool, 2> keptAlone{};
    };
    struct Kept {
        IdFacts* facts;
        const AttributeId* id;
        std::string_view value;
    };

    // The type's values and the group layer's merged by id: for an id in both, the group's value
    // under the type's spelling. Both stay where they are while the export runs.
    const std::vector<Effective>& layers(const ItemValues& type, const ValueTable& groups) {
        const std::pair<const ItemValues*, const ValueTable*> key(&type, &groups);
        if (lastLayers_ != nullptr && lastLayersKey_ == key) return *lastLayers_;
        auto known = layers_.find(key);
        if (known == layers_.end()) {
            std::vector<Effective> merged;
            auto t = type.begin();
            auto g = groups.begin();
            while (t != type.end() || g != groups.end()) {
                const std::weak_ordering order = t == type.end()      ? std::weak_ordering::greater
                                                 : g == groups.end() ? std::weak_ordering::less
                                                                     : t->first <=> g->first;
                if (order > 0) {
                    merged.push_back({&g->first, &facts(g->first), g->second, std::nullopt});
                    ++g;
                    continue;
                }
                Effective entry{&t->first, &facts(t->first), t->second.view(), t->second.view()};
                ++t;
                if (order == 0) entry.value = (g++)->second;
                merged.push_back(entry);
            }
            // What the outer layers alone hold is the same for every element that shares them.
            for (Effective& entry : merged)
                entry.keptAlone = {worthWriting(entry, AttributeTarget::node), worthWriting(entry, AttributeTarget::edge)};
            known = layers_.emplace(key, std::move(merged)).first;
        }
        lastLayersKey_ = key;
        lastLayers_ = &known->second;
        return known->second;
    }

    static bool worthWriting(const Effective& entry, AttributeTarget target) {
        const bool excluded = target == AttributeTarget::node ? entry.facts->excludedForNode : entry.facts->excludedForEdge;
        return AttributeExportFilter::worthWriting(entry.facts->definition, excluded, entry.value, entry.typeValue);
    }

    static void appendValue(std::string& out, IdFacts& facts, std::string_view value) {
        for (std::size_t i = 0; i < facts.writtenCount; ++i)
            if (facts.written[i].value == value) {
                out += facts.written[i].text;
                return;
            }
        const std::size_t start = out.size();
        ZGLExportText::appendValue(out, value);
        // A long value rarely comes again.
        constexpr std::size_t longestKept = 15;
        if (value.size() > longestKept) return;
        IdFacts::Written& slot = facts.written[facts.writtenNext];
        slot.value.assign(value);
        slot.text.assign(out, start);
        facts.writtenNext = (facts.writtenNext + 1) % facts.written.size();
        facts.writtenCount = std::max(facts.writtenCount, facts.writtenNext == 0 ? facts.written.size() : facts.writtenNext);
    }

    // What edges ask of a node: its type and its group's place, found once per node.
    // Eight bytes, one per node of the graph.
    struct End {
        static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
        static constexpr std::uint32_t unknown = 0;
        static constexpr std::uint32_t untyped = 1;
        std::uint32_t type = unknown; // else untyped, or 2 + the type's place in `endTypes_`
        std::uint32_t groupAt = none;
        [[nodiscard]] static End of(const NodeType* type, std::uint32_t groupAt) {
            return End{type == nullptr ? untyped : 2 + type->at, groupAt};
        }
    };
    [[nodiscard]] const NodeType* typeOf(const End& end) const { return end.type < 2 ? nullptr : endTypes_[end.type - 2]; }
    // By the node's place among the graph's nodes, as a held edge gives it.
    const End& end(std::int32_t vertex, const NodeId& node) {
        if (vertex < 0) {
            scratchEnd_ = found(node);
            return scratchEnd_;
        }
        End& known = endAt(static_cast<std::size_t>(vertex));
        if (known.type == End::unknown) known = found(node);
        return known;
    }
    End& endAt(std::size_t vertex) {
        if (ends_.empty()) ends_.resize(graph_.typedGraph().graph().vertices().size());
        if (vertex >= ends_.size()) ends_.resize(vertex + 1);
        return ends_[vertex];
    }
    End found(const NodeId& node) {
        End made = End::of(nodeType(node), End::none);
        if (!onlyRoot_)
            if (const std::optional<std::size_t> at = inherited_.place(node); at && *at < End::none)
                made.groupAt = static_cast<std::uint32_t>(*at);
        return made;
    }

    // `facts` of the element's own entry at the place: an entry there mostly has the id, in the
    // same bytes, that the last element had there, or else one of the last few met there, which
    // a comparison of bytes finds sooner than a hash.
    struct SeenOwn {
        std::array<std::pair<const AttributeId*, IdFacts*>, 8> ids{};
        std::size_t count = 0;
        std::size_t last = 0; // of the last id found or taken
    };
    IdFacts& ownFacts(std::vector<SeenOwn>& seenAt, std::ptrdiff_t at, const AttributeId& id) {
        const auto k = static_cast<std::size_t>(at);
        if (k >= seenAt.size()) seenAt.resize(k + 1);
        SeenOwn& seen = seenAt[k];
        if (seen.count != 0 && text::sameBytes(seen.ids[seen.last].first->id, id.id)) return *seen.ids[seen.last].second;
        for (std::size_t i = 0; i < seen.count; ++i)
            if (text::sameBytes(seen.ids[i].first->id, id.id)) {
                seen.last = i;
                return *seen.ids[i].second;
            }
        IdFacts& found = facts(id);
        seen.last = seen.count < seen.ids.size() ? seen.count++ : (seen.last + 1) % seen.ids.size();
        seen.ids[seen.last] = {&id, &found};
        return found;
    }

    IdFacts& facts(const AttributeId& id) {
        auto known = facts_.find(id.id.view());
        if (known == facts_.end()) {
            IdFacts made;
            if (auto definition = graph_.attributeDefinitions().find(id); definition != graph_.attributeDefinitions().end()) {
                made.definition = &definition->second;
                made.key = definition->second.zglKey();
            }
            const auto role = [&id](const AttributeId& comment, const AttributeId& trailing, const AttributeId& label) {
                return id == comment ? Role::comment : id == trailing ? Role::trailingComment : id == label ? Role::label : Role::none;
            };
            made.nodeRole = role(Attributes::Node::comment().id, Attributes::Node::trailingComment().id, Attributes::Node::label().id);
            made.edgeRole = role(Attributes::Edge::comment().id, Attributes::Edge::trailingComment().id, Attributes::Edge::label().id);
            made.excludedForNode = nodeExcluded_.contains(id);
            made.excludedForEdge = edgeExcluded_.contains(id);
            made.excludedForGroup = groupExcluded().contains(id);
            known = facts_.emplace(id.id.str(), std::move(made)).first;
        }
        return known->second;
    }

    const ZGraph& graph_;
    const ItemValues none_;
    std::set<AttributeId> nodeExcluded_;
    std::set<AttributeId> edgeExcluded_;
    InheritedValues inherited_;
    bool onlyRoot_;
    // The group layers stay where they are while the export runs.
    const ValueTable* rootEdgeLayer_ = nullptr;
    // Keyed by canonical text, as the definitions are.
    std::unordered_map<std::string, IdFacts, text::Hash, text::Equal> facts_;
    std::unordered_map<std::string, TypeFacts, text::Hash, text::Equal> types_;
    // By where the graph's type mappings hold the type's text.
    std::unordered_map<const NodeTypeId*, NodeType> nodeTypes_;
    std::vector<const NodeType*> endTypes_; // the typed entries of `nodeTypes_`, as ends name them
    std::unordered_map<const EdgeTypeId*, EdgeTypeFacts> edgeTypes_;
    // `one(edge)` of the edge type mapping, whose entries edges written in the order they were
    // added meet one after another.
    InOrderCursor<TypedGraph::EdgeTypeMapping::BackView> edgeTypeEntries_{graph_.typedGraph().edgeTypeMapping().manyToOne()};
    InOrderCursor<const ItemTable&> items_{graph_.ads().items};
    std::vector<End> ends_;
    End scratchEnd_;
    // Whether a pair of node types has exactly one edge type.
    std::map<std::pair<const TypeFacts*, const TypeFacts*>, bool> oneEdgeType_;
    // The merged outer layers by the tables they come from, the last asked apart.
    std::map<std::pair<const ItemValues*, const ValueTable*>, std::vector<Effective>> layers_;
    std::pair<const ItemValues*, const ValueTable*> lastLayersKey_;
    const std::vector<Effective>* lastLayers_ = nullptr;
    // Reused from element to element.
    std::vector<Effective> effective_;
    std::vector<Kept> kept_;
    OwnTexts own_;
    std::vector<SeenOwn> seenOwn_; // of nodes and edges
    std::vector<SeenOwn> seenGroupOwn_;
};

// A group the walk is in, with what is known of it: its place in the structure (none where the
// structure does not know it), its own values (nullptr: not looked up, or none), and the group
// layer of its nodes once asked.
struct OpenGroup {
    Group group;
    std::optional<std::size_t> at;
    const ItemValues* own = nullptr;
    const ValueTable* nodeLayer = nullptr;
};

// The group, entered from `parent`, the group the walk is in.
OpenGroup writeGroupEnter(std::string& out, const Group& group, const OpenGroup& parent, int indent, ElementLookups& lookups) {
    const ZGraph& graph = lookups.graph();
    InheritedValues& inherited = lookups.inherited();
    const std::string_view indentation = tabs(indent);
    const OpenGroup entered{group, inherited.place(group), lookups.entry(group.id.id)};
    if (entered.at && parent.at) inherited.enter(*entered.at, *parent.at);
    const ItemValues& own = entered.own != nullptr ? *entered.own : lookups.values(group.id.id);
    // A group's own value is what it inherits: only a group without one asks the groups around it.
    const auto effective = [&](const AttributeDefinition& definition) {
        const auto found = own.find(definition.id);
        if (found != own.end()) return found->second.str();
        return entered.at ? inherited.get(*entered.at, entered.own, definition) : inherited.get(group, definition);
    };
    const std::string label = effective(untypedDefinition<&Attributes::Group::label>());
    const bool folded = text::lowercased(effective(untypedDefinition<&Attributes::Group::isFolded>())) == "true";
    const auto typed = own.find(Attributes::Group::groupType().id);
    const std::string_view groupType = typed != own.end() ? typed->second.view() : std::string_view();
    ZGLExportText::requireIdentifier(group.id.id);
    if (!groupType.empty()) ZGLExportText::requireIdentifier(groupType);

    out += '\n';
    ZGLExportText::appendLeadingComment(out, own, Attributes::Group::comment().id, indentation);
    out.append(indentation).append(folded ? "folded group " : "group ").append(group.id.id);
    if (!groupType.empty()) out.append(": ").append(groupType);
    out += ' ';
    ZGLExportText::appendQuoted(out, label);
    out += " {";
    ZGLExportText::appendTrailingComment(out, own, Attributes::Group::trailingComment().id);
    out += '\n';

    // Measured against what the group would inherit, so a value that differs from an enclosing
    // group's is kept even when it equals the default.
    const bool nested = parent.group != Group::root();
    ValueTable kept;
    for (const auto* entry = own.begin(); entry != own.end(); ++entry) {
        const AttributeDefinition* definition = lookups.groupLineDefinition(entry - own.begin(), entry->first);
        if (definition == nullptr) continue;
        const std::string reference = !nested     ? graph.getGraphAttribute(*definition)
                                      : parent.at ? inherited.get(*parent.at, parent.own, *definition)
                                                  : inherited.get(parent.group, *definition);
        if (AttributeExportFilter::worthWriting(definition, false, entry->second.view(), reference))
            kept.emplace(entry->first, entry->second.str());
    }
    appendAttributeLines(out, kept, graph, tabs(indent + 1));
    return entered;
}

// The group is the one the walk is in: every node has one, since the export places the rest.
void writeNode(std::string& out, const NodeId& node, OpenGroup& group, ElementLookups& lookups, int indent) {
    const std::optional<std::int64_t> vertex = lookups.graph().typedGraph().graph().indexOfVertex(node);
    const ElementLookups::NodeType* type = lookups.nodeType(node);
    if (type == nullptr) throw ZError::nodeTypeNotFoundForNode(node);
    const ItemValues& own = lookups.values(node.id);
    ZGLExportText::requireIdentifier(node.id);
    ElementLookups::TypeFacts& typeFacts = *type->facts;
    if (!typeFacts.checked) {
        ZGLExportText::requireIdentifier(type->id->id);
        typeFacts.checked = true;
    }
    if (group.nodeLayer == nullptr)
        group.nodeLayer = &lookups.nodeLayer(group.group, group.at, group.own);
    lookups.noteNode(vertex, *type, lookups.groupPlace(group.at));
    lookups.collect(*typeFacts.values, *group.nodeLayer, own, AttributeTarget::node);
    const ElementLookups::OwnTexts& texts = lookups.own();
    ZGLExportText::appendLeadingComment(out, texts.comment, tabs(indent));
    out.append(tabs(indent)).append("node "sv).append(node.id).append(": "sv).append(type->id->id);
    if (texts.label && !texts.label->empty()) {
        out += ' ';
        ZGLExportText::appendQuoted(out, *texts.label);
    }
    lookups.appendAttributeList(out, AttributeTarget::node);
    ZGLExportText::appendTrailingComment(out, texts.trailingComment);
    out += '\n';
}

void writeEdge(std::string& out, const HeldEdge& held, ElementLookups& lookups) {
    const Edge& edge = held.edge;
    const ElementLookups::EdgeTypeFacts& type = lookups.edgeType(edge);
    const ItemValues& own = held.values;
    // A fallback type is recreated by the reader; it has no identifier form.
    const bool fallback = type.type.id.id.starts_with(unknownEdgeTypePrefix);
    ElementLookups::TypeFacts& typeFacts = *type.facts;
    const bool needsType = !fallback && !lookups.exactlyOneEdgeType(held);
    if (needsType && !typeFacts.checked) {
        ZGLExportText::requireIdentifier(type.type.id.id);
        typeFacts.checked = true;
    }
    lookups.collect(*typeFacts.values, lookups.edgeLayer(held), own, AttributeTarget::edge);
    const ElementLookups::OwnTexts& texts = lookups.own();
    ZGLExportText::appendLeadingComment(out, texts.comment, "\t");
    // Its ends passed the check as nodes: the walk writes every node before any edge.
    out.append("\tedge "sv).append(edge.from.id).append(" -> "sv).append(edge.to.id);
    if (needsType) out.append(": "sv).append(type.type.id.id);
    if (const std::optional<std::string_view> label = texts.effectiveLabel) {
        out += ' ';
        ZGLExportText::appendQuoted(out, *label);
    }
    lookups.appendAttributeList(out, AttributeTarget::edge);
    ZGLExportText::appendTrailingComment(out, texts.trailingComment);
    out += '\n';
}

// Nodes and groups with no place in the structure are placed at root level, so that they and
// the edges touching them read back.
ZGraph withUnplacedElementsAtRoot(const ZGraph& graph) {
    if (graph.groupStructure().placesAll(graph.nodes())) return graph;
    ZGraph placed = graph;
    for (const Group& group : graph.groups())
        if (group != Group::root() && !graph.parentGroup(group)) placed = std::move(placed).addTo(Group::root(), group);
    for (const NodeId& node : graph.nodes())
        if (!graph.groupStructure().heldGroup(node)) placed = std::move(placed).addTo(Group::root(), node);
    return placed;
}

// The document onto the end of `document`; with `write`, handed on and emptied whenever it holds
// a piece.
void writeDocument(const ZGraph& original, std::string& document, const std::function<void(std::string_view)>* write) {
    requirePristineForDocumentExport(original);
    const ZGraph graph = withUnplacedElementsAtRoot(original);
    const std::string id = graph.getGraphAttribute(Attributes::Group::Id().asDefinition());
    const std::string label = graph.getGraphAttribute(Attributes::Group::label().asDefinition());
    const std::string notation = graph.getGraphAttribute(Attributes::Group::notation().asDefinition());
    ZGLExportText::requireIdentifier(id);
    ZGLExportText::requireIdentifier(notation);

    const NotationEntry* entry = Notations::NotationRegistry::builtIn().entry(notation);
    if (entry == nullptr) document += ZGLExporter::reconstructZNotation(graph, notation) + "\n";

    std::vector<std::string> notationList{notation};
    std::vector<std::string_view> extensionNames;
    const std::string extensions = graph.getGraphAttribute(Attributes::Group::extensions().asDefinition());
    if (!extensions.empty())
        for (std::string_view piece : text::components(extensions, ",")) {
            if (piece.empty()) continue;
            const std::string_view name = text::trimmed(piece);
            ZGLExportText::requireIdentifier(name);
            // The reader installs an extension once for each time it is named, and a second
            // install fails: a list naming one twice does not read back.
            if (std::ranges::any_of(extensionNames, [&](std::string_view named) { return text::equal(named, name); }))
                throw ZError::conversionError(extensions, "ZGL extension list");
            extensionNames.push_back(name);
            notationList.emplace_back(piece);
        }

    const ValueTable own = graph.getGraphAttributes();
    ZGLExportText::appendLeadingComment(document, own, Attributes::Group::comment().id, "");
    document += "zgraph " + id + ": " + text::join(notationList, ", ") + " " +
                StringEscaping::quoted(ZGLExportText::wellFormed(label)) + " {";
    ZGLExportText::appendTrailingComment(document, own, Attributes::Group::trailingComment().id);
    document += '\n';

    std::set<AttributeId> excluded = CommentAttributes::group();
    for (const auto* excludedId : {&Attributes::Group::Id().id, &Attributes::Group::label().id,
                                   &Attributes::Group::notation().id, &Attributes::Group::extensions().id,
                                   &Attributes::Group::extendsNotation().id})
        excluded.insert(*excludedId);
    std::optional<ValueTable> baseline;
    if (entry != nullptr) baseline = entry->install(ZGraph().defineStandardAttributes()).getGraphAttributes();
    // Measured against the baseline's value where it holds one, else against the default.
    const ValueTable candidates = graphTargetOnly(own, graph.attributeDefinitions());
    const DefinitionTable reference = measuredAgainst(
        candidates, graph.attributeDefinitions(), [&](const AttributeDefinition& definition) -> std::optional<std::string> {
            if (!baseline) return std::nullopt;
            return valueOf(*baseline, definition.id);
        });
    const std::size_t headed = document.size();
    appendAttributeLines(document, AttributeExportFilter::filterNonDefault(candidates, reference, excluded), graph, "\t");
    if (document.size() != headed) document += '\n';

    // Every element writes onto the end of the one document: no text per element to collect.
    // Room for a generous line per element is taken at once rather than by doubling, which
    // would hold the old text and twice its room while it copies; the part a document of short
    // lines leaves untouched costs no memory. A document handed on in pieces needs room for one.
    constexpr std::size_t usualLine = 128;
    constexpr std::size_t piece = std::size_t{64} << 10;
    const TypedGraph::Counts counts = graph.typedGraph().counts();
    document.reserve(write != nullptr ? piece + usualLine
                                      : document.size() + usualLine * static_cast<std::size_t>(counts.nodes + counts.edges));
    const auto handOn = [&] {
        if (write != nullptr && document.size() >= piece) {
            (*write)(document);
            document.clear();
        }
    };
    ElementLookups lookups(graph);
    // The groups the walk is in, innermost last.
    std::vector<OpenGroup> open{OpenGroup{Group::root(), lookups.inherited().place(Group::root())}};
    const auto writer = GraphStructureTraverser<std::monostate>::forSideEffects(
        [&](const Group& group, const ZGraph&, int depth) {
            open.push_back(writeGroupEnter(document, group, open.back(), depth + 1, lookups));
        },
        [&](const Group&, const ZGraph&, int depth) {
            open.pop_back();
            document.append(tabs(depth + 1)).append("}\n");
            handOn();
        },
        [&](const NodeId& node, const ZGraph&, int depth) {
            writeNode(document, node, open.back(), lookups, depth + 1);
            handOn();
        },
        [&](const HeldEdge& edge, const ZGraph&) {
            writeEdge(document, edge, lookups);
            handOn();
        },
        TraversalOrder::nodesFirst);
    (void)writer.traverse(graph);
    document += "}\n";
}

} // namespace

std::string ZGLExporter::export_(const ZGraph& graph) const {
    std::string document;
    writeDocument(graph, document, nullptr);
    return document;
}

void ZGLExporter::export_(const ZGraph& graph, const std::function<void(std::string_view)>& write) const {
    std::string document;
    writeDocument(graph, document, &write);
    write(document);
}

} // namespace zgraph
