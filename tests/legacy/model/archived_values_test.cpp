// Archived colours and fonts written into a document of either store kind read back through the
// legacy document container, which allows decoding them.
#include "document_writer/legacy_document_writer.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace objectstore;

namespace {
struct LegacyStoreKinds : ::testing::TestWithParam<std::string> {};
} // namespace

// Each store kind becomes its own case, and the name generator uses the store-kind string as the
// case's suffix.
INSTANTIATE_TEST_SUITE_P(Both, LegacyStoreKinds,
                         ::testing::Values(std::string(SQLiteStoreType), std::string(BinaryStoreType)),
                         [](const auto& info) { return info.param; });

TEST_P(LegacyStoreKinds, ArchivedColoursAndFontsReadBackThroughTheLegacyContainer) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "colours.zembrel";
    // A catalog colour carries a fallback, here calibrated white 0, which is what it turns into
    // when converted to sRGB.
    const auto catalog = ArchivedColor::catalog("System", "controlTextColor", ArchivedColor::calibratedWhite(0));
    {
        zgtest::LegacyDocumentWriter doc;
        auto& type = doc.nodeType(doc.domain("IBIS"), "Question");
        type.setColorValue("color", ArchivedColor::sRGB(0.2, 0.4, 0.6));
        type.setColorValue("iconColor", catalog);
        type.setFontValue("font", ArchivedFont{.name = "Menlo-Regular", .size = 13, .flags = 16});
        doc.cluster("Group").setColorValue("color", ArchivedColor::deviceCMYK(0, 1, 1, 0, 0.5));
        doc.write(url, GetParam());
    }
    ZembrelDataModel::ZPersistentContainer container("colours");
    container.load(url, GetParam());
    std::string failure;
    // The callback keeps the description of the last error it is given, so an empty string below
    // means no store reported a failure.
    container.loadPersistentStores([&](const auto&, const ObjectStoreError* e) {
        if (e) failure = e->description();
    });
    ASSERT_EQ(failure, "");
    const auto types = container.viewContext().fetch({.entityName = "NodeType"});
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->colorValue("color").value(), ArchivedColor::sRGB(0.2, 0.4, 0.6));
    // The fontColor key was never written, so the read itself succeeds but yields no colour.
    EXPECT_EQ(types[0]->colorValue("fontColor").value(), std::nullopt);
    const auto icon = types[0]->colorValue("iconColor").value();
    ASSERT_TRUE(icon);
    EXPECT_EQ(*icon, catalog);
    // White 0 with full alpha traced to sRGB gives black, which is {0, 0, 0, 1}.
    EXPECT_EQ(icon->srgbComponents(), (SRGBComponents{0, 0, 0, 1})); // through its fallback
    EXPECT_EQ(types[0]->fontValue("font").value(), (ArchivedFont{.name = "Menlo-Regular", .size = 13, .flags = 16}));
    const auto clusters = container.viewContext().fetch({.entityName = "Cluster"});
    ASSERT_EQ(clusters.size(), 1u);
    // CMYK (0, 1, 1, 0) has no cyan, full magenta, full yellow and no black, so it traces to red
    // {1, 0, 0}, and the fifth argument 0.5 comes back as alpha.
    EXPECT_EQ(clusters[0]->colorValue("color").value()->srgbComponents(), (SRGBComponents{1, 0, 0, 0.5}));
}
