#pragma once
// The directed adjacency store under the typed graph: vertices in insertion order and, per vertex,
// the records leaving it in insertion order. A record points from one vertex index to another and
// carries the edge's own record as its weight.
//
// Indices are positions, so removing a vertex renumbers every later one. Lookups by vertex and by
// edge id go through two hash indexes kept beside the lists, so adding and finding cost the same
// however large the store grows. The indexes name vertices by keys that never change (ascending
// in vertex order), so renumbering leaves them alone; they are derived data and take no part in
// equality.
#include "foundation/base_edge.hpp"
#include "foundation/flat_hash.hpp"
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

/// What an edge record of the store offers.
template <typename E>
concept WeightedEdgeProtocol = requires(E edge, const E& constEdge, std::int64_t index) {
    typename E::Weight;
    requires std::equality_comparable<typename E::Weight>;
    { constEdge.u } -> std::convertible_to<std::int64_t>;
    { constEdge.v } -> std::convertible_to<std::int64_t>;
    edge.u = index;
    edge.v = index;
    { constEdge.reversed() } -> std::same_as<E>;
    E(index, index, constEdge.weight);
    { constEdge.weight } -> std::convertible_to<const typename E::Weight&>;
};

namespace detail {

// The debugging text of a weight: records that carry a typed id are shown by it, as everywhere else.
template <typename W> [[nodiscard]] std::string weightDescription(const W& weight) {
    if constexpr (requires { weight.id.id; }) {
        return std::string(weight.id.id);
    } else if constexpr (std::is_convertible_v<const W&, std::string_view>) {
        return std::string(std::string_view(weight));
    } else if constexpr (std::is_integral_v<W>) {
        return std::to_string(weight);
    } else {
        static_assert(sizeof(W) == 0, "no debugging text for this weight type");
    }
}

} // namespace detail

template <std::equality_comparable W> struct WeightedEdge {
    using Weight = W;

    // Vertex indices, which a graph keeps below 2^31: in 32 bits each, a graph's many records
    // take a quarter less room beside their weight.
    std::int32_t u = 0;
    std::int32_t v = 0;
    W weight;

    WeightedEdge(std::int64_t source, std::int64_t target, const W& w) : u(end(source)), v(end(target)), weight(w) {}
    WeightedEdge(std::int64_t source, std::int64_t target, W&& w) : u(end(source)), v(end(target)), weight(std::move(w)) {}

    [[nodiscard]] WeightedEdge reversed() const { return WeightedEdge(v, u, weight); }

    /// "u weight> v", e.g. "0 e1> 1".
    [[nodiscard]] std::string description() const {
        return std::to_string(u) + " " + detail::weightDescription(weight) + "> " + std::to_string(v);
    }

    friend bool operator==(const WeightedEdge& a, const WeightedEdge& b) {
        return a.u == b.u && a.v == b.v && a.weight == b.weight;
    }

private:
    // An end no vertex index can be is kept as -1, which no graph takes for a vertex either.
    static std::int32_t end(std::int64_t index) noexcept {
        return index >= 0 && index <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(index) : -1;
    }

public:
    // Ordered by weight alone where the weight is ordered; the ends play no part.
    friend bool operator<(const WeightedEdge& a, const WeightedEdge& b) requires std::totally_ordered<W> {
        return a.weight < b.weight;
    }
    friend bool operator>(const WeightedEdge& a, const WeightedEdge& b) requires std::totally_ordered<W> {
        return b < a;
    }
    friend bool operator<=(const WeightedEdge& a, const WeightedEdge& b) requires std::totally_ordered<W> {
        return !(b < a);
    }
    friend bool operator>=(const WeightedEdge& a, const WeightedEdge& b) requires std::totally_ordered<W> {
        return !(a < b);
    }
};

/// Cycles of a graph, each as its records or edges in walking order, and whether they are all.
template <typename E> struct CycleListing {
    std::vector<std::vector<E>> cycles;
    /// False when the search stopped at its limit while further cycles remained.
    bool complete = true;
};

