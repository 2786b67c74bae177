/*
 * Tests Edge: creation that returns an existing edge in the same direction, uid and drawing-order
 * numbering, failure on an exhausted counter, and uid lifting on load. It also covers re-attaching
 * ends under the canvas graph type with undo, reversing, suggestion recording with warnings, the
 * shared notation, end-type derived flags and descriptions. newEdge creates edges through
 * insertIntoContext with the test document's own context and database. Drawing supplies a document
 * with a notation, a type and nodes.
 */
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/loggers.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "captured_log.hpp"
#include "in_memory_document.hpp"
#include "loaded_document.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::Drawing;

namespace {

// Directed by default, since most tests only care about the ends.
Edge& newEdge(Drawing& doc, Node& from, Node& to, EdgeType type = EdgeType::directed) {
    return Edge::insertIntoContext(doc.context(), doc.database(), from, to, type);
}

} // namespace

// An edge that already leads from the source to the target is returned as it is; the other
// direction is a new edge.
TEST(Edge, CreationReturnsTheExistingEdge) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    Edge& first = newEdge(doc, a, b, EdgeType::backLink);
    const std::int64_t count = doc.database().countEdges();
    // The requested type is ignored when an edge a to b already exists: the first edge keeps
    // backLink and the counter does not move.
    Edge& again = newEdge(doc, a, b, EdgeType::identity);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.edgeType(), EdgeType::backLink);
    EXPECT_EQ(doc.database().countEdges(), count);
    EXPECT_EQ(Edge::existing(a, b), &first);
    // existing looks in one direction only.
    EXPECT_EQ(Edge::existing(b, a), nullptr);

    Edge& back = newEdge(doc, b, a);
    EXPECT_NE(&back, &first);
    EXPECT_EQ(doc.database().countEdges(), count + 1);
    EXPECT_EQ(doc.database().edges().size(), 2u);
}

