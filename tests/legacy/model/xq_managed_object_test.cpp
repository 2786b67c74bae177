#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "loaded_document.hpp"
#include "objectstore/managed_object_context.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>

using namespace ZembrelDataModel;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

namespace {

// Captures what the shared logger writes while it lives.
class CapturedLog {
public:
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%l %v");
        XQManagedObject::logger().sinks().push_back(sink_);
    }
    ~CapturedLog() {
        auto& sinks = XQManagedObject::logger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

struct TwoNodes {
    LegacyDocumentWriter writer;
    std::unique_ptr<LoadedDocument> doc;
    Node* from = nullptr;
    Edge* edge = nullptr;

    TwoNodes() {
        auto& type = writer.nodeType(writer.domain("IBIS"), "Question");
        auto& a = writer.node(type, "a");
        writer.edge(a, writer.node(type, "b"));
        doc = std::make_unique<LoadedDocument>(writer);
        from = doc->all<Node>().at(0);
        edge = doc->all<Edge>().at(0);
    }
};

} // namespace

TEST(XQManagedObject, UndoGroupingNeedsAnUndoManager) {
    TwoNodes f;
    CapturedLog log;
    EXPECT_EQ(f.from->withinUndoGroup(), std::nullopt);
    f.from->beginUndoGrouping();
    f.from->endUndoGrouping();
    EXPECT_EQ(log.text(), "error no undoMgr\nerror no undoMgr\n");

    f.doc->context().setUndoManager(std::make_unique<objectstore::UndoManager>());
    EXPECT_EQ(f.from->withinUndoGroup(), false);
    f.from->beginUndoGrouping();
    EXPECT_EQ(f.from->withinUndoGroup(), true);
    EXPECT_EQ(f.edge->undoGroupLevel(), 1);
    f.from->endUndoGrouping();
    EXPECT_EQ(f.from->withinUndoGroup(), false);
}

// Pending changes are processed once the level is back at 1, not 0.
TEST(XQManagedObject, ClosingAGroupProcessesPendingChangesAtLevelOneOrLess) {
    for (int open : {1, 2, 3}) {
        TwoNodes f;
        f.doc->context().setUndoManager(std::make_unique<objectstore::UndoManager>());
        for (int i = 0; i < open; ++i) f.edge->beginUndoGrouping();
        f.from->deleteYourself();
        EXPECT_TRUE(f.from->isReallyDeleted());
        EXPECT_EQ(f.edge->nodeFrom(), f.from) << "not processed before the group closes";
        f.edge->endUndoGrouping();
        EXPECT_EQ(f.edge->nodeFrom() == nullptr, open <= 2) << open << " groups open";
    }
}

TEST(XQManagedObject, AnObjectWithoutContextIsReallyDeletedAndCannotGroup) {
    TwoNodes f;
    EXPECT_FALSE(f.from->isReallyDeleted());
    EXPECT_EQ(f.from->XQManagedObject::debugDescription(), "Node") << "the base names the entity";
    f.from->deleteYourself();
    f.doc->context().save();
    ASSERT_EQ(f.from->managedObjectContext(), nullptr);
    EXPECT_TRUE(f.from->isReallyDeleted());
    EXPECT_EQ(f.from->withinUndoGroup(), std::nullopt);

    CapturedLog log;
    f.from->beginUndoGrouping();
    f.from->endUndoGrouping();
    f.from->deleteYourself();
    f.from->processPendingChanges();
    EXPECT_EQ(log.text(), "error no managedObjectContext\nerror no undoMgr\n");
}
