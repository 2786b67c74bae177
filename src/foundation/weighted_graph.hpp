#pragma once
// The directed adjacency store under the typed graph: vertices in insertion order and, per vertex,
// the records leaving it in insertion order. A record points from one vertex index to another and
// carries the edge's id as its weight: the ends' ids are the vertices' own, and an edge is made
// from the record when a caller asks for one. Ends given in other bytes than their vertices' ids
// (another spelling of the same id) are kept aside, by the record's place, for the few records
// that have them: each record keeps its own, whatever other records share its vertices and id.
//
// Indices are positions, so removing a vertex renumbers every later one. A vertex id is found
// as the index of its first vertex, and an edge id as a dense handle that names its entry (its
// first record, how many records carry it, its place in forEachEdgeId's order), each through a
// PositionIndex that holds hashes and positions only: an id's text is held once, by its vertex or
// its first record. Everything else is vectors. The indexes are derived data and take no part in
// equality. Every change either completes or, when it throws, leaves the store as it was: it
// prepares, then commits without failing. For a caller that changes other stores with it, the
// appends and removals offer the two steps apart: preparing an append makes the vertex or record
// aside and reserves a slot in each list and index it joins; preparing a removal finds every
// record and id entry that goes and copies the records' ids. Neither changes what a reader sees.
#include "foundation/base_edge.hpp"
#include "foundation/edit_count.hpp"
#include "foundation/hash.hpp"
#include "foundation/id_key.hpp"
#include "foundation/identifier.hpp"
#include "foundation/invariants.hpp"
#include "foundation/position_index.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
    } else if constexpr (requires { weight.id; weight.description(); }) {
        return weight.description();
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
    /// What the store keeps of an edge: its ends' vertex indices and its id.
    using Record = WeightedEdge<EdgeIdentifier>;
    /// An edge as callers give it: its ends' vertex indices and the edge itself.
    using Line = WeightedEdge<Weight>;
    using const_iterator = typename std::vector<Vertex>::const_iterator;

    WeightedGraph() = default;
    WeightedGraph(const WeightedGraph&) = default;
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
    [[nodiscard]] std::optional<Index> indexOfVertex(const Vertex& vertex) const { return indexOfVertex(IdKey(vertex)); }
    [[nodiscard]] std::optional<Index> indexOfVertex(IdKey key) const {
        const std::uint32_t at = firstOf(key);
        if (at == PositionIndex::none)
            return std::nullopt;
        return static_cast<Index>(at);
    }
    [[nodiscard]] std::optional<Index> findVertexIndex(const Vertex& vertex) const { return indexOfVertex(vertex); }
    /// `indexOfVertex` of each vertex, -1 for one the store lacks.
    [[nodiscard]] std::vector<Index> indexOfEach(const std::vector<Vertex>& vertices) const {
        std::vector<Index> indices;
        indices.reserve(vertices.size());
        for (const auto& vertex : vertices)
            indices.push_back(indexOfVertex(vertex).value_or(-1));
        return indices;
    }
    [[nodiscard]] bool has(const Vertex& vertex) const { return firstOf(IdKey(vertex)) != PositionIndex::none; }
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
                all.push_back(edgeOf(record));
        return all;
    }

    /// The edge a record of the store carries: its id and its ends' ids as they were given.
    [[nodiscard]] Weight edgeOf(const Record& record) const {
        if (const std::uint32_t at = spellingOf(record); at != PositionIndex::none)
            return Weight(record.weight, spelled_[at].from, spelled_[at].to);
        return Weight(record.weight, vertices_[static_cast<std::size_t>(record.u)],
                      vertices_[static_cast<std::size_t>(record.v)]);
    }
    /// Its ends' ids alone, where the store holds them.
    [[nodiscard]] const Vertex& fromOf(const Record& record) const {
        const std::uint32_t at = spellingOf(record);
        return at == PositionIndex::none ? vertices_[static_cast<std::size_t>(record.u)] : spelled_[at].from;
    }
    [[nodiscard]] const Vertex& toOf(const Record& record) const {
        const std::uint32_t at = spellingOf(record);
        return at == PositionIndex::none ? vertices_[static_cast<std::size_t>(record.v)] : spelled_[at].to;
    }

    /// The first record, in edgeList() order, with that id; nullptr when none.
    [[nodiscard]] const Record* findRecord(const EdgeIdentifier& id) const { return findRecord(IdKey(id)); }
    [[nodiscard]] const Record* findRecord(IdKey key) const {
        const std::uint32_t handle = handleOf(key);
        if (handle == PositionIndex::none)
            return nullptr;
        return &recordAt(edgeIdEntries_[handle].first());
    }
    /// The edge of that record.
    [[nodiscard]] std::optional<Weight> get(const EdgeIdentifier& id) const {
        const Record* record = findRecord(id);
        return record ? std::optional<Weight>(edgeOf(*record)) : std::nullopt;
    }

    /// Calls `visit(id, u, pos)` once per edge id with the list and position of its first record,
    /// ids as first added, changed by removals (the id added last takes the place of one that
    /// goes): one sequential read, where finding every record by its id would jump through the
    /// index.
    template <typename Visit> void forEachEdgeId(Visit&& visit) const {
        for (const std::uint32_t handle : edgeIdOrder_) {
            const Location at = edgeIdEntries_[handle].first();
            visit(recordAt(at).weight, at.u, at.pos);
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
            out.emplace_back(vertices_[static_cast<std::size_t>(record.v)], edgeOf(record));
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

    /// The ids of the records that leave or enter any of the vertices, in edgeList() order, in one
    /// pass; vertices the store lacks are passed over.
    [[nodiscard]] std::vector<EdgeIdentifier> edgeIdsAt(const std::vector<Vertex>& vertices) const {
        const std::vector<bool> gone = marked(indicesOf(vertices));
        std::vector<EdgeIdentifier> ids;
        for (std::size_t j = 0; j < edges_.size(); ++j)
            for (const auto& record : edges_[j])
                if (gone[j] || gone[static_cast<std::size_t>(record.v)])
                    ids.push_back(record.weight);
        return ids;
    }

    [[nodiscard]] bool edgeExists(const Line& line) const {
        for (const auto& candidate : edgesForIndex(line.u))
            if (carries(candidate, line))
                return true;
        return false;
    }
    [[nodiscard]] bool edgeExists(Index from, Index to, const Weight& weight) const {
        return edgeExists(Line(from, to, weight));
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
        weights(from, to, out);
        return out;
    }
    /// The same into `out`, emptied first: a caller asking again and again keeps its storage.
    void weights(Index from, Index to, std::vector<Weight>& out) const {
        out.clear();
        for (const auto& record : edgesForIndex(from))
            if (record.v == to)
                out.push_back(edgeOf(record));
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
    // Every change either completes or, when it throws, leaves the store as it was.

    [[nodiscard]] WeightedGraph addVertex(Vertex vertex) const& {
        return WeightedGraph(*this).addVertex(std::move(vertex));
    }
    [[nodiscard]] WeightedGraph addVertex(Vertex vertex) && {
        const IdKey key(vertex);
        commit(prepareVertex(std::move(vertex), key));
        return std::move(*this);
    }

private:
    // A record's place: its list (its u) and its position there.
    struct Location {
        Index u = 0;
        Index pos = 0;
        friend auto operator<=>(const Location&, const Location&) = default;
    };
    // A record's ends as given, where they are not its vertices' bytes; `at` follows the record as
    // it moves.
    struct Spelled {
        Location at;
        Vertex from;
        Vertex to;
    };

public:
    /// What `addVertex` and `addLine(from, to, weight)` do, in place and in two steps, for an edit
    /// of several structures that changes all or none: `prepare` may fail and changes nothing but
    /// the room the lists keep; `commit` of what it gave cannot fail, and comes before any other
    /// edit of the store. The key may view an entry of the store: only `prepare` reads its text.
    /// A line whose ends are not both vertex indices changes nothing.
    struct PreparedVertex {
        Vertex vertex;
        IdKey key;
        std::uint32_t first; // the id's first vertex, none when the id is new
        std::uint64_t at;    // the store's edit count when prepared
    };
    struct PreparedLine {
        IdKey key;
        std::optional<Record> record;    // none when an end is no vertex index
        std::optional<Spelled> spelling; // the ends as given, where they are not the vertices' bytes
        std::uint32_t found = PositionIndex::none; // the id's handle, none when the id is new
        std::uint64_t at = 0;
    };
    [[nodiscard]] PreparedVertex prepareVertex(IdKey key) { return prepareVertex(Vertex(key.text()), key); }
    [[nodiscard, gnu::flatten]] PreparedLine prepareLine(Index from, Index to, const Weight& weight, IdKey id) {
        assert(text::sameBytes(id.text(), weight.id.id));
        PreparedLine line{id, std::nullopt, std::nullopt, PositionIndex::none, edits_.now()};
        if (!valid(from) || !valid(to))
            return line;
        if (!spelledAsVertices(from, to, weight)) [[unlikely]] {
            line.spelling.emplace(Spelled{Location{}, weight.from, weight.to}); // placed by the commit
            roomForSpelling(1);
        }
        line.found = roomForRecord(from, id);
        line.record.emplace(from, to, weight.id);
        return line;
    }
    /// True when the vertex's id was new to the graph.
    bool commit(PreparedVertex&& prepared) noexcept {
        edits_.expect(prepared.at, "WeightedGraph");
        edits_.advance();
        const auto index = static_cast<std::uint32_t>(vertices_.size());
        vertexIndex_.push(prepared.key.hash());
        firstEqual_.push_back(prepared.first == PositionIndex::none ? index : prepared.first);
        vertices_.push_back(std::move(prepared.vertex));
        edges_.emplace_back();
        return prepared.first == PositionIndex::none;
    }
    void commit(PreparedLine&& prepared) noexcept {
        edits_.expect(prepared.at, "WeightedGraph");
        if (!prepared.record)
            return;
        edits_.advance();
        const Location at = pushRecord(std::move(*prepared.record), prepared.found, prepared.key);
        if (prepared.spelling)
            keepSpelling(std::move(*prepared.spelling), at, prepared.key);
    }
    bool appendVertex(IdKey vertex) { return commit(prepareVertex(vertex)); }
    void appendLine(Index from, Index to, const Weight& weight, IdKey id) { commit(prepareLine(from, to, weight, id)); }
    /// Appends the line's record to the list of its u. A line whose ends are not both vertex
    /// indices leaves the store unchanged.
    [[nodiscard]] WeightedGraph addLine(const Line& line) const& { return WeightedGraph(*this).addLine(line); }
    [[nodiscard]] WeightedGraph addLine(const Line& line) && {
        appendLine(line.u, line.v, line.weight, IdKey(line.weight.id));
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph addLine(Index from, Index to, const Weight& weight) const& {
        return addLine(Line(from, to, weight));
    }
    [[nodiscard]] WeightedGraph addLine(Index from, Index to, const Weight& weight) && {
        return std::move(*this).addLine(Line(from, to, weight));
    }
    [[nodiscard]] WeightedGraph addLine(const Vertex& from, const Vertex& to, const Weight& weight) const& {
        return WeightedGraph(*this).addLine(from, to, weight);
    }
    [[nodiscard]] WeightedGraph addLine(const Vertex& from, const Vertex& to, const Weight& weight) && {
        auto u = indexOfVertex(from);
        auto v = indexOfVertex(to);
        if (u && v)
            return std::move(*this).addLine(*u, *v, weight);
        return std::move(*this);
    }

    /// Removes the first record of its u's list that carries the line's edge to its v.
    [[nodiscard]] WeightedGraph removeLine(const Line& line) const& { return WeightedGraph(*this).removeLine(line); }
    [[nodiscard]] WeightedGraph removeLine(const Line& line) && {
        if (valid(line.u)) {
            const auto& list = edges_[static_cast<std::size_t>(line.u)];
            for (std::size_t p = 0; p < list.size(); ++p) {
                if (carries(list[p], line)) {
                    eraseRecords({Location{line.u, static_cast<Index>(p)}});
                    break;
                }
            }
        }
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph removeEdge(const Line& line) const& { return removeLine(line); }
    [[nodiscard]] WeightedGraph removeEdge(const Line& line) && { return std::move(*this).removeLine(line); }

    /// Removes the first record, in edgeList() order, whose weight has that id.
    [[nodiscard]] WeightedGraph removeEdge(const EdgeIdentifier& id) const& { return WeightedGraph(*this).removeEdge(id); }
    [[nodiscard]] WeightedGraph removeEdge(const EdgeIdentifier& id) && {
        eraseEdge(id);
        return std::move(*this);
    }

    /// Moves the one record of the line's id to the line's ends, at the end of its new u's list,
    /// as removing the edge and adding the line give (but that the id keeps its entry). The id
    /// must be held once, spelled as the line spells it; else nothing changes and the answer is
    /// false. Changes nothing either when memory runs out.
    bool moveRecord(const Line& line) {
        const std::uint32_t handle = handleSpelled(line.weight.id.id);
        if (handle == PositionIndex::none || edgeIdEntries_[handle].count != 1 || !valid(line.u) || !valid(line.v))
            return false;
        EdgeIdEntry& entry = edgeIdEntries_[handle];
        const std::vector<Location> gone{entry.first()};
        const IdKey key(line.weight.id); // the bytes the store holds
        // The new record's spelling joins once the old record has gone with its own.
        std::optional<Spelled> spelling = spellingFor(line.u, line.v, line.weight);
        roomForSpelling(spelling ? 1 : 0);
        auto& list = edges_[static_cast<std::size_t>(line.u)];
        makeRoom(list, 1);
        Record record(line.u, line.v, line.weight.id);
        const auto behind = recordsBehind(gone);
        // Nothing below can fail.
        edits_.advance();
        moveSpellings(Shrunk{gone});
        closeUp(gone);
        moveFirsts(behind, Shrunk{gone});
        const Location at{line.u, static_cast<Index>(list.size())};
        entry.setFirst(at);
        list.push_back(std::move(record));
        if (spelling)
            keepSpelling(std::move(*spelling), at, key);
        return true;
    }

    /// For each line in turn, what removing the edge with its id and adding the line give. When
    /// every id occurs once in the store and once in the list and every end is a vertex index, the
    /// lists the records leave are closed up once each and the ids keep their entries (and their
    /// place in forEachEdgeId's order).
    [[nodiscard]] WeightedGraph moveEdges(const std::vector<Line>& lines) const& {
        return WeightedGraph(*this).moveEdges(lines);
    }
    [[nodiscard]] WeightedGraph moveEdges(const std::vector<Line>& lines) && {
        // The handle of each line's edge, `absent` for an id the store lacks.
        std::vector<std::size_t> places(lines.size(), absent);
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (const std::uint32_t handle = handleOf(lines[k].weight.id); handle != PositionIndex::none)
                places[k] = handle;
        if (!moveDistinctEdges(lines, places)) {
            // One change after another, on a copy that replaces the store only when all are made.
            WeightedGraph moved(*this);
            for (const auto& line : lines) {
                moved.eraseEdge(line.weight.id);
                moved.appendLine(line.u, line.v, line.weight, IdKey(line.weight.id));
            }
            *this = std::move(moved);
        }
        return std::move(*this);
    }

    /// Every record from `from` to `to`, and with `bidirectional` also every one back.
    [[nodiscard]] WeightedGraph removeAllLines(Index from, Index to, bool bidirectional) const& {
        return WeightedGraph(*this).removeAllLines(from, to, bidirectional);
    }
    [[nodiscard]] WeightedGraph removeAllLines(Index from, Index to, bool bidirectional) && {
        if (valid(from) && valid(to)) {
            // The ids are let go list after list, each from its end.
            std::vector<Location> going = positionsTo(from, to);
            std::reverse(going.begin(), going.end());
            if (bidirectional && from != to) {
                const std::vector<Location> back = positionsTo(to, from);
                going.insert(going.end(), back.rbegin(), back.rend());
            }
            eraseRecords(going);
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
            eraseVertices({i});
        return std::move(*this);
    }
    [[nodiscard]] WeightedGraph removeVertex(const Vertex& vertex) const& {
        return WeightedGraph(*this).removeVertex(vertex);
    }
    [[nodiscard]] WeightedGraph removeVertex(const Vertex& vertex) && {
        if (auto i = indexOfVertex(vertex))
            eraseVertices({*i});
        return std::move(*this);
    }
    /// Removes the first equal vertex of each given one with the records at them, in one pass over
    /// the store: for distinct vertices, what removing them one after the other gives. A vertex
    /// listed twice goes once; one the store lacks is passed over.
    [[nodiscard]] WeightedGraph removeVertices(const std::vector<Vertex>& vertices) const& {
        return WeightedGraph(*this).removeVertices(vertices);
    }
    WeightedGraph removeVertices(const std::vector<Vertex>& vertices) && {
        eraseVertices(indicesOf(vertices));
        return std::move(*this);
    }
    /// `removeVertices` in place for the vertices at the indices, as `indexOfEach` gives them: in
    /// any order, an index listed twice goes once, one outside the store (-1) is passed over.
    /// Returns what `edgeIdsAt` gave for them before, the ids of the records that went.
    std::vector<EdgeIdentifier> removeVerticesAt(std::vector<Index> indices) {
        PreparedRemoval removal = prepareRemoveVerticesAt(std::move(indices));
        commitErase(removal);
        return std::move(removal.edges);
    }
    /// The same in two steps, for an edit of several structures that changes all or none:
    /// `prepareRemoveVerticesAt` finds every record and id entry that goes and copies the records'
    /// ids into `edges`, which may fail and changes nothing; `commit` of what it gave cannot
    /// fail, and comes before any other edit of the store.
    struct PreparedRemoval;
    [[nodiscard]] PreparedRemoval prepareRemoveVerticesAt(std::vector<Index> indices) {
        return prepareErase(ascendingDistinct(std::move(indices)));
    }
    /// `removeEdge` in place in the same two steps; `edges` stays empty.
    [[nodiscard]] PreparedRemoval prepareRemoveEdge(const EdgeIdentifier& id) {
        const std::uint32_t handle = handleOf(id);
        return handle == PositionIndex::none ? prepareRecords({}) : prepareRecords({edgeIdEntries_[handle].first()});
    }
    void commit(PreparedRemoval&& removal) noexcept {
        edits_.expect(removal.at, "WeightedGraph");
        commitErase(removal);
    }

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

    // Equal when the vertex lists and the record lists are equal, element by element, and the
    // records carry equal edges.
    friend bool operator==(const WeightedGraph& a, const WeightedGraph& b) {
        if (a.vertices_ != b.vertices_ || a.edges_ != b.edges_)
            return false;
        if (a.spelled_.empty() && b.spelled_.empty())
            return true; // every end is its vertex
        for (std::size_t j = 0; j < a.edges_.size(); ++j)
            for (std::size_t p = 0; p < a.edges_[j].size(); ++p) {
                const Record& x = a.edges_[j][p];
                const Record& y = b.edges_[j][p];
                if (a.fromOf(x) != b.fromOf(y) || a.toOf(x) != b.toOf(y))
                    return false;
            }
        return true;
    }

private:
    // An edge id's entry: where its first record (in edgeList() order) stands, how many records
    // carry the id (callers keep ids unique, but the store does not enforce it), and the entry's
    // place in forEachEdgeId's order.
    struct EdgeIdEntry {
        std::int32_t u = 0;
        std::uint32_t pos = 0;
        std::uint32_t count = 0;
        std::uint32_t order = 0;

        [[nodiscard]] Location first() const noexcept { return Location{u, pos}; }
        void setFirst(Location at) noexcept {
            u = static_cast<std::int32_t>(at.u);
            pos = static_cast<std::uint32_t>(at.pos);
        }
    };
    // Where records stand once those at `gone` (sorted) have left their lists and, when
    // `renumbered` is given, the vertices it numbers -1 have gone with theirs.
    struct Shrunk {
        const std::vector<Location>& gone;
        const std::vector<Index>* renumbered = nullptr;

        [[nodiscard]] bool goes(Location at) const noexcept {
            return std::binary_search(gone.begin(), gone.end(), at);
        }
        [[nodiscard]] Location after(Location at) const noexcept {
            const auto list = std::lower_bound(gone.begin(), gone.end(), Location{at.u, 0});
            const auto before = std::lower_bound(list, gone.end(), at) - list;
            const Index u = renumbered ? (*renumbered)[static_cast<std::size_t>(at.u)] : at.u;
            return Location{u, at.pos - before};
        }
    };
    // Edge id handles, each with a place of a record.
    using HandlePlaces = std::vector<std::pair<std::uint32_t, Location>>;
    // What letting go of records does to the edge id entries, found before anything changes.
    struct Release {
        std::vector<std::uint32_t> handles; // of each record, in the order the ids are let go
        HandlePlaces firsts;                // ids that keep records but lose the first: the next
        std::vector<std::uint32_t> freed;   // handles of the ids that go, descending
    };

public:
    struct PreparedRemoval {
        std::vector<EdgeIdentifier> edges; // the ids of the records that go, in edgeList() order

    private:
        friend class WeightedGraph;
        std::uint64_t at = 0; // the store's edit count when prepared
        std::vector<std::uint32_t> positions; // of the vertices that go, ascending
        std::vector<bool> goneVertex;
        std::vector<Index> renumbered;        // each vertex's index once they have gone, -1 for one that goes
        std::vector<Location> gone;           // the records that go, in edgeList() order
        Release release;
        std::vector<Index> heir; // for a first vertex that goes, the new index of its id's first that stays
        HandlePlaces behind;     // records alone: those behind a gap in their lists
    };

private:
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);
    // Record ends are kept in 32 bits.
    static constexpr auto vertexLimit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

    [[nodiscard]] bool valid(Index i) const noexcept { return i >= 0 && i < vertexCount(); }
    [[nodiscard]] static std::size_t checkedIndex(Index i) {
        // A negative index becomes a huge one and fails the bounds check of at().
        return static_cast<std::size_t>(i);
    }
    [[nodiscard]] const Record& recordAt(const Location& at) const noexcept {
        return edges_[static_cast<std::size_t>(at.u)][static_cast<std::size_t>(at.pos)];
    }

    // Room for the vertex, a value of the caller's own, which the key may view; the key's text
    // may also be an entry of the list about to grow, read before anything grows.
    [[gnu::flatten]] PreparedVertex prepareVertex(Vertex&& vertex, IdKey key) {
        if (vertices_.size() >= vertexLimit)
            throw std::length_error("too many vertices added to one graph");
        const std::uint32_t first = firstOf(key); // before the lists grow
        makeRoom(vertices_, 1);
        makeRoom(edges_, 1);
        makeRoom(firstEqual_, 1);
        vertexIndex_.reserve(1);
        return PreparedVertex{std::move(vertex), key, first, edits_.now()};
    }

    // Room for a record in list u and for its id's entry; the id's handle, none when it is new.
    // The key may view a record of a list, read before anything grows.
    std::uint32_t roomForRecord(Index u, IdKey key) {
        const std::uint32_t found = handleOf(key);
        makeRoom(edges_[static_cast<std::size_t>(u)], 1);
        makeRoom(edgeIdEntries_, 1);
        makeRoom(edgeIdOrder_, 1);
        edgeIndex_.reserve(1);
        return found;
    }
    // Appends the record, with room made by roomForRecord; its place.
    Location pushRecord(Record&& record, std::uint32_t found, IdKey key) noexcept {
        auto& list = edges_[static_cast<std::size_t>(record.u)];
        const Location at{record.u, static_cast<Index>(list.size())};
        list.push_back(std::move(record));
        ++edgeCount_;
        if (found == PositionIndex::none) {
            const auto handle = static_cast<std::uint32_t>(edgeIdEntries_.size());
            edgeIndex_.push(key.hash());
            EdgeIdEntry& made = edgeIdEntries_.emplace_back();
            made.setFirst(at);
            made.count = 1;
            made.order = static_cast<std::uint32_t>(edgeIdOrder_.size());
            edgeIdOrder_.push_back(handle);
            return at;
        }
        EdgeIdEntry& e = edgeIdEntries_[found];
        ++e.count;
        if (at < e.first())
            e.setFirst(at);
        return at;
    }

    // The line's ends as the store keeps them aside, or none when they are its vertices' bytes.
    [[nodiscard]] std::optional<Spelled> spellingFor(Index u, Index v, const Weight& weight) const {
        if (spelledAsVertices(u, v, weight)) [[likely]]
            return std::nullopt;
        return Spelled{Location{}, weight.from, weight.to};
    }
    [[nodiscard, gnu::always_inline]] bool spelledAsVertices(Index u, Index v, const Weight& weight) const noexcept {
        return text::SmallText::sameBytes(weight.from.id, vertices_[static_cast<std::size_t>(u)].id) &&
               text::SmallText::sameBytes(weight.to.id, vertices_[static_cast<std::size_t>(v)].id);
    }
    void roomForSpelling(std::size_t extra) {
        if (extra == 0)
            return;
        makeRoom(spelled_, extra);
        spelledIndex_.reserve(extra);
    }
    // After roomForSpelling, for the record at `at` whose id is `key`.
    void keepSpelling(Spelled&& spelling, Location at, IdKey key) noexcept {
        spelling.at = at;
        spelledIndex_.push(key.hash());
        spelled_.push_back(std::move(spelling));
    }
    // The place of the record's ends kept aside, or none.
    [[nodiscard]] std::uint32_t spellingOf(const Record& record) const noexcept {
        return spelledIndex_.find(std::hash<EdgeIdentifier>{}(record.weight),
                                  [&](std::uint32_t k) { return spelled_[k].at == placeOf(record); });
    }
    // The place of a record of the lists. A copy of one is taken for the first record of its list
    // with its end and its id's bytes: records that share both are told apart only in place.
    [[nodiscard]] Location placeOf(const Record& record) const noexcept {
        if (!valid(record.u))
            return Location{-1, -1};
        const auto& list = edges_[static_cast<std::size_t>(record.u)];
        const Record* first = list.data();
        if (std::less_equal<const Record*>{}(first, &record) && std::less<const Record*>{}(&record, first + list.size()))
            return Location{record.u, &record - first};
        for (std::size_t p = 0; p < list.size(); ++p)
            if (list[p].v == record.v && text::SmallText::sameBytes(list[p].weight.id, record.weight.id))
                return Location{record.u, static_cast<Index>(p)};
        return Location{-1, -1};
    }
    // Ends kept aside follow their records as gaps close; those of records that go are forgotten.
    void moveSpellings(const Shrunk& shrunk) noexcept {
        for (auto k = static_cast<std::uint32_t>(spelled_.size()); k-- > 0;) {
            if (shrunk.goes(spelled_[k].at))
                forgetSpelling(k); // the last, already moved, takes its place
            else
                spelled_[k].at = shrunk.after(spelled_[k].at);
        }
    }
    void forgetSpelling(std::uint32_t at) noexcept {
        spelledIndex_.swapRemove(at);
        if (at + 1 != spelled_.size())
            spelled_[at] = std::move(spelled_.back());
        spelled_.pop_back();
    }
    // Whether the record carries the line's edge between the line's ends.
    [[nodiscard]] bool carries(const Record& record, const Line& line) const {
        return record.u == line.u && record.v == line.v && record.weight == line.weight.id &&
               fromOf(record) == line.weight.from && toOf(record) == line.weight.to;
    }

    // The first vertex of the id, or none.
    [[nodiscard]] std::uint32_t firstOf(IdKey key) const {
        return vertexIndex_.find(key.hash(), [&](std::uint32_t at) {
            return firstEqual_[at] == at && key.matches(vertices_[at].id);
        });
    }
    // The handle of the id, or none.
    [[nodiscard]] std::uint32_t handleOf(IdKey key) const {
        return edgeIndex_.find(key.hash(), [&](std::uint32_t handle) {
            return key.matches(recordAt(edgeIdEntries_[handle].first()).weight.id);
        });
    }
    [[nodiscard]] std::uint32_t handleOf(const EdgeIdentifier& id) const { return handleOf(IdKey(id)); }
    // The handle of the id whose first record has these very bytes, or none: it takes none of the
    // normalizing that comparing other spellings does, and allocates nothing.
    [[nodiscard]] std::uint32_t handleSpelled(std::string_view bytes) const noexcept {
        return edgeIndex_.find(text::hash(bytes), [&](std::uint32_t handle) {
            return text::sameBytes(recordAt(edgeIdEntries_[handle].first()).weight.id, bytes);
        });
    }

    // The first record with the id, from `from` on, that `goes` does not take.
    template <typename Goes>
    [[nodiscard]] Location firstWith(const EdgeIdentifier& id, Location from, Goes&& goes) const {
        for (Location at = from; at.u < vertexCount(); ++at.u, at.pos = 0) {
            const auto& list = edges_[static_cast<std::size_t>(at.u)];
            for (; at.pos < static_cast<Index>(list.size()); ++at.pos)
                if (list[static_cast<std::size_t>(at.pos)].weight == id && !goes(at))
                    return at;
        }
        assert(false && "an id's count exceeds its records");
        return from;
    }

    // The positions in list `from` of the records to `to`, ascending.
    [[nodiscard]] std::vector<Location> positionsTo(Index from, Index to) const {
        std::vector<Location> positions;
        const auto& list = edges_[static_cast<std::size_t>(from)];
        for (std::size_t p = 0; p < list.size(); ++p)
            if (list[p].v == to)
                positions.push_back(Location{from, static_cast<Index>(p)});
        return positions;
    }

    void eraseEdge(const EdgeIdentifier& id) { commit(prepareRemoveEdge(id)); }

    // Removes the records at `going`, listed in the order their ids are let go (an id goes with its
    // last record, and the last entry in forEachEdgeId's order takes its place), keeping the others
    // in order.
    void eraseRecords(const std::vector<Location>& going) {
        PreparedRemoval removal = prepareRecords(going);
        commitErase(removal);
    }
    PreparedRemoval prepareRecords(const std::vector<Location>& going) {
        PreparedRemoval p;
        p.at = edits_.now();
        if (going.empty())
            return p;
        p.gone = going;
        std::sort(p.gone.begin(), p.gone.end());
        p.release = releaseFor(going, Shrunk{p.gone});
        p.behind = recordsBehind(p.gone);
        return p;
    }
    void commitRecords(PreparedRemoval& p) noexcept {
        const Shrunk shrunk{p.gone};
        moveSpellings(shrunk);
        closeUp(p.gone);
        edgeCount_ -= static_cast<Index>(p.gone.size());
        moveFirsts(p.behind, shrunk);
        apply(p.release);
    }

    // Worked out before anything changes: the lookups of the ids, and for an id that keeps records
    // but loses its first, the comparisons that find the next.
    Release releaseFor(const std::vector<Location>& going, const Shrunk& shrunk) {
        Release release;
        release.handles.reserve(going.size());
        for (const Location& at : going) {
            const std::uint32_t handle = handleOf(recordAt(at).weight);
            assert(handle != PositionIndex::none);
            release.handles.push_back(handle);
        }
        std::vector<std::uint32_t> handles = release.handles;
        std::sort(handles.begin(), handles.end(), std::greater<>());
        for (std::size_t a = 0; a < handles.size();) {
            std::size_t b = a + 1;
            while (b < handles.size() && handles[b] == handles[a])
                ++b;
            const EdgeIdEntry& e = edgeIdEntries_[handles[a]];
            if (e.count == b - a) {
                release.freed.push_back(handles[a]);
            } else if (shrunk.goes(e.first())) {
                const Location next = firstWith(recordAt(e.first()).weight, e.first(),
                                                [&](Location at) { return shrunk.goes(at); });
                release.firsts.emplace_back(handles[a], shrunk.after(next));
            }
            a = b;
        }
        return release;
    }

    // The handle and place of each record that stays behind a gap in its list, found before the
    // gap closes: it moves forward, and its id's entry with it when it is the id's first.
    [[nodiscard]] HandlePlaces recordsBehind(const std::vector<Location>& gone) const {
        HandlePlaces behind;
        for (std::size_t a = 0; a < gone.size();) {
            const Index u = gone[a].u;
            const auto& list = edges_[static_cast<std::size_t>(u)];
            for (auto p = static_cast<std::size_t>(gone[a].pos); p < list.size(); ++p) {
                const Location at{u, static_cast<Index>(p)};
                if (a < gone.size() && gone[a] == at) {
                    ++a;
                    continue;
                }
                behind.emplace_back(handleOf(list[p].weight), at);
            }
        }
        return behind;
    }

    // Removes the records at `gone` (sorted) from their lists, keeping the others in order.
    void closeUp(const std::vector<Location>& gone) noexcept {
        for (std::size_t a = 0; a < gone.size();) {
            const Index u = gone[a].u;
            auto& list = edges_[static_cast<std::size_t>(u)];
            auto write = static_cast<std::size_t>(gone[a].pos);
            for (std::size_t read = write; read < list.size(); ++read) {
                if (a < gone.size() && gone[a] == Location{u, static_cast<Index>(read)}) {
                    ++a;
                    continue;
                }
                list[write++] = std::move(list[read]);
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
        }
    }

    void moveFirsts(const HandlePlaces& behind, const Shrunk& shrunk) noexcept {
        for (const auto& [handle, at] : behind)
            if (edgeIdEntries_[handle].first() == at)
                edgeIdEntries_[handle].setFirst(shrunk.after(at));
    }

    // The batch form of moveEdges; false, with nothing changed, when its conditions do not hold.
    bool moveDistinctEdges(const std::vector<Line>& lines, const std::vector<std::size_t>& handles) {
        for (const auto& line : lines)
            if (!valid(line.u) || !valid(line.v))
                return false;
        std::vector<Location> gone;
        gone.reserve(lines.size());
        for (const std::size_t handle : handles) {
            if (handle == absent || edgeIdEntries_[handle].count != 1)
                return false;
            gone.push_back(edgeIdEntries_[handle].first());
        }
        if (!std::is_sorted(gone.begin(), gone.end())) // moves often come in list order
            std::sort(gone.begin(), gone.end());
        if (std::adjacent_find(gone.begin(), gone.end()) != gone.end())
            return false; // an id listed twice
        const auto behind = recordsBehind(gone);
        makeRoomFor(lines);
        std::vector<Record> records;
        records.reserve(lines.size());
        // The ends kept aside for the k-th record, in the order of the records, with its id (a view
        // of `lines`).
        struct Pending {
            std::size_t k;
            Spelled spelling;
            IdKey key;
        };
        std::vector<Pending> spellings;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const Line& line = lines[k];
            records.emplace_back(line.u, line.v, line.weight.id);
            if (std::optional<Spelled> spelling = spellingFor(line.u, line.v, line.weight))
                spellings.push_back(Pending{k, std::move(*spelling), IdKey(line.weight.id)});
        }
        roomForSpelling(spellings.size());
        // Nothing below can fail. The ids keep their entries; each names its record's new place.
        edits_.advance();
        moveSpellings(Shrunk{gone});
        closeUp(gone);
        moveFirsts(behind, Shrunk{gone});
        auto pending = spellings.begin();
        for (std::size_t k = 0; k < records.size(); ++k) {
            auto& list = edges_[static_cast<std::size_t>(records[k].u)];
            const Location at{records[k].u, static_cast<Index>(list.size())};
            edgeIdEntries_[handles[k]].setFirst(at);
            list.push_back(std::move(records[k]));
            if (pending != spellings.end() && pending->k == k) {
                keepSpelling(std::move(pending->spelling), at, pending->key);
                ++pending;
            }
        }
        return true;
    }

    // Room in each list for the records about to join it, taken once: a list gaining many would
    // otherwise pass through every doubling, each a fresh block. A list that grows again later
    // still grows geometrically.
    void makeRoomFor(const std::vector<Line>& lines) {
        std::vector<Index> targets;
        targets.reserve(lines.size());
        for (const auto& line : lines)
            targets.push_back(line.u);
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
    // returns the ids of those records in edgeList() order. Renumbering touches every record and
    // every entry once.
    // Removes the vertices at the indices (ascending, distinct) with the records at them.
    void eraseVertices(const std::vector<Index>& indices) {
        PreparedRemoval removal = prepareErase(indices);
        commitErase(removal);
    }
    PreparedRemoval prepareErase(const std::vector<Index>& indices) {
        PreparedRemoval p;
        p.at = edits_.now();
        if (indices.empty())
            return p;
        const std::size_t count = vertices_.size();
        p.goneVertex = marked(indices);
        p.renumbered.resize(count);
        for (std::size_t j = 0, next = 0; j < count; ++j)
            p.renumbered[j] = p.goneVertex[j] ? -1 : static_cast<Index>(next++);
        for (std::size_t j = 0; j < count; ++j)
            for (std::size_t at = 0; at < edges_[j].size(); ++at)
                if (p.goneVertex[j] || p.goneVertex[static_cast<std::size_t>(edges_[j][at].v)])
                    p.gone.push_back(Location{static_cast<Index>(j), static_cast<Index>(at)});
        p.release = releaseFor(p.gone, Shrunk{p.gone, &p.renumbered});
        p.edges.reserve(p.gone.size());
        for (const Location& at : p.gone)
            p.edges.push_back(recordAt(at).weight);
        p.heir.assign(count, -1);
        p.positions.assign(indices.begin(), indices.end());
        return p;
    }

    void commitErase(PreparedRemoval& p) noexcept {
        if (p.positions.empty()) {
            if (!p.gone.empty()) {
                edits_.advance();
                commitRecords(p);
            }
            return;
        }
        edits_.advance();
        const std::size_t count = vertices_.size();
        const std::vector<bool>& goneVertex = p.goneVertex;
        const std::vector<Index>& renumbered = p.renumbered;
        std::vector<Index>& heir = p.heir;
        std::size_t kept = 0;
        for (std::size_t j = 0; j < count; ++j) {
            auto& list = edges_[j];
            if (goneVertex[j])
                continue;
            std::size_t held = 0;
            for (auto& record : list) {
                const Index v = renumbered[static_cast<std::size_t>(record.v)];
                if (v < 0)
                    continue;
                record.u = static_cast<std::int32_t>(renumbered[j]);
                record.v = static_cast<std::int32_t>(v);
                if (&list[held] != &record)
                    list[held] = std::move(record);
                ++held;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(held), list.end());
            const std::uint32_t first = firstEqual_[j];
            Index now = renumbered[first];
            if (now < 0) {
                if (heir[first] < 0)
                    heir[first] = static_cast<Index>(kept);
                now = heir[first];
            }
            if (kept != j) {
                edges_[kept] = std::move(list);
                vertices_[kept] = std::move(vertices_[j]);
            }
            firstEqual_[kept] = static_cast<std::uint32_t>(now);
            ++kept;
        }
        vertices_.erase(vertices_.begin() + static_cast<std::ptrdiff_t>(kept), vertices_.end());
        edges_.erase(edges_.begin() + static_cast<std::ptrdiff_t>(kept), edges_.end());
        firstEqual_.erase(firstEqual_.begin() + static_cast<std::ptrdiff_t>(kept), firstEqual_.end());
        edgeCount_ -= static_cast<Index>(p.gone.size());
        vertexIndex_.erase(p.positions);
        const Shrunk shrunk{p.gone, &p.renumbered};
        moveSpellings(shrunk); // a record that went with its end takes its ends kept aside along
        for (EdgeIdEntry& e : edgeIdEntries_)
            e.setFirst(shrunk.after(e.first()));
        apply(p.release);
    }

    // Commits a release once the lists and the entries of the ids that stay name where their
    // records stand: ids that lose their first record take the next, and those left without a record
    // go, in the order the release lists them.
    void apply(const Release& release) noexcept {
        for (const auto& [handle, at] : release.firsts)
            edgeIdEntries_[handle].setFirst(at);
        for (const std::uint32_t handle : release.handles) {
            EdgeIdEntry& e = edgeIdEntries_[handle];
            if (--e.count == 0)
                leaveOrder(e.order);
        }
        for (const std::uint32_t handle : release.freed)
            closeHandle(handle);
    }

    // In forEachEdgeId's order the last id takes the place of one that goes.
    void leaveOrder(std::uint32_t place) noexcept {
        const std::uint32_t moved = edgeIdOrder_.back();
        edgeIdOrder_[place] = moved;
        edgeIdEntries_[moved].order = place;
        edgeIdOrder_.pop_back();
    }
    // The handle of an id that went is taken by the last one.
    void closeHandle(std::uint32_t handle) noexcept {
        const auto last = static_cast<std::uint32_t>(edgeIdEntries_.size() - 1);
        if (handle != last) {
            const EdgeIdEntry& moved = edgeIdEntries_[handle] = edgeIdEntries_[last];
            edgeIdOrder_[moved.order] = handle;
        }
        edgeIdEntries_.pop_back();
        edgeIndex_.swapRemove(handle);
    }

    // ---- state ----
    std::vector<Vertex> vertices_;
    std::vector<std::vector<Record>> edges_;
    Index edgeCount_ = 0;
    // By vertex, the index of the first vertex of its id (its own for a first).
    std::vector<std::uint32_t> firstEqual_;
    // Finds a vertex by its id; every vertex has its position, lookups take the first of an id.
    PositionIndex vertexIndex_;
    // Finds an edge id's handle, its position here, which names its entry.
    PositionIndex edgeIndex_;
    std::vector<EdgeIdEntry> edgeIdEntries_;
    // The handles in forEachEdgeId's order.
    std::vector<std::uint32_t> edgeIdOrder_;
    // The ends of the records whose ends were given in other bytes than their vertices' ids, each
    // found by its record's ends and id through the hash of the id.
    std::vector<Spelled> spelled_;
    PositionIndex spelledIndex_;
    // Derived like the indexes, and no part of equality.
    EditCount edits_;
};

template <typename T> void WeightedGraph<T>::checkInvariants() const {
    static constexpr std::string_view name = "WeightedGraph";
    auto broken = [](const std::string& rule) { invariantBroken(name, rule); };
    auto number = [](auto n) { return std::to_string(n); };
    checkPart(name, "vertex index", [&] { vertexIndex_.checkInvariants(); });
    checkPart(name, "edge id index", [&] { edgeIndex_.checkInvariants(); });
    checkPart(name, "spelling index", [&] { spelledIndex_.checkInvariants(); });

    const std::size_t count = vertices_.size();
    if (edges_.size() != count || firstEqual_.size() != count || vertexIndex_.size() != count)
        broken(number(count) + " vertices, " + number(edges_.size()) + " edge lists, " +
               number(firstEqual_.size()) + " firstEqual entries, " + number(vertexIndex_.size()) +
               " indexed vertices");
    // A lookup by id takes the first vertex of the id, the one whose firstEqual is its own; the
    // cycle searches compare ids by their first vertices.
    std::map<Vertex, std::uint32_t> firstOfId;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Vertex& vertex = vertices_[i];
        if (!vertexIndex_.keeps(i, std::hash<Vertex>{}(vertex)))
            broken("vertex " + number(i) + " (" + std::string(vertex.id) +
                   ") is indexed under another hash than its id's");
        const std::uint32_t first = firstOfId.try_emplace(vertex, i).first->second;
        if (firstEqual_[i] != first)
            broken("firstEqual of vertex " + number(i) + " is " + number(firstEqual_[i]) + ", not " +
                   number(first) + ", the first vertex of its id");
    }

    // Each id's first record in edgeList() order, and how many records carry it.
    struct Held {
        Location first;
        std::uint32_t count = 0;
        bool entered = false; // met as an entry's id
    };
    std::map<EdgeIdentifier, Held> ids;
    Index records = 0;
    for (std::size_t u = 0; u < count; ++u)
        for (std::size_t p = 0; p < edges_[u].size(); ++p) {
            const Record& record = edges_[u][p];
            auto at = [&] { return "record " + number(p) + " of list " + number(u); };
            if (record.u != static_cast<Index>(u))
                broken(at() + " starts at vertex " + number(record.u));
            if (!valid(record.v))
                broken(at() + " ends at vertex " + number(record.v) + " of " + number(count));
            ++ids.try_emplace(record.weight, Held{Location{static_cast<Index>(u), static_cast<Index>(p)}})
                  .first->second.count;
            ++records;
        }
    if (records != edgeCount_)
        broken("edgeCount is " + number(edgeCount_) + " for " + number(records) + " records");

    // One entry per id, naming its first record. forEachEdgeId visits the entries in
    // edgeIdOrder_, so it meets every id's first record once; the edge order of the ZGL writer
    // counts on it when its visits are as many as the records.
    if (edgeIdEntries_.size() != ids.size() || edgeIndex_.size() != ids.size() ||
        edgeIdOrder_.size() != ids.size())
        broken(number(edgeIdEntries_.size()) + " edge id entries, " + number(edgeIndex_.size()) +
               " indexed, " + number(edgeIdOrder_.size()) + " in order, for " + number(ids.size()) +
               " distinct ids");
    for (std::uint32_t handle = 0; handle < edgeIdEntries_.size(); ++handle) {
        const EdgeIdEntry& entry = edgeIdEntries_[handle];
        if (!valid(entry.u) || entry.pos >= edges_[static_cast<std::size_t>(entry.u)].size())
            broken("edge id entry " + number(handle) + " names record " + number(entry.pos) + " of list " +
                   number(entry.u) + ", which is none");
        const EdgeIdentifier& id = recordAt(entry.first()).weight;
        Held& held = ids.at(id);
        auto of = [&] { return "edge id entry " + number(handle) + " (" + std::string(id.id) + ")"; };
        if (entry.first() != held.first)
            broken(of() + " names record " + number(entry.pos) + " of list " + number(entry.u) +
                   ", not the id's first, " + number(held.first.pos) + " of list " + number(held.first.u));
        if (held.entered)
            broken(of() + " is the id's second entry");
        held.entered = true;
        if (entry.count != held.count)
            broken(of() + " counts " + number(entry.count) + " records, not " + number(held.count));
        if (!edgeIndex_.keeps(handle, std::hash<EdgeIdentifier>{}(id)))
            broken(of() + " is indexed under another hash than its id's");
        if (entry.order >= edgeIdOrder_.size() || edgeIdOrder_[entry.order] != handle)
            broken(of() + " has place " + number(entry.order) +
                   " in the id order, which holds another entry");
    }

    // Ends kept aside name their record by its place, one record at most each, are found under
    // its id's hash and spell what its vertices do not.
    if (spelledIndex_.size() != spelled_.size())
        broken(number(spelled_.size()) + " spellings, " + number(spelledIndex_.size()) + " indexed");
    std::map<Location, std::uint32_t> spelledAt;
    for (std::uint32_t k = 0; k < spelled_.size(); ++k) {
        const Location place = spelled_[k].at;
        auto at = [&] { return "spelling " + number(k); };
        if (!valid(place.u) || place.pos < 0 ||
            static_cast<std::size_t>(place.pos) >= edges_[static_cast<std::size_t>(place.u)].size())
            broken(at() + " names record " + number(place.pos) + " of list " + number(place.u) + ", which is none");
        const Record& record = recordAt(place);
        if (!spelledIndex_.keeps(k, std::hash<EdgeIdentifier>{}(record.weight)))
            broken(at() + " (" + std::string(record.weight.id) + ") is indexed under another hash than its record's id");
        if (text::SmallText::sameBytes(spelled_[k].from.id,
                                       vertices_[static_cast<std::size_t>(record.u)].id) &&
            text::SmallText::sameBytes(spelled_[k].to.id, vertices_[static_cast<std::size_t>(record.v)].id))
            broken(at() + " (" + std::string(record.weight.id) + ") spells its ends as their vertices do");
        if (const auto [other, first] = spelledAt.try_emplace(place, k); !first)
            broken(at() + " and spelling " + number(other->second) + " name the same record, " +
                   number(place.pos) + " of list " + number(place.u));
    }
}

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
    const std::vector<std::uint32_t>& firstEqual = firstEqual_;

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
