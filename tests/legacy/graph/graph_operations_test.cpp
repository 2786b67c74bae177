#include "legacy/graph/graph_operations.hpp"

#include "legacy/model/in_memory_document.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GraphOperations, DocumentIsAGraph) {
    zgtest::InMemoryDocument document;
    ZembrelDataModel::MutableGraph& graph = document.database();
    EXPECT_EQ(graph.graphType(), ZembrelDataModel::GraphType::strictDirected);
}

} // namespace