TEST(Edge, CreationNumbersAndDates) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    Edge& e = newEdge(doc, a, b, EdgeType::lineOnly);
    // The first edge's uid and drawing order are both 4'444'400'001, and the edge counter equals
    // the latest uid.
    EXPECT_EQ(e.uid(), 4'444'400'001);
    EXPECT_EQ(e.drawingOrder(), 4'444'400'001);
    EXPECT_EQ(e.uid(), doc.database().countEdges());
    EXPECT_TRUE(e.created().has_value());
    EXPECT_EQ(e.database(), &doc.database());
    EXPECT_EQ(e.nodeFrom(), &a);
    EXPECT_EQ(e.nodeTo(), &b);
    EXPECT_EQ(e.edgeType(), EdgeType::lineOnly);
    EXPECT_FALSE(e.label().has_value());
    EXPECT_EQ(e.name(), "Edge4444400001");
    EXPECT_EQ(e.id(), e.uid());
    EXPECT_EQ(newEdge(doc, b, a).uid(), 4'444'400'002);

    Drawing other;
    // A context that does not own the database is refused with an ObjectStoreError.
    EXPECT_THROW((void)Edge::insertIntoContext(other.context(), doc.database(), b, b, EdgeType::directed),
                 objectstore::ObjectStoreError);
}

// An exhausted counter makes nothing.
TEST(Edge, CreationWithAnExhaustedCounterInsertsNothing) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    // At INT64_MAX the next uid cannot be counted, so creation throws before inserting: no edge
    // and no outgoing link remain.
    doc.database().setCountEdges(INT64_MAX);
    EXPECT_THROW((void)newEdge(doc, a, b), std::overflow_error);
    EXPECT_TRUE(doc.database().edges().empty());
    EXPECT_TRUE(a.outgoing().empty());
}

TEST(Edge, SmallUidsAreLiftedOnLoad) {
    zgtest::LegacyDocumentWriter writer;
    auto& type = writer.nodeType(writer.domain("IBIS"), "Question");
    auto& a = writer.node(type, "a");
    auto& b = writer.node(type, "b");
    // The stored uid 7 is raised to 4'444'400'007, matching the other edge's stored value, so
    // lifting does not keep uids distinct.
    writer.edge(a, b).setValue("uid", std::int64_t{7});
    writer.edge(b, a).setValue("uid", std::int64_t{4'444'400'007});
    zgtest::LoadedDocument loaded(writer);
    const auto edges = loaded.all<Edge>();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->uid(), 4'444'400'007);
    EXPECT_EQ(edges[1]->uid(), 4'444'400'007);
}

// Re-attaching obeys the document's rule, in which the edge itself counts.
TEST(Edge, SetFromToFollowsTheDocumentsRule) {
    // ownEnds reattaches to the same a and b, swapped reverses them, third moves the target,
    // foreign uses a node from another document.
    enum class Target { ownEnds, swapped, third, foreign };
    struct Case {
        std::optional<GraphType> graphType; // none: no canvas
        Target target;
        bool done;
    };
    // Strict graphs and a document without canvas refuse the same ends because the edge itself
    // already joins them; a strict directed graph accepts the reverse direction, and a foreign
    // node is always refused.
    const Case cases[] = {
        {GraphType::strictDirected, Target::ownEnds, false},
        {GraphType::strictNonDirected, Target::ownEnds, false},
        {std::nullopt, Target::ownEnds, false},
        {GraphType::nonStrictDirected, Target::ownEnds, true},
        {GraphType::nonStrictNonDirected, Target::ownEnds, true},
        {GraphType::strictDirected, Target::swapped, true},
        {std::nullopt, Target::third, true},
        {GraphType::nonStrictDirected, Target::foreign, false},
    };
    for (const Case& c : cases) {
        Drawing doc;
        Drawing other;
        if (c.graphType) doc.canvas(*c.graphType);
        Node& a = doc.node();
        Node& b = doc.node();
        Node& third = doc.node();
        Node& foreign = other.node();
        Edge& e = newEdge(doc, a, b);
        // Pending changes are flushed and the undo stack cleared so that canUndo reflects only the
        // set call.
        doc.context().processPendingChanges();
        doc.context().undoManager()->removeAllActions();
        SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + " " +
                     std::to_string(c.graphType ? rawValue(*c.graphType) : -1));
        Node* from = &a;
        Node* to = &b;
        if (c.target == Target::swapped) std::swap(from, to);
        if (c.target == Target::third) to = &third;
        if (c.target == Target::foreign) to = &foreign;
        EXPECT_EQ(e.set(*from, *to), c.done);
        EXPECT_EQ(e.nodeFrom(), c.done ? from : &a);
        EXPECT_EQ(e.nodeTo(), c.done ? to : &b);
        // An end that is already right is not written, so re-attaching to the same ends records nothing.
        EXPECT_EQ(doc.context().undoManager()->canUndo(), c.done && c.target != Target::ownEnds);
        if (c.done && c.target != Target::ownEnds) {
            doc.context().undo();
            EXPECT_EQ(e.nodeFrom(), &a);
            EXPECT_EQ(e.nodeTo(), &b);
            // The whole re-attachment is one undo step.
            EXPECT_FALSE(doc.context().undoManager()->canUndo()); // one step
        }
    }
}

TEST(Edge, SetFromToWithoutDocument) {
    Drawing doc;
    doc.canvas(GraphType::nonStrictDirected);
    Node& a = doc.node();
    Node& b = doc.node();
    Edge& e = doc.edge(a, b);
    // Without a database the rule cannot be checked, so set refuses and the ends stay, even on a
    // non-strict canvas.
    e.setDatabase(nullptr);
    EXPECT_FALSE(e.set(b, a));
    EXPECT_EQ(e.nodeFrom(), &a);
}

TEST(Edge, ChangeDirectionTwiceRestoresTheEdge) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    Edge& e = newEdge(doc, a, b, EdgeType::backLink);
    e.changeDirection();
    EXPECT_EQ(e.nodeFrom(), &b);
    EXPECT_EQ(e.nodeTo(), &a);
    // Reversing swaps the ends but keeps the edge type.
    EXPECT_EQ(e.edgeType(), EdgeType::backLink);
    e.changeDirection();
    EXPECT_EQ(e.nodeFrom(), &a);
    EXPECT_EQ(e.nodeTo(), &b);

    Edge& loose = doc.edge(a, b);
    loose.setNodeTo(nullptr);
    // With a missing target, reversing moves the gap to the source.
    loose.changeDirection();
    EXPECT_EQ(loose.nodeFrom(), nullptr);
    EXPECT_EQ(loose.nodeTo(), &a);
}

TEST(Edge, MakeSuggestionOnceAndWarnsOnAMissingEnd) {
    Drawing doc;
    NodeType& target = doc.domain("Other").createNewNodeType();
    Node& a = doc.node();
    Node& b = doc.database().createNewNode(target);
    Edge& e = newEdge(doc, a, b);
    // The first call adds the target's type to the source type's suggestions; a repeat returns
    // false and adds no duplicate.
    EXPECT_TRUE(e.makeSuggestion());
    EXPECT_TRUE(doc.type().suggestedOutgoing().contains(&target));
    EXPECT_FALSE(e.makeSuggestion());
    EXPECT_EQ(doc.type().suggestedOutgoing().size(), 1u);

    // Each call with a missing node type or a missing end logs the same warning line.
    zgtest::CapturedLog log(*labelledLogger("com.zembrel.model.Edge"));
    b.setNodeType(nullptr);
    EXPECT_FALSE(e.makeSuggestion());
    e.setNodeTo(nullptr);
    EXPECT_FALSE(e.makeSuggestion());
    EXPECT_EQ(log.text(), "warning no nodes or no nodetypes!\nwarning no nodes or no nodetypes!\n");
}

// The notation is shared only when both types belong to the very same notation object.
TEST(Edge, DomainNeedsTheSameNotationObject) {
    Drawing doc;
    Domain& one = doc.domain("Twin");
    // Two notations with the same name are still separate objects.
    Domain& two = doc.domain("Twin");
    Node& a = doc.database().createNewNode(one.createNewNodeType());
    Node& b = doc.database().createNewNode(one.createNewNodeType());
    Node& c = doc.database().createNewNode(two.createNewNodeType());
    EXPECT_EQ(newEdge(doc, a, b).domain(), &one);
    // The types of a and c come from different notation objects, so the edge has no notation.
    EXPECT_EQ(newEdge(doc, a, c).domain(), nullptr);
    Edge& loose = doc.edge(a, b);
    loose.setNodeTo(nullptr);
    EXPECT_EQ(loose.domain(), nullptr);
    // End types follow the ends' nodes, and a missing end gives a null type.
    EXPECT_EQ(loose.fromType(), a.nodeType());
    EXPECT_EQ(loose.toType(), nullptr);
}

TEST(Edge, EndTypeProperties) {
    struct End {
        std::string typeID;
        bool partOfModel;
        bool alwaysUsable;
        NodeStyle style;
    };
    const End plain{"com.zembrel.domains.test.Plain", true, false, NodeStyle::simpleRoundedBox};
    const End meta{"com.zembrel.domains.test.Note", false, false, NodeStyle::simpleRoundedBox};
    const End always{"com.zembrel.domains.test.Any", true, true, NodeStyle::simpleRoundedBox};
    // The And junctor is given its junctor style, the Or junctor keeps a plain style, so only
    // identifiers tell them apart.
    const End andJunctor{"com.zembrel.domains.basics.andJunctor", true, false, NodeStyle::junctor};
    const End orJunctor{"com.zembrel.domains.basics.orJunctor", true, false, NodeStyle::simpleRoundedBox};
    const End relation{"com.zembrel.domains.test.Rel", true, false, NodeStyle::relationship};
    struct Case {
        const End* from; // none: no type at that end
        const End* to;
        bool junctor;
        NodeUsability usability;
        bool expands;
    };
    // An end whose type is not part of the model makes the edge meta, even when the other end is
    // always usable; an always-usable end otherwise makes the edge always. The junctor flag needs
    // typed ends, and expansion holds toward the And junctor and from a relationship type, not
    // from the Or junctor.
    const Case cases[] = {
        {&plain, &plain, false, NodeUsability::normal, false},
        {&plain, &meta, false, NodeUsability::meta, false},
        {&always, &plain, false, NodeUsability::always, false},
        {&always, &meta, false, NodeUsability::meta, false},
        {nullptr, &always, false, NodeUsability::always, false},
        {&plain, &andJunctor, true, NodeUsability::normal, true},
        {&orJunctor, &plain, true, NodeUsability::normal, false},
        {nullptr, &andJunctor, false, NodeUsability::normal, false},
        {&relation, &plain, false, NodeUsability::normal, true},
    };
    for (const Case& c : cases) {
        Drawing doc;
        auto node = [&](const End* end) -> Node& {
            Node& n = doc.node();
            if (!end) {
                // A null end is still a node, only without a type.
                n.setNodeType(nullptr);
                return n;
            }
            // Each typed end gets a fresh type in the document's first notation.
            NodeType& type = doc.database().domains().first()->createNewNodeType();
            type.setNodeTypeID(end->typeID);
            type.setPartOfModel(end->partOfModel);
            type.setAlwaysUsable(end->alwaysUsable);
            type.setNodeStyle(end->style);
            n.setNodeType(&type);
            return n;
        };
        Edge& e = newEdge(doc, node(c.from), node(c.to));
        SCOPED_TRACE((c.from ? c.from->typeID : "-") + " " + (c.to ? c.to->typeID : "-"));
        EXPECT_EQ(e.partOfJunctor(), c.junctor);
        EXPECT_EQ(e.usability(), c.usability);
        EXPECT_EQ(e.isPartOfExpandsSelectionToNeighbors(), c.expands);
    }
}

TEST(Edge, Descriptions) {
    struct Case {
        std::int64_t edgeType;
        bool withSource;
        bool withTarget;
        std::string text;
    };
    // Type 2 gives "<->" and every other value, even 99 and -2, gives "->"; a missing end leaves
    // its side empty, and labels sit between U+00B4 accents.
    const Case cases[] = {
        {0, true, true, "Edge4444400001: \u00b4a\u00b4 -> \u00b4b\u00b4"},
        {2, true, true, "Edge4444400001: \u00b4a\u00b4 <-> \u00b4b\u00b4"},
        {3, true, true, "Edge4444400001: \u00b4a\u00b4 -> \u00b4b\u00b4"},
        {99, true, true, "Edge4444400001: \u00b4a\u00b4 -> \u00b4b\u00b4"},
        {-2, true, true, "Edge4444400001: \u00b4a\u00b4 -> \u00b4b\u00b4"},
        {0, false, true, "Edge4444400001:  -> \u00b4b\u00b4"},
        {2, true, false, "Edge4444400001: \u00b4a\u00b4 <-> "},
    };
    for (const Case& c : cases) {
        Drawing doc;
        Node& a = doc.node();
        Node& b = doc.node();
        a.setLabel(std::string("a"));
        b.setLabel(std::string("b"));
        // Raw numbers are cast so out-of-range edge types can be tested.
        Edge& e = newEdge(doc, a, b, static_cast<EdgeType>(c.edgeType));
        if (!c.withSource) e.setNodeFrom(nullptr);
        if (!c.withTarget) e.setNodeTo(nullptr);
        EXPECT_EQ(e.description(), c.text);
        // The debug form is the same text.
        EXPECT_EQ(e.debugDescription(), c.text);
    }
}
