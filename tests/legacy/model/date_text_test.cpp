#include "legacy/model/date_text.hpp"
#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace ZembrelDataModel;

namespace {
// 2021-03-05 14:07 in Berlin.
constexpr objectstore::Date march5th{1614949620.0 - objectstore::Date::timeIntervalBetween1970AndReferenceDate};
} // namespace

TEST(DateText, FormatsWithTheSharedPatternOrAGivenOne) {
    const zgraph::text::DateFormatter berlin(stdDatePattern, "en_US", "Europe/Berlin");
    EXPECT_EQ(asString(march5th, berlin), "05 Mar 2021 - 14:07");
    // The shared formatter and a per-call one of the same pattern agree (both in the defaults).
    EXPECT_EQ(asString(march5th), asString(march5th, stdDatePattern));
    EXPECT_EQ(&stdDateFormatter(), &stdDateFormatter());
    EXPECT_EQ(asString(march5th, "yyyy"), "2021");
}

TEST(DateText, BuildDateIsTheInformationFilesModificationDateElseNow) {
    objectstore::TemporaryDirectory dir("build-date");
    const auto bundle = objectstore::Bundle::open(dir.path());
    ASSERT_TRUE(bundle);

    const objectstore::Date first = buildDate(*bundle);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_LT(first, buildDate(*bundle));

    const auto info = dir.path() / "Info.plist";
    zgtest::writeFileBytes(info, "<plist/>");
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(info, stamp);
    const objectstore::Date built = buildDate(*bundle);
    EXPECT_EQ(built, buildDate(*bundle));
    EXPECT_NEAR(currentDate().timeIntervalSinceReferenceDate - built.timeIntervalSinceReferenceDate, 48 * 3600.0, 5.0);
}
