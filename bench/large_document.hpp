/*
 * Builds a large SQLite document through the legacy container and hands out its path, writing it
 * at most once per program. makeDocument inserts one Database, one Canvas and one Domain, ten node
 * types, then the nodes spread over those types and the edges between nodes, and saves them all in
 * one save at the end. document() keeps the temporary directory and the path in function-local
 * statics, so only the first call builds the file.
 */
#pragma once
// A large SQLite legacy document for the benchmarks: 100,000 nodes of ten node types and 200,000
// edges, written once per program into a temporary directory.
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/temporary_directory.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace zgbench {

constexpr std::int64_t nodeCount = 100000;
constexpr std::int64_t edgeCount = 200000;

inline std::filesystem::path makeDocument(const std::filesystem::path& dir) {
    const auto url = dir / "large.zembrel";
    ZembrelDataModel::ZPersistentContainer container("large");
    container.load(url, "SQLite");
    container.loadPersistentStores({});
    auto& ctx = container.viewContext();
    auto& db = ctx.insertNewObject("Database");
    db.setValue("docName", std::string("Large"));
    ctx.insertNewObject("Canvas").setToOne("database", &db);
    auto& domain = ctx.insertNewObject("Domain");
    domain.setValue("label", std::string("IBIS"));
    domain.setToOne("database", &db);
    std::vector<objectstore::ManagedObject*> types, nodes;
    for (int t = 0; t < 10; ++t) {
        auto& type = ctx.insertNewObject("NodeType");
        type.setValue("label", "Type " + std::to_string(t));
        type.setValue("uid", std::int64_t{7777700001} + t);
        type.setValue("color", objectstore::Bytes(200, 0x42));
        type.setToOne("domain", &domain);
        types.push_back(&type);
    }
    for (std::int64_t i = 0; i < nodeCount; ++i) {
        auto& n = ctx.insertNewObject("Node");
        n.setValue("label", "Node number " + std::to_string(i));
        n.setValue("uid", std::int64_t{2222200001} + i);
        n.setValue("drawingOrder", std::int64_t{2222200001} + i);
        n.setValue("created", objectstore::Date{700000000.0 + static_cast<double>(i)});
        // Node types cycle with the index: node 13 gets types[3].
        n.setToOne("nodeType", types[static_cast<std::size_t>(i % 10)]);
        n.setToOne("database", &db);
        nodes.push_back(&n);
    }
    for (std::int64_t i = 0; i < edgeCount; ++i) {
        auto& e = ctx.insertNewObject("Edge");
        e.setValue("uid", std::int64_t{4444400001} + i);
        e.setValue("drawingOrder", std::int64_t{4444400001} + i);
        e.setValue("label", std::string("relates to"));
        // With twice as many edges as nodes, the index wraps once, so every node is the nodeFrom
        // of exactly two edges, i and i + 100000.
        e.setToOne("nodeFrom", nodes[static_cast<std::size_t>(i % nodeCount)]);
        // 7919 shares no factor with 100000, so i * 7919 + 1 covers every node once per 100000
        // edges: edge 1 goes to node 7920, and every node is the nodeTo of exactly two edges.
        e.setToOne("nodeTo", nodes[static_cast<std::size_t>((i * 7919 + 1) % nodeCount)]);
        e.setToOne("database", &db);
    }
    ctx.save();
    return url;
}

/// The document, made on first use.
inline const std::filesystem::path& document() {
    // Declared before url, so the directory exists before makeDocument writes into it.
    static objectstore::TemporaryDirectory dir("objectstore-bench");
    static const std::filesystem::path url = makeDocument(dir.path());
    return url;
}

} // namespace zgbench