template <typename T> class WeightedGraph {
public:
    using Index = std::int64_t;
    using Vertex = Identifier<T>;
    using Weight = BaseEdge<T>;
    using EdgeIdentifier = Identifier<BaseEdge<T>>;
    using Record = WeightedEdge<Weight>;
    using const_iterator = typename std::vector<Vertex>::const_iterator;

    WeightedGraph() = default;
    // A copy keeps room for an eighth more vertices, as the hash indexes do: copies are made to be
    // edited, and a copy's first added vertex would otherwise move every list at once.
    WeightedGraph(const WeightedGraph& other)
        : vertices_(withRoom(other.vertices_)), edges_(withRoom(other.edges_)), edgeCount_(other.edgeCount_),
          keys_(withRoom(other.keys_)), nextKey_(other.nextKey_), vertexIndex_(other.vertexIndex_),
          edgeIndex_(other.edgeIndex_), repeats_(other.repeats_) {}
    WeightedGraph(WeightedGraph&&) noexcept = default;
    WeightedGraph& operator=(const WeightedGraph& other) {
        if (this != &other)
            *this = WeightedGraph(other);
        return *this;
    }
    WeightedGraph& operator=(WeightedGraph&&) noexcept = default;
    ~WeightedGraph() = default;

    // ---- Fields and the collection of vertex identifiers ----

    [[nodiscard]] const std::vector<Vertex>& vertices() const noexcept { return vertices_; }
    [[nodiscard]] const std::vector<std::vector<Record>>& edges() const noexcept { return edges_; }

    [[nodiscard]] const_iterator begin() const noexcept { return vertices_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return vertices_.end(); }
    [[nodiscard]] std::size_t size() const noexcept { return vertices_.size(); }
    [[nodiscard]] bool empty() const noexcept { return vertices_.empty(); }

    // ---- Reading ----

    [[nodiscard]] Index vertexCount() const noexcept { return static_cast<Index>(vertices_.size()); }
    [[nodiscard]] Index edgeCount() const noexcept { return edgeCount_; }

    /// Position of the first equal vertex.
    [[nodiscard]] std::optional<Index> indexOfVertex(const Vertex& vertex) const {
        auto it = vertexIndex_.find(vertex);
        if (it == vertexIndex_.end())
            return std::nullopt;
        return indexOfKey(it->second.first);
    }
    /// The same with the vertex's hash given.
    [[nodiscard]] std::optional<Index> indexOfVertex(const Vertex& vertex, KeyHash h) const {
        auto it = vertexIndex_.find(vertex, h);
        if (it == vertexIndex_.end())
            return std::nullopt;
        return indexOfKey(it->second.first);
    }
    /// `indexOfVertex` for lookups that walk the vertices in their order, as `hasWalking`.
    [[nodiscard]] std::optional<Index> indexOfVertexWalking(const Vertex& vertex, KeyHash h) const {
        auto it = recentVertex_.find(vertexIndex_, vertex, idBytes, [&] { return vertexIndex_.find(vertex, h); });
        if (it == vertexIndex_.end())
            return std::nullopt;
        return indexOfKey(it->second.first);
    }
    [[nodiscard]] std::optional<Index> findVertexIndex(const Vertex& vertex) const { return indexOfVertex(vertex); }
    /// `indexOfVertex` of each vertex, -1 for one the store lacks, looked up as one run: faster
    /// than one lookup after another when the store is larger than the cache.
    [[nodiscard]] std::vector<Index> indexOfEach(const std::vector<Vertex>& vertices) const {
        std::vector<Index> indices(vertices.size(), -1);
        vertexIndex_.findEach(
            vertices.size(), [&](std::size_t k) -> const Vertex& { return vertices[k]; },
            [&](std::size_t k, auto found) {
                if (found != vertexIndex_.end())
                    indices[k] = indexOfKey(found->second.first);
            });
        return indices;
    }
    /// Starts fetching where the lookups of a vertex, respectively an edge id, of that hash begin,
    /// so that a caller about to probe several tables waits on their memory reads at once.
    void prefetchVertex(KeyHash h) const noexcept { vertexIndex_.prefetch(h); }
    void prefetchEdge(KeyHash h) const noexcept { edgeIndex_.prefetch(h); }
    [[nodiscard]] bool has(const Vertex& vertex) const { return vertexIndex_.contains(vertex); }
    [[nodiscard]] bool has(const Vertex& vertex, KeyHash h) const { return vertexIndex_.contains(vertex, h); }
    /// `has` for lookups that walk the vertices in their order: each is found next to the one
    /// before, without the index's search (see RecentPlace).
    [[nodiscard]] bool hasWalking(const Vertex& vertex, KeyHash h) const {
        return recentVertex_.find(vertexIndex_, vertex, idBytes, [&] { return vertexIndex_.find(vertex, h); }) !=
               vertexIndex_.end();
    }
    [[nodiscard]] bool vertexInGraph(const Vertex& vertex) const { return has(vertex); }

    /// Vertex i; an index the store did not produce throws std::out_of_range.
    [[nodiscard]] const Vertex& vertexAtIndex(Index i) const { return vertices_.at(checkedIndex(i)); }
    [[nodiscard]] const Vertex& operator[](Index i) const { return vertexAtIndex(i); }

    /// The records leaving vertex i; empty for an index outside the store.
    [[nodiscard]] const std::vector<Record>& edgesForIndex(Index i) const {
        static const std::vector<Record> none;
        return valid(i) ? edges_[static_cast<std::size_t>(i)] : none;
    }
    [[nodiscard]] std::optional<std::vector<Record>> edgesForVertex(const Vertex& vertex) const {
        auto i = indexOfVertex(vertex);
        if (!i)
            return std::nullopt;
        return edges_[static_cast<std::size_t>(*i)];
    }

    /// Every record, list after list in vertex order.
    [[nodiscard]] std::vector<Record> edgeList() const {
        std::vector<Record> all;
        all.reserve(static_cast<std::size_t>(edgeCount_));
        for (const auto& list : edges_)
            all.insert(all.end(), list.begin(), list.end());
        return all;
    }
    /// The weights of edgeList(), in the same order.
    [[nodiscard]] std::vector<Weight> getEdges() const {
        std::vector<Weight> all;
        all.reserve(static_cast<std::size_t>(edgeCount_));
        for (const auto& list : edges_)
            for (const auto& record : list)
                all.push_back(record.weight);
        return all;
    }

    /// The weight of the first record, in edgeList() order, with that id; nullptr when none.
    [[nodiscard]] const Weight* find(const EdgeIdentifier& id) const { return find(id, KeyHash{std::hash<EdgeIdentifier>{}(id)}); }
    /// The same with the id's hash given.
    [[nodiscard]] const Weight* find(const EdgeIdentifier& id, KeyHash h) const {
        const Record* record = findRecord(id, h);
        return record ? &record->weight : nullptr;
    }
    /// Whether an edge of that id is here, with the id's hash given: the edge index alone
    /// answers, no record is read.
    [[nodiscard]] bool containsEdge(const EdgeIdentifier& id, KeyHash h) const { return edgeIndex_.contains(id, h); }
    /// `containsEdge` for lookups that walk the edges in their order, as `hasWalking`.
    [[nodiscard]] bool containsEdgeWalking(const EdgeIdentifier& id, KeyHash h) const {
        return recentEdge_.find(edgeIndex_, id, idBytes, [&] { return edgeIndex_.find(id, h); }) != edgeIndex_.end();
    }
    /// The first record, in edgeList() order, with that id, with the id's hash given; nullptr
    /// when none.
    [[nodiscard]] const Record* findRecord(const EdgeIdentifier& id, KeyHash h) const {
        auto it = edgeIndex_.find(id, h);
        if (it == edgeIndex_.end())
            return nullptr;
        return &recordAt(locationOf(it->second));
    }
    /// `find(idAt(i))` for every i below `count`, in order, given to `visit(i, weight)`; faster
    /// than one `find` after another when the store is larger than the cache.
    template <typename IdAt, typename Visit> void findEach(std::size_t count, IdAt&& idAt, Visit&& visit) const {
        edgeIndex_.findEach(count, std::forward<IdAt>(idAt), [&](std::size_t i, auto found) {
            visit(i, found == edgeIndex_.end() ? nullptr : &recordAt(locationOf(found->second)).weight);
        });
    }
    [[nodiscard]] std::optional<Weight> get(const EdgeIdentifier& id) const {
        const Weight* weight = find(id);
        return weight ? std::optional<Weight>(*weight) : std::nullopt;
    }

    /// Where the edge of each id `idAt(i)` stands in the store's own index, looked up as one run, for
    /// `moveEdges`; `placed` tells the ids the store holds. Valid until the store changes.
    template <typename IdAt> [[nodiscard]] std::vector<std::size_t> edgePlaces(std::size_t count, IdAt&& idAt) const {
        return positionsIn(edgeIndex_, count, std::forward<IdAt>(idAt));
    }
    [[nodiscard]] static bool placed(std::size_t place) noexcept { return place != absent; }

    /// Calls `visit(id, u, pos)` once per edge id with the list and position of its first record,
    /// in the edge index's own order (ids as first added, changed by removals): one sequential
    /// read, where finding every record by its id would jump through the index.
    template <typename Visit> void forEachEdgeId(Visit&& visit) const {
        for (const auto& [id, slot] : edgeIndex_) {
            const Location at = locationOf(slot);
            visit(id, at.u, at.pos);
        }
    }

    [[nodiscard]] std::vector<Vertex> neighborsForIndex(Index i) const {
        std::vector<Vertex> out;
        for (const auto& record : edgesForIndex(i))
            out.push_back(vertices_[static_cast<std::size_t>(record.v)]);
        return out;
    }
    [[nodiscard]] std::optional<std::vector<Vertex>> neighborsForVertex(const Vertex& vertex) const {
        auto i = indexOfVertex(vertex);
        if (!i)
            return std::nullopt;
        return neighborsForIndex(*i);
    }
    [[nodiscard]] std::vector<std::pair<Vertex, Weight>> neighborsForIndexWithWeights(Index i) const {
        std::vector<std::pair<Vertex, Weight>> out;
        for (const auto& record : edgesForIndex(i))
            out.emplace_back(vertices_[static_cast<std::size_t>(record.v)], record.weight);
        return out;
    }

    [[nodiscard]] Index outdegreeOfVertex(Index i) const { return static_cast<Index>(edgesForIndex(i).size()); }
    [[nodiscard]] Index indegreeOfVertex(Index i) const {
        Index count = 0;
        for (const auto& list : edges_)
            for (const auto& record : list)
                if (record.v == i)
                    ++count;
        return count;
    }

    /// The ids of the records that leave or enter vertex i, in edgeList() order.
    [[nodiscard]] std::vector<EdgeIdentifier> edgeIdsAt(Index i) const {
        std::vector<EdgeIdentifier> ids;
        for (std::size_t j = 0; j < edges_.size(); ++j)
            for (const auto& record : edges_[j])
                if (static_cast<Index>(j) == i || record.v == i)
                    ids.push_back(record.weight.id);
        return ids;
    }
    /// The same for a vertex; empty when it is none.
    [[nodiscard]] std::vector<EdgeIdentifier> edgeIdsAt(const Vertex& vertex) const {
        auto i = indexOfVertex(vertex);
        return i ? edgeIdsAt(*i) : std::vector<EdgeIdentifier>{};
    }
    /// The ids of the records that leave or enter any of the vertices, in edgeList() order, in one
    /// pass; vertices the store lacks are passed over.
    [[nodiscard]] std::vector<EdgeIdentifier> edgeIdsAt(const std::vector<Vertex>& vertices) const {
        const std::vector<bool> gone = marked(indicesOf(vertices));
        std::vector<EdgeIdentifier> ids;
        for (std::size_t j = 0; j < edges_.size(); ++j)
            for (const auto& record : edges_[j])
                if (gone[j] || gone[static_cast<std::size_t>(record.v)])
                    ids.push_back(record.weight.id);
        return ids;
    }

    [[nodiscard]] bool edgeExists(const Record& record) const {
        for (const auto& candidate : edgesForIndex(record.u))
            if (candidate == record)
                return true;
        return false;
    }
    [[nodiscard]] bool edgeExists(Index from, Index to, const Weight& weight) const {
        return edgeExists(Record(from, to, weight));
    }
    [[nodiscard]] bool edgeExists(const Vertex& from, const Vertex& to, const Weight& weight) const {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        return u && v && edgeExists(*u, *v, weight);
    }
    [[nodiscard]] bool edgeExists(Index from, Index to) const {
        for (const auto& record : edgesForIndex(from))
            if (record.v == to)
                return true;
        return false;
    }
    [[nodiscard]] bool edgeExists(const Vertex& from, const Vertex& to) const {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        return u && v && edgeExists(*u, *v);
    }

    [[nodiscard]] std::vector<Weight> weights(Index from, Index to) const {
        std::vector<Weight> out;
        for (const auto& record : edgesForIndex(from))
            if (record.v == to)
                out.push_back(record.weight);
        return out;
    }
    [[nodiscard]] std::vector<Weight> weights(const Vertex& from, const Vertex& to) const {
        return getEdges(from, to).value_or(std::vector<Weight>{});
    }
    /// Absent when either end is no vertex; otherwise the (possibly empty) weights between them.
    [[nodiscard]] std::optional<std::vector<Weight>> getEdges(const Vertex& from, const Vertex& to) const {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        if (!u || !v)
            return std::nullopt;
        return weights(*u, *v);
    }

    /// One line per vertex: its text, " -> " and its neighbours with the weights' ids.
    [[nodiscard]] std::string description() const {
        std::string out;
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            out += vertices_[i].id;
            out += " -> [";
            bool first = true;
            for (const auto& record : edges_[i]) {
                if (!first)
                    out += ", ";
                first = false;
                out += "(" + vertices_[static_cast<std::size_t>(record.v)].id + ", " +
                       detail::weightDescription(record.weight) + ")";
            }
            out += "]\n";
        }
        return out;
    }

    // ---- Bounded cycle search ----

    /// Every simple cycle through at most `upToLength` vertices, breadth first, each starting and
    /// ending at its vertex of least index.
    [[nodiscard]] std::vector<std::vector<Vertex>> detectCycles(Index upToLength) const;
    /// The same by records; paths of up to `upToLength` records are extended, so cycles of up to
    /// `upToLength` + 1 records are returned.
    [[nodiscard]] std::vector<std::vector<Record>> detectCyclesAsEdges(Index upToLength) const;
    /// The cycles detectCyclesAsEdges finds without a bound, in its order, at a cost proportional
    /// to (vertices + records) × (cycles + 1). At most `limit` are listed; when more exist the
    /// listing is marked incomplete and holds the first ones found, still in that order.
    [[nodiscard]] CycleListing<Record> listCycles(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

    // ---- Changing: `const&` returns a changed copy, `&&` changes in place ----

    [[nodiscard]] WeightedGraph addVertex(Vertex vertex) const& {
        return WeightedGraph(*this).addVertex(std::move(vertex));
    }
    [[nodiscard]] WeightedGraph addVertex(Vertex vertex) && {
        insertVertex(std::move(vertex));
        return std::move(*this);
    }

    /// What `addVertex` and `addLine(from, to, weight)` do, in place: a caller that holds the store
    /// alone changes it without moving the whole store out and back at each edit.
    void appendVertex(const Vertex& vertex) { insertVertex(vertex); }
    void appendLine(Index from, Index to, const Weight& weight) { emplaceRecord(from, to, weight); }
    void appendLine(Index from, Index to, Weight&& weight) { emplaceRecord(from, to, std::move(weight)); }
    /// The same with the hash of the vertex, respectively of the weight's id, given; the vertex
    /// form answers whether the vertex was new to the graph.
    bool appendVertex(const Vertex& vertex, KeyHash h) { return insertVertex(vertex, h); }
    /// The same for a caller that knows the graph holds no such vertex: its index entry is
    /// appended without looking it up.
    void appendNewVertex(const Vertex& vertex) {
        const Key key = pushVertex(vertex);
        vertexIndex_.emplaceNew(vertices_.back(), VertexSlot{static_cast<std::uint32_t>(key), 1});
        ++nextKey_;
    }
    void appendLine(Index from, Index to, const Weight& weight, KeyHash idHash) { emplaceRecord(from, to, weight, idHash); }
    /// The same for a caller that knows the graph holds no line of the weight's id: the id's index
    /// entry is appended without looking the id up.
    void appendNewLine(Index from, Index to, const Weight& weight) {
        if (!pushRecord(from, to, weight))
            return;
        ++edgeCount_;
        edgeIndex_.emplaceNew(edges_[static_cast<std::size_t>(from)].back().weight.id, lastRecordSlot(from));
    }

    /// Appends the record to the list of its u. A record whose ends are not both vertex indices
    /// leaves the store unchanged.
    [[nodiscard]] WeightedGraph addLine(Record record) const& { return WeightedGraph(*this).addLine(std::move(record)); }
    [[nodiscard]] WeightedGraph addLine(Record record) && {
        insertRecord(std::move(record));
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph addLine(Index from, Index to, Weight weight) const& {
        return addLine(Record(from, to, std::move(weight)));
    }
    [[nodiscard]] WeightedGraph addLine(Index from, Index to, Weight weight) && {
        return std::move(*this).addLine(Record(from, to, std::move(weight)));
    }
    [[nodiscard]] WeightedGraph addLine(const Vertex& from, const Vertex& to, Weight weight) const& {
        return WeightedGraph(*this).addLine(from, to, std::move(weight));
    }
    [[nodiscard]] WeightedGraph addLine(const Vertex& from, const Vertex& to, Weight weight) && {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        if (u && v)
            insertRecord(Record(*u, *v, std::move(weight)));
        return std::move(*this);
    }

    /// Removes the first record of its u's list equal to the given one.
    [[nodiscard]] WeightedGraph removeLine(const Record& record) const& { return WeightedGraph(*this).removeLine(record); }
    [[nodiscard]] WeightedGraph removeLine(const Record& record) && {
        if (valid(record.u)) {
            const auto& list = edges_[static_cast<std::size_t>(record.u)];
            for (std::size_t p = 0; p < list.size(); ++p) {
                if (list[p] == record) {
                    eraseFromList(record.u, {static_cast<Index>(p)});
                    break;
                }
            }
        }
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph removeEdge(const Record& record) const& { return removeLine(record); }
    [[nodiscard]] WeightedGraph removeEdge(const Record& record) && { return std::move(*this).removeLine(record); }

    /// Removes the first record, in edgeList() order, whose weight has that id.
    [[nodiscard]] WeightedGraph removeEdge(const EdgeIdentifier& id) const& { return WeightedGraph(*this).removeEdge(id); }
    [[nodiscard]] WeightedGraph removeEdge(const EdgeIdentifier& id) && {
        auto it = edgeIndex_.find(id);
        if (it != edgeIndex_.end()) {
            Location at = locationOf(it->second);
            eraseFromList(at.u, {at.pos});
        }
        return std::move(*this);
    }

    /// For each record in turn, what removing the edge with its weight's id and adding the record
    /// give. When every id occurs once in the store and once in the list and every end is a vertex
    /// index, the lists the records leave are closed up once each and the edge index entries are
    /// changed in place rather than dropped and made again.
    [[nodiscard]] WeightedGraph moveEdges(std::vector<Record> records) const& {
        return WeightedGraph(*this).moveEdges(std::move(records));
    }
    [[nodiscard]] WeightedGraph moveEdges(std::vector<Record> records) && {
        const std::vector<std::size_t> places = edgePlaces(
            records.size(), [&](std::size_t k) -> const EdgeIdentifier& { return records[k].weight.id; });
        return std::move(*this).moveEdges(std::move(records), places);
    }
    /// The same with `places` as `edgePlaces` gave them for the records' ids in this store as it
    /// is: a batch whose edges were found for its checks is not looked up again.
    [[nodiscard]] WeightedGraph moveEdges(std::vector<Record> records, const std::vector<std::size_t>& places) && {
        if (!moveDistinctEdges(records, places)) {
            for (auto& record : records) {
                const EdgeIdentifier id = record.weight.id;
                *this = std::move(*this).removeEdge(id);
                insertRecord(std::move(record));
            }
        }
        return std::move(*this);
    }

    /// Every record from `from` to `to`, and with `bidirectional` also every one back.
    [[nodiscard]] WeightedGraph removeAllLines(Index from, Index to, bool bidirectional) const& {
        return WeightedGraph(*this).removeAllLines(from, to, bidirectional);
    }
    [[nodiscard]] WeightedGraph removeAllLines(Index from, Index to, bool bidirectional) && {
        if (valid(from) && valid(to)) {
            eraseFromList(from, positionsTo(from, to));
            if (bidirectional)
                eraseFromList(to, positionsTo(to, from));
        }
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph removeAllLines(const Vertex& from, const Vertex& to, bool bidirectional) const& {
        return WeightedGraph(*this).removeAllLines(from, to, bidirectional);
    }
    [[nodiscard]] WeightedGraph removeAllLines(const Vertex& from, const Vertex& to, bool bidirectional) && {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        if (u && v)
            return std::move(*this).removeAllLines(*u, *v, bidirectional);
        return std::move(*this);
    }

    /// Removes vertex i with every record that starts or ends at it; every later index is lowered
    /// by one, so each index still names the identifier it named before.
    [[nodiscard]] WeightedGraph removeVertexAtIndex(Index i) const& { return WeightedGraph(*this).removeVertexAtIndex(i); }
    [[nodiscard]] WeightedGraph removeVertexAtIndex(Index i) && {
        if (valid(i))
            (void)eraseVertices({i});
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph removeVertex(const Vertex& vertex) const& {
        return WeightedGraph(*this).removeVertex(vertex);
    }
    [[nodiscard]] WeightedGraph removeVertex(const Vertex& vertex) && {
        if (auto i = indexOfVertex(vertex))
            (void)eraseVertices({*i});
        return std::move(*this);
    }
    /// Removes the first equal vertex of each given one with the records at them, in one pass over
    /// the store: for distinct vertices, what removing them one after the other gives. A vertex
    /// listed twice goes once; one the store lacks is passed over.
    [[nodiscard]] WeightedGraph removeVertices(const std::vector<Vertex>& vertices) const& {
        return WeightedGraph(*this).removeVertices(vertices);
    }
    WeightedGraph removeVertices(const std::vector<Vertex>& vertices) && {
        (void)eraseVertices(indicesOf(vertices));
        return std::move(*this);
    }
    /// `removeVertices` in place for the vertices at the indices, as `indexOfEach` gives them: in
    /// any order, an index listed twice goes once, one outside the store (-1) is passed over.
    /// Returns what `edgeIdsAt` gave for them before, the ids of the records that went, without a
    /// pass of its own over the lists.
    std::vector<EdgeIdentifier> removeVerticesAt(std::vector<Index> indices) {
        return eraseVertices(ascendingDistinct(std::move(indices)));
    }

    // Equal when the vertex lists and the record lists are equal, element by element.
    friend bool operator==(const WeightedGraph& a, const WeightedGraph& b) {
        return a.vertices_ == b.vertices_ && a.edges_ == b.edges_;
    }

private:
    // A vertex's key is handed out once, in insertion order, so keys ascend with the vertex index
    // and an index is found from its key by binary search.
    using Key = std::int64_t;

    struct Location {
        Index u = 0;
        Index pos = 0;
        friend auto operator<=>(const Location&, const Location&) = default;
    };
    // The first occurrence (in vertex order) of a vertex identifier or an edge id, and how many
    // occurrences there are: callers keep both unique, but the store does not enforce it.
    // Slots of 8 bytes keep the index entries at 24 bytes: a graph hands out fewer than 2^32 keys,
    // and an edge id's occurrences after its first are counted apart, in `repeats_`.
    struct VertexSlot {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    static constexpr Key keyLimit = Key{1} << 32;
    static constexpr std::uint32_t countLimit = std::numeric_limits<std::uint32_t>::max();
    struct EdgeSlot {
        std::uint32_t source = 0; // the key of the vertex whose list holds the first occurrence
        std::uint32_t pos = 0;    // its position in that list: no list holds 2^32 records
    };

    template <typename V> [[nodiscard]] static std::vector<V> withRoom(const std::vector<V>& from) {
        std::vector<V> copy;
        copy.reserve(from.size() + from.size() / 8);
        copy.insert(copy.end(), from.begin(), from.end());
        return copy;
    }

    [[nodiscard]] bool valid(Index i) const noexcept { return i >= 0 && i < vertexCount(); }
    [[nodiscard]] static std::size_t checkedIndex(Index i) {
        // A negative index becomes a huge one and fails the bounds check of at().
        return static_cast<std::size_t>(i);
    }

    /// The index of the vertex with that key, or -1 when it is gone.
    [[nodiscard]] Index indexOfKey(Key key) const noexcept {
        if (keys_.empty()) // the keys are the indices
            return key >= 0 && key < vertexCount() ? key : -1;
        // Keys are unique and ascend from 0, so a vertex's index is at most its key, and equal to it
        // until an earlier vertex is removed: the common case needs no search.
        const auto bound = static_cast<std::size_t>(std::min<Key>(key, vertexCount()));
        if (bound < keys_.size() && keys_[bound] == key)
            return static_cast<Index>(bound);
        auto it = std::lower_bound(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(bound), key);
        return it != keys_.begin() + static_cast<std::ptrdiff_t>(bound) && *it == key
                   ? static_cast<Index>(it - keys_.begin())
                   : -1;
    }
    // The key of the vertex at index i, and the same in the 32 bits an index slot keeps (keys
    // stay below `keyLimit`).
    [[nodiscard]] Key keyAt(std::size_t i) const noexcept { return keys_.empty() ? static_cast<Key>(i) : keys_[i]; }
    [[nodiscard]] std::uint32_t slotKeyAt(std::size_t i) const noexcept { return static_cast<std::uint32_t>(keyAt(i)); }
    [[nodiscard]] Location locationOf(const EdgeSlot& slot) const noexcept {
        return Location{indexOfKey(slot.source), static_cast<Index>(slot.pos)};
    }
    [[nodiscard]] const Record& recordAt(const Location& at) const {
        return edges_[static_cast<std::size_t>(at.u)][static_cast<std::size_t>(at.pos)];
    }

    // The index takes the list's copy of the vertex; the argument may have been an entry of
    // that list before it grew.
    template <typename V> void insertVertex(V&& vertex) {
        const KeyHash h{std::hash<Vertex>{}(vertex)};
        insertVertex(std::forward<V>(vertex), h);
    }
    template <typename V> bool insertVertex(V&& vertex, KeyHash h) {
        const Key key = pushVertex(std::forward<V>(vertex));
        auto [it, inserted] = vertexIndex_.try_emplace(h, vertices_.back(), VertexSlot{static_cast<std::uint32_t>(key), 0});
        if (it->second.count == countLimit) {
            vertices_.pop_back();
            edges_.pop_back();
            if (!keys_.empty())
                keys_.pop_back();
            throw std::length_error("a vertex added too often to one graph");
        }
        ++it->second.count;
        ++nextKey_;
        return inserted;
    }

    // Appends the vertex and its empty list, unindexed, under the next key, which it returns.
    template <typename V> Key pushVertex(V&& vertex) {
        const Key key = nextKey_;
        if (key >= keyLimit)
            throw std::length_error("too many vertices added to one graph");
        vertices_.push_back(std::forward<V>(vertex));
        edges_.emplace_back();
        if (!keys_.empty())
            keys_.push_back(key);
        return key;
    }

    void insertRecord(Record&& record) {
        if (!valid(record.u) || !valid(record.v))
            return;
        const Index u = record.u;
        edges_[static_cast<std::size_t>(u)].push_back(std::move(record));
        indexLastRecord(u);
    }

    // The record made in its place at the end of its list: the weight is copied or moved once.
    template <typename W> void emplaceRecord(Index u, Index v, W&& weight) {
        const KeyHash h{std::hash<EdgeIdentifier>{}(weight.id)};
        emplaceRecord(u, v, std::forward<W>(weight), h);
    }
    template <typename W> void emplaceRecord(Index u, Index v, W&& weight, KeyHash idHash) {
        if (pushRecord(u, v, std::forward<W>(weight)))
            indexLastRecord(u, idHash);
    }
    // Appends the record to list u, unindexed; false for an end out of range.
    template <typename W> bool pushRecord(Index u, Index v, W&& weight) {
        if (!valid(u) || !valid(v))
            return false;
        auto& list = edges_[static_cast<std::size_t>(u)];
        // Most lists hold a record or two: the first is made in a block taken for it alone, the
        // capacity growing as before, without the general path of a growing list.
        if (list.capacity() == 0)
            list.reserve(1);
        list.emplace_back(u, v, std::forward<W>(weight));
        return true;
    }

    // Counts and indexes the record just appended to list u, by its own copy of the id.
    void indexLastRecord(Index u) {
        indexLastRecord(u, KeyHash{std::hash<EdgeIdentifier>{}(edges_[static_cast<std::size_t>(u)].back().weight.id)});
    }
    void indexLastRecord(Index u, KeyHash idHash) {
        const auto& list = edges_[static_cast<std::size_t>(u)];
        Location at{u, static_cast<Index>(list.size()) - 1};
        ++edgeCount_;
        const EdgeSlot last = lastRecordSlot(u);
        auto [it, inserted] = edgeIndex_.try_emplace(idHash, list.back().weight.id, last);
        if (inserted)
            return;
        EdgeSlot& slot = it->second;
        ++repeats_.try_emplace(list.back().weight.id, 0).first->second;
        if (at < locationOf(slot))
            slot = last;
    }
    // The index entry of the record last in list u.
    [[nodiscard]] EdgeSlot lastRecordSlot(Index u) const {
        return EdgeSlot{slotKeyAt(static_cast<std::size_t>(u)),
                        static_cast<std::uint32_t>(edges_[static_cast<std::size_t>(u)].size() - 1)};
    }

    [[nodiscard]] std::vector<Index> positionsTo(Index from, Index to) const {
        std::vector<Index> positions;
        const auto& list = edges_[static_cast<std::size_t>(from)];
        for (std::size_t p = 0; p < list.size(); ++p)
            if (list[p].v == to)
                positions.push_back(static_cast<Index>(p));
        return positions;
    }

    // Removes the records at the given ascending positions of list u, keeping the others in order.
    void eraseFromList(Index u, const std::vector<Index>& positions) {
        if (positions.empty())
            return;
        auto& list = edges_[static_cast<std::size_t>(u)];
        std::vector<EdgeIdentifier> removed;
        removed.reserve(positions.size());
        for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
            removed.push_back(std::move(list[static_cast<std::size_t>(*p)].weight.id));
            list.erase(list.begin() + *p);
        }
        edgeCount_ -= static_cast<Index>(positions.size());
        reindexList(u);
        for (const auto& id : removed)
            forgetRecord(id);
    }

    // After list u lost records at `from` and later: the ids whose first occurrence lies there
    // point at their first remaining position (walking backwards, the smallest position is written
    // last). Records before `from` kept their positions, and so did an id first found there.
    void reindexList(Index u, std::size_t from = 0) {
        const auto& list = edges_[static_cast<std::size_t>(u)];
        const std::uint32_t source = slotKeyAt(static_cast<std::size_t>(u));
        for (std::size_t q = list.size(); q-- > from;) {
            auto it = edgeIndex_.find(list[q].weight.id);
            if (it != edgeIndex_.end() && it->second.source == source &&
                it->second.pos >= static_cast<Index>(from))
                it->second.pos = static_cast<std::uint32_t>(q);
        }
    }

    // The batch form of moveEdges; false, with nothing changed, when its conditions do not hold.
    bool moveDistinctEdges(std::vector<Record>& records, const std::vector<std::size_t>& at) {
        struct Leaving {
            Location at;
            EdgeSlot* slot = nullptr;
        };
        for (const auto& record : records)
            if (!valid(record.u) || !valid(record.v))
                return false;
        std::vector<Leaving> leaving;
        leaving.reserve(records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            if (at[k] == absent)
                return false;
            auto& [id, slot] = *(edgeIndex_.begin() + static_cast<std::ptrdiff_t>(at[k]));
            if (repeated(id))
                return false;
            leaving.push_back(Leaving{locationOf(slot), &slot});
        }
        // The slots stay where they are: the index gains and loses no entry below.
        std::vector<Location> places;
        places.reserve(leaving.size());
        for (const auto& move : leaving)
            places.push_back(move.at);
        if (!std::is_sorted(places.begin(), places.end())) // moves often come in list order
            std::sort(places.begin(), places.end());
        if (std::adjacent_find(places.begin(), places.end()) != places.end())
            return false; // an id listed twice

        // Each list that records leave, closed up once, in order.
        for (std::size_t a = 0; a < places.size();) {
            const Index u = places[a].u;
            auto& list = edges_[static_cast<std::size_t>(u)];
            const auto first = static_cast<std::size_t>(places[a].pos);
            std::size_t write = first;
            std::size_t read = first;
            for (; a < places.size() && places[a].u == u; ++a) {
                for (const auto gone = static_cast<std::size_t>(places[a].pos); read < gone; ++read)
                    list[write++] = std::move(list[read]);
                read = static_cast<std::size_t>(places[a].pos) + 1;
            }
            for (; read < list.size(); ++read)
                list[write++] = std::move(list[read]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
            reindexList(u, first);
        }
        makeRoomFor(records);
        for (std::size_t k = 0; k < records.size(); ++k) {
            const auto u = static_cast<std::size_t>(records[k].u);
            auto& list = edges_[u];
            leaving[k].slot->source = slotKeyAt(u);
            leaving[k].slot->pos = static_cast<std::uint32_t>(list.size());
            list.push_back(std::move(records[k]));
        }
        return true;
    }

    // Room in each list for the records about to join it, taken once: a list gaining many would
    // otherwise pass through every doubling, each a fresh block. A list that grows again later
    // still grows geometrically.
    void makeRoomFor(const std::vector<Record>& records) {
        std::vector<Index> targets;
        targets.reserve(records.size());
        for (const auto& record : records)
            targets.push_back(record.u);
        if (!std::is_sorted(targets.begin(), targets.end()))
            std::sort(targets.begin(), targets.end());
        for (std::size_t a = 0; a < targets.size();) {
            std::size_t b = a + 1;
            while (b < targets.size() && targets[b] == targets[a])
                ++b;
            auto& list = edges_[static_cast<std::size_t>(targets[a])];
            const std::size_t needed = list.size() + (b - a);
            if (needed > list.capacity())
                list.reserve(std::max(needed, 2 * list.capacity()));
            a = b;
        }
    }

    // One record with this id is gone; drop the id or repair its first location.
    void forgetRecord(const EdgeIdentifier& id) {
        auto it = edgeIndex_.find(id);
        if (it == edgeIndex_.end())
            return;
        if (!dropRepeat(id)) {
            edgeIndex_.erase(it);
            return;
        }
        repairFirst(it->second, id);
    }

    // Whether the id occurs more than once.
    [[nodiscard]] bool repeated(const EdgeIdentifier& id) const { return !repeats_.empty() && repeats_.contains(id); }
    // One occurrence of the id is gone: true when it had more than one, so that the id stays.
    bool dropRepeat(const EdgeIdentifier& id) {
        if (repeats_.empty())
            return false;
        auto it = repeats_.find(id);
        if (it == repeats_.end())
            return false;
        if (--it->second == 0)
            repeats_.erase(it);
        return true;
    }

    // The slot of an id that still occurs points at its first occurrence.
    void repairFirst(EdgeSlot& slot, const EdgeIdentifier& id) {
        if (holdsAt(locationOf(slot), id))
            return;
        // Only reached when an edge id occurs more than once.
        for (std::size_t u = 0; u < edges_.size(); ++u)
            for (std::size_t p = 0; p < edges_[u].size(); ++p)
                if (edges_[u][p].weight.id == id) {
                    slot.source = slotKeyAt(u);
                    slot.pos = static_cast<std::uint32_t>(p);
                    return;
                }
    }

    [[nodiscard]] bool holdsAt(const Location& at, const EdgeIdentifier& id) const {
        if (!valid(at.u))
            return false;
        const auto& list = edges_[static_cast<std::size_t>(at.u)];
        return at.pos >= 0 && at.pos < static_cast<Index>(list.size()) && recordAt(at).weight.id == id;
    }

    // The ascending, distinct indices of the vertices (first equal ones) the store holds.
    std::vector<Index> indicesOf(const std::vector<Vertex>& vertices) const {
        return ascendingDistinct(indexOfEach(vertices));
    }
    // The valid indices, ascending and distinct: marked, then read off in vertex order, which
    // costs what the removal's own pass over the vertices costs, where sorting a long list of
    // them would cost more.
    std::vector<Index> ascendingDistinct(std::vector<Index> indices) const {
        std::vector<bool> flags(vertices_.size(), false);
        for (Index i : indices)
            if (valid(i))
                flags[static_cast<std::size_t>(i)] = true;
        indices.clear();
        for (std::size_t j = 0; j < flags.size(); ++j)
            if (flags[j])
                indices.push_back(static_cast<Index>(j));
        return indices;
    }
    // One flag per vertex: whether it is among the indices.
    std::vector<bool> marked(const std::vector<Index>& indices) const {
        std::vector<bool> flags(vertices_.size(), false);
        for (Index i : indices)
            flags[static_cast<std::size_t>(i)] = true;
        return flags;
    }

    // Removes the vertices at the ascending, distinct, valid indices with every record at them;
    // returns the ids of those records in edgeList() order. Renumbering touches every record once;
    // the indexes only need the lists that lost records.
    std::vector<EdgeIdentifier> eraseVertices(const std::vector<Index>& indices) {
        if (indices.empty())
            return {};
        const std::size_t count = vertices_.size();
        if (keys_.empty()) { // the keys were the indices: listed, as removing may part them
            keys_.resize(count);
            std::iota(keys_.begin(), keys_.end(), Key{0});
        }
        // The new index of every vertex, -1 for those that go.
        std::vector<Index> renumbered(count);
        {
            const std::vector<bool> gone = marked(indices);
            Index next = 0;
            for (std::size_t j = 0; j < count; ++j)
                renumbered[j] = gone[j] ? -1 : next++;
        }
        // The index entries of the vertices that go, looked up as one run before anything moves;
        // an entry's own copy of its vertex then stands for the vertex, which is not kept aside.
        const std::vector<std::size_t> at = positionsIn(vertexIndex_, indices.size(), [&](std::size_t g) -> const Vertex& {
            return vertices_[static_cast<std::size_t>(indices[g])];
        });
        struct Gone {
            Key key;
            Index next; // the new index of the first vertex kept after it
        };
        std::vector<Gone> goneVertices;
        goneVertices.reserve(indices.size());
        std::vector<EdgeIdentifier> removed;
        {
            std::size_t leaving = 0; // the records at least: those of the lists that go
            for (Index i : indices)
                leaving += edges_[static_cast<std::size_t>(i)].size();
            removed.reserve(leaving);
        }
        std::vector<Index> shortened; // lists (by their new index) that lost records
        std::size_t kept = 0;
        // Each list lies apart in memory: the records of a list a few on are fetched ahead.
        constexpr std::size_t ahead = 8;
        for (std::size_t j = 0; j < count; ++j) {
            if (j + ahead < count && !edges_[j + ahead].empty())
                __builtin_prefetch(edges_[j + ahead].data());
            auto& list = edges_[j];
            if (renumbered[j] < 0) {
                for (auto& record : list)
                    removed.push_back(std::move(record.weight.id));
                goneVertices.push_back(Gone{keys_[j], static_cast<Index>(kept)});
                continue;
            }
            std::size_t held = 0;
            for (auto& record : list) {
                const Index v = renumbered[static_cast<std::size_t>(record.v)];
                if (v < 0) {
                    removed.push_back(std::move(record.weight.id));
                    continue;
                }
                record.u = renumbered[j];
                record.v = v;
                if (&list[held] != &record)
                    list[held] = std::move(record);
                ++held;
            }
            if (held != list.size()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(held), list.end());
                shortened.push_back(renumbered[j]);
            }
            if (kept != j) {
                edges_[kept] = std::move(list);
                vertices_[kept] = std::move(vertices_[j]);
                keys_[kept] = keys_[j];
            }
            ++kept;
        }
        edges_.resize(kept);
        vertices_.resize(kept);
        keys_.resize(kept);
        edgeCount_ -= static_cast<Index>(removed.size());

        // The index entries of those that go erased in one pass.
        std::vector<std::size_t> dropped;
        for (std::size_t g = 0; g < goneVertices.size(); ++g) {
            if (at[g] == absent)
                continue;
            const Gone& gone = goneVertices[g];
            auto& [vertex, slot] = *(vertexIndex_.begin() + static_cast<std::ptrdiff_t>(at[g]));
            if (--slot.count == 0) {
                dropped.push_back(g);
            } else if (static_cast<Key>(slot.first) == gone.key) {
                // No equal vertex precedes the first one, so the next is found after its place.
                for (Index k = gone.next; k < vertexCount(); ++k) {
                    if (vertices_[static_cast<std::size_t>(k)] == vertex) {
                        slot.first = slotKeyAt(static_cast<std::size_t>(k));
                        break;
                    }
                }
            }
        }
        (void)vertexIndex_.eraseAt(dropped.size(), [&](std::size_t d) { return at[dropped[d]]; });
        for (Index j : shortened)
            reindexList(j);
        forgetRecords(removed);
        // Keys that ascend from 0 without a gap are the indices again: the list goes, and the next
        // key is the next index (no index entry names a key of a vertex that went).
        if (keys_.empty() || keys_.back() == static_cast<Key>(keys_.size()) - 1) {
            std::vector<Key>().swap(keys_);
            nextKey_ = vertexCount();
        }
        return removed;
    }

    static constexpr std::size_t absent = static_cast<std::size_t>(-1);
    // The position in the map's entries of each key, or `absent`, looked up as one run.
    template <typename Map, typename KeyAt>
    static std::vector<std::size_t> positionsIn(const Map& map, std::size_t count, KeyAt&& keyAt) {
        std::vector<std::size_t> at(count, absent);
        map.findEach(count, keyAt, [&](std::size_t k, auto found) {
            if (found != map.end())
                at[k] = static_cast<std::size_t>(found - map.begin());
        });
        return at;
    }

    // `forgetRecord` for each id in turn, the ids that go erased in one pass.
    void forgetRecords(const std::vector<EdgeIdentifier>& ids) {
        const std::vector<std::size_t> at =
            positionsIn(edgeIndex_, ids.size(), [&](std::size_t k) -> const EdgeIdentifier& { return ids[k]; });
        std::vector<std::size_t> dropped;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (at[k] == absent)
                continue;
            if (!dropRepeat(ids[k]))
                dropped.push_back(k);
            else
                repairFirst((edgeIndex_.begin() + static_cast<std::ptrdiff_t>(at[k]))->second, ids[k]);
        }
        (void)edgeIndex_.eraseAt(dropped.size(), [&](std::size_t d) { return at[dropped[d]]; });
    }

    // Where this thread last found a vertex and an edge id in an index (see RecentPlace).
    static constinit inline thread_local RecentPlace recentVertex_{};
    static constinit inline thread_local RecentPlace recentEdge_{};
    static constexpr auto idBytes = [](const auto& id) -> std::string_view { return id.id; };

    std::vector<Vertex> vertices_;
    std::vector<std::vector<Record>> edges_;
    Index edgeCount_ = 0;
    // Each vertex's key, by index; empty while the keys are the indices (and the next key is the
    // vertex count), as they are until a vertex other than the last is removed.
    std::vector<Key> keys_;
    Key nextKey_ = 0;
    FlatHashMap<Vertex, VertexSlot> vertexIndex_;
    FlatHashMap<EdgeIdentifier, EdgeSlot> edgeIndex_;
    // For each edge id that occurs more than once, how many times after its first; callers keep
    // ids unique, so this is mostly empty.
    FlatHashMap<EdgeIdentifier, std::uint32_t> repeats_;
};

template <typename T>
[[nodiscard]] std::vector<std::vector<typename WeightedGraph<T>::Vertex>>
WeightedGraph<T>::detectCycles(Index upToLength) const {
    // Open paths share their prefixes: each step names its vertex and the step before it.
    struct Step {
        Index vertex;
        std::int64_t previous; // -1 at the start of a path
        Index length;          // identifiers in the path up to here
        Index head;            // first-equal index of the path's first identifier
    };
    // Identifiers compare by their first equal vertex, as lookups by identifier do.
    std::vector<Index> firstEqual(vertices_.size());
    for (std::size_t k = 0; k < vertices_.size(); ++k)
        firstEqual[k] = indexOfKey(vertexIndex_.at(vertices_[k]).first);

    std::vector<Step> steps;
    std::deque<std::int64_t> queue;
    for (Index k = 0; k < vertexCount(); ++k) {
        steps.push_back(Step{k, -1, 1, firstEqual[static_cast<std::size_t>(k)]});
        queue.push_back(static_cast<std::int64_t>(steps.size()) - 1);
    }
    auto pathOf = [&](std::int64_t last, Index closing) {
        std::vector<Vertex> path;
        for (std::int64_t s = last; s >= 0; s = steps[static_cast<std::size_t>(s)].previous)
            path.push_back(vertices_[static_cast<std::size_t>(steps[static_cast<std::size_t>(s)].vertex)]);
        std::reverse(path.begin(), path.end());
        path.push_back(vertices_[static_cast<std::size_t>(closing)]);
        return path;
    };
    auto inPath = [&](std::int64_t last, Index firstIndex) {
        for (std::int64_t s = last; s >= 0; s = steps[static_cast<std::size_t>(s)].previous)
            if (firstEqual[static_cast<std::size_t>(steps[static_cast<std::size_t>(s)].vertex)] == firstIndex)
                return true;
        return false;
    };

    std::vector<std::vector<Vertex>> cycles;
    while (!queue.empty()) {
        std::int64_t current = queue.front();
        queue.pop_front();
        const Step step = steps[static_cast<std::size_t>(current)];
        if (step.length > upToLength)
            break;
        // The tail's neighbours are those of the first vertex equal to it.
        Index tail = firstEqual[static_cast<std::size_t>(step.vertex)];
        for (const auto& record : edges_[static_cast<std::size_t>(tail)]) {
            Index n = firstEqual[static_cast<std::size_t>(record.v)];
            if (n == step.head) {
                cycles.push_back(pathOf(current, record.v));
            } else if (n > step.head && !inPath(current, n)) {
                steps.push_back(Step{record.v, current, step.length + 1, step.head});
                queue.push_back(static_cast<std::int64_t>(steps.size()) - 1);
            }
        }
    }
    return cycles;
}

template <typename T>
[[nodiscard]] std::vector<std::vector<typename WeightedGraph<T>::Record>>
WeightedGraph<T>::detectCyclesAsEdges(Index upToLength) const {
    // Open paths share their prefixes: each step names one record and the step before it.
    struct Step {
        Index u;
        Index pos;
        std::int64_t previous; // -1 for the first record of a path
        Index length;          // records in the path up to here
    };
    struct Entry {
        Index start;
        std::int64_t last; // -1 for the empty path
    };
    std::vector<Step> steps;
    std::deque<Entry> queue;
    for (Index k = 0; k < vertexCount(); ++k)
        queue.push_back(Entry{k, -1});

    auto recordAt = [&](const Step& s) -> const Record& {
        return edges_[static_cast<std::size_t>(s.u)][static_cast<std::size_t>(s.pos)];
    };
    auto pathOf = [&](std::int64_t last, const Record& closing) {
        std::vector<Record> path;
        for (std::int64_t s = last; s >= 0; s = steps[static_cast<std::size_t>(s)].previous)
            path.push_back(recordAt(steps[static_cast<std::size_t>(s)]));
        std::reverse(path.begin(), path.end());
        path.push_back(closing);
        return path;
    };
    auto touches = [&](std::int64_t last, Index vertex) {
        for (std::int64_t s = last; s >= 0; s = steps[static_cast<std::size_t>(s)].previous) {
            const Record& r = recordAt(steps[static_cast<std::size_t>(s)]);
            if (r.u == vertex || r.v == vertex)
                return true;
        }
        return false;
    };

    std::vector<std::vector<Record>> cycles;
    while (!queue.empty()) {
        Entry entry = queue.front();
        queue.pop_front();
        Index length = entry.last < 0 ? 0 : steps[static_cast<std::size_t>(entry.last)].length;
        if (length > upToLength)
            break;
        Index tail = entry.last < 0 ? entry.start : recordAt(steps[static_cast<std::size_t>(entry.last)]).v;
        const auto& list = edges_[static_cast<std::size_t>(tail)];
        for (std::size_t p = 0; p < list.size(); ++p) {
            const Record& record = list[p];
            if (record.v == entry.start) {
                cycles.push_back(pathOf(entry.last, record));
            } else if (record.v > entry.start && !touches(entry.last, record.v)) {
                steps.push_back(Step{tail, static_cast<Index>(p), entry.last, length + 1});
                queue.push_back(Entry{entry.start, static_cast<std::int64_t>(steps.size()) - 1});
            }
        }
    }
    return cycles;
}

namespace detail {

// Tarjan's strongly connected components of the records' graph restricted to the vertices from
// `start` on, without recursion. Fills `component` for those vertices and returns the least of them
// that lies on a cycle (a component of two or more vertices, or one with a self-loop); -1 if none.
template <typename Record>
std::int64_t firstVertexOnCycle(const std::vector<std::vector<Record>>& lists, std::int64_t start,
                                std::vector<std::int64_t>& component) {
    using Index = std::int64_t;
    const auto n = static_cast<Index>(lists.size());
    auto at = [](Index i) { return static_cast<std::size_t>(i); };
    std::vector<Index> order(lists.size(), -1);
    std::vector<Index> low(lists.size(), 0);
    std::vector<char> onStack(lists.size(), 0);
    std::vector<char> cyclic; // by component
    std::vector<Index> stack;
    struct Call {
        Index vertex;
        std::size_t next;
    };
    std::vector<Call> calls;
    Index counter = 0;
    auto visit = [&](Index v) {
        order[at(v)] = low[at(v)] = counter++;
        stack.push_back(v);
        onStack[at(v)] = 1;
        calls.push_back(Call{v, 0});
    };
    for (Index root = start; root < n; ++root) {
        if (order[at(root)] >= 0)
            continue;
        visit(root);
        while (!calls.empty()) {
            const Index v = calls.back().vertex;
            const auto& list = lists[at(v)];
            if (calls.back().next < list.size()) {
                const Index w = list[calls.back().next++].v;
                if (w < start)
                    continue;
                if (order[at(w)] < 0)
                    visit(w);
                else if (onStack[at(w)])
                    low[at(v)] = std::min(low[at(v)], order[at(w)]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[at(calls.back().vertex)] = std::min(low[at(calls.back().vertex)], low[at(v)]);
            if (low[at(v)] != order[at(v)])
                continue;
            const auto id = static_cast<Index>(cyclic.size());
            Index size = 0;
            Index x = -1;
            while (x != v) {
                x = stack.back();
                stack.pop_back();
                onStack[at(x)] = 0;
                component[at(x)] = id;
                ++size;
            }
            const bool selfLoop =
                std::any_of(list.begin(), list.end(), [v](const Record& record) { return record.v == v; });
            cyclic.push_back(size > 1 || selfLoop);
        }
    }
    for (Index v = start; v < n; ++v)
        if (cyclic[at(component[at(v)])])
            return v;
    return -1;
}

} // namespace detail

template <typename T>
CycleListing<typename WeightedGraph<T>::Record> WeightedGraph<T>::listCycles(std::size_t limit) const {
    // Johnson's search. The cycles whose least vertex is s lie in the strongly connected component
    // of s among the vertices from s on; a depth-first walk from s inside it takes each vertex's
    // records in list order, so it meets those cycles ordered by the positions of the records
    // walked. A vertex stays blocked while it cannot lead back to s, which keeps the walk out of
    // dead ends and bounds its work by (V + E) per cycle. Starts whose component has no cycle are
    // skipped wholesale. Walks and unblocking keep their own stacks: a ring of 100,000 vertices is
    // one path that deep.
    auto at = [](Index i) { return static_cast<std::size_t>(i); };
    CycleListing<Record> listing;
    const Index n = vertexCount();
    std::vector<Index> component(vertices_.size(), -1);
    std::vector<char> blocked(vertices_.size(), 0);
    std::vector<std::vector<Index>> blockedBy(vertices_.size()); // unblock these when the key is
    struct Frame {
        Index vertex;
        std::size_t next;
        bool found;
    };
    std::vector<Frame> frames;
    std::vector<Location> path; // the records walked from the start
    std::vector<Index> unblocking;

    auto unblock = [&](Index u) {
        blocked[at(u)] = 0;
        unblocking.assign(1, u);
        while (!unblocking.empty()) {
            const Index x = unblocking.back();
            unblocking.pop_back();
            for (Index w : blockedBy[at(x)]) {
                if (blocked[at(w)]) {
                    blocked[at(w)] = 0;
                    unblocking.push_back(w);
                }
            }
            blockedBy[at(x)].clear();
        }
    };

    for (Index start = 0; start < n && listing.complete; ++start) {
        start = detail::firstVertexOnCycle(edges_, start, component);
        if (start < 0)
            break;
        const Index comp = component[at(start)];
        auto inside = [&](Index w) { return w >= start && component[at(w)] == comp; };

        blocked[at(start)] = 1;
        frames.push_back(Frame{start, 0, false});
        while (!frames.empty()) {
            const Index v = frames.back().vertex;
            const auto& list = edges_[at(v)];
            if (frames.back().next < list.size()) {
                const std::size_t pos = frames.back().next++;
                const Index w = list[pos].v;
                if (w == start) {
                    if (listing.cycles.size() == limit) {
                        listing.complete = false;
                        break;
                    }
                    std::vector<Record> cycle;
                    cycle.reserve(path.size() + 1);
                    for (const Location& step : path)
                        cycle.push_back(recordAt(step));
                    cycle.push_back(list[pos]);
                    listing.cycles.push_back(std::move(cycle));
                    frames.back().found = true;
                } else if (inside(w) && !blocked[at(w)]) {
                    path.push_back(Location{v, static_cast<Index>(pos)});
                    blocked[at(w)] = 1;
                    frames.push_back(Frame{w, 0, false});
                }
                continue;
            }
            const bool found = frames.back().found;
            if (found) {
                unblock(v);
            } else {
                for (const Record& record : list)
                    if (record.v != v && inside(record.v))
                        blockedBy[at(record.v)].push_back(v);
            }
            frames.pop_back();
            if (!frames.empty()) {
                path.pop_back();
                frames.back().found = frames.back().found || found;
            }
        }
        frames.clear();
        path.clear();
        for (Index v = start; v < n; ++v) {
            if (inside(v)) {
                blocked[at(v)] = 0;
                blockedBy[at(v)].clear();
            }
        }
    }
    // Depth first from each start in turn gives start, then record positions; the breadth-first
    // order puts length before both.
    std::stable_sort(listing.cycles.begin(), listing.cycles.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return listing;
}

} // namespace zgraph

template <std::equality_comparable W> struct std::hash<zgraph::WeightedEdge<W>> {
    [[nodiscard]] std::size_t operator()(const zgraph::WeightedEdge<W>& edge) const noexcept {
        std::size_t h = std::hash<std::int64_t>{}(edge.u);
        h = zgraph::hashCombine(h, std::hash<std::int64_t>{}(edge.v));
        return zgraph::hashCombine(h, std::hash<W>{}(edge.weight));
    }
};

template <typename T> struct std::hash<zgraph::WeightedGraph<T>> {
    [[nodiscard]] std::size_t operator()(const zgraph::WeightedGraph<T>& graph) const noexcept {
        std::size_t h = std::hash<std::size_t>{}(graph.vertices().size());
        for (const auto& vertex : graph.vertices())
            h = zgraph::hashCombine(h, std::hash<zgraph::Identifier<T>>{}(vertex));
        for (const auto& list : graph.edges()) {
            h = zgraph::hashCombine(h, list.size());
            for (const auto& record : list)
                h = zgraph::hashCombine(h, std::hash<typename zgraph::WeightedGraph<T>::Record>{}(record));
        }
        return h;
    }
};
