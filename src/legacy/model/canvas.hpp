/*
 * Declares the canvas entity with numeric settings for node size limits and separations, and
 * enumerated settings for direction, edge style, layout engine, graph type and bias. Each accessor
 * reads or writes one named field of the managed object. Enumerated fields are stored as the
 * integer from rawValue and read back by static_cast. The database link ties the canvas to its
 * document.
 */
#pragma once
// Canvas: the layout settings of a legacy document. The enumerated settings carry their stored
// numbers unchecked.
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Database;

class Canvas : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Canvas";

    /// A new canvas of the document; nothing else set.
    static Canvas& insertIntoContext(objectstore::ManagedObjectContext& context, Database& database);

    /// Always "Canvas".
    virtual std::string name() const { return "Canvas"; }

    // The getter casts the integer straight back, so a round trip holds only when rawValue yields
    // the enumerator's own underlying value.
    ModelDirection direction() const { return static_cast<ModelDirection>(integer("direction")); }
    void setDirection(ModelDirection value) { setInteger("direction", rawValue(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    double maxNodeWidth() const { return number("maxNodeWidth"); }
    void setMaxNodeWidth(double value) { setNumber("maxNodeWidth", value); }
    double maxNodeHeight() const { return number("maxNodeHeight"); }
    void setMaxNodeHeight(double value) { setNumber("maxNodeHeight", value); }
    double nodeSep() const { return number("nodeSep"); }
    void setNodeSep(double value) { setNumber("nodeSep", value); }
    double rankSep() const { return number("rankSep"); }
    void setRankSep(double value) { setNumber("rankSep", value); }
    EdgeStyle edgeStyle() const { return static_cast<EdgeStyle>(integer("edgeStyle")); }
    void setEdgeStyle(EdgeStyle value) { setInteger("edgeStyle", rawValue(value)); }
    Layouter layoutEngine() const { return static_cast<Layouter>(integer("layoutEngine")); }
    void setLayoutEngine(Layouter value) { setInteger("layoutEngine", rawValue(value)); }
    GraphType graphType() const { return static_cast<GraphType>(integer("graphType")); }
    void setGraphType(GraphType value) { setInteger("graphType", rawValue(value)); }
    ZGraphBias bias() const { return static_cast<ZGraphBias>(integer("bias")); }
    void setBias(ZGraphBias value) { setInteger("bias", rawValue(value)); }
};

} // namespace ZembrelDataModel
