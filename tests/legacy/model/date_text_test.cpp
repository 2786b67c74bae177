/*
 * Tests the date text helpers: writing a Date through the shared pattern, a pattern string or a
 * given formatter, reading text back with dateFromString, and taking a bundle's build date. The
 * round-trip test feeds ordinary and extreme finite seconds through asString and dateFromString.
 * Text in the shared form reads back to the start of its minute. Any other date is written as
 * plain seconds and reads back exactly. The build-date test shows buildDate follows the clock
 * until Info.plist exists, then keeps that file's modification time.
 */
#include "legacy/model/date_text.hpp"
#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <thread>

using namespace ZembrelDataModel;

namespace {
// 2021-03-05 14:07 in Berlin.
constexpr objectstore::Date march5th{1614949620.0 - objectstore::Date::timeIntervalBetween1970AndReferenceDate};
} // namespace

TEST(DateText, FormatsWithTheSharedPatternOrAGivenOne) {
    const zgraph::text::DateFormatter berlin(stdDatePattern, "en_US", "Europe/Berlin");
    // The formatter pins locale and time zone, so the expected text does not depend on the machine
    // running the test.
    EXPECT_EQ(asString(march5th, berlin), "05 Mar 2021 - 14:07");
    // The shared formatter and a per-call one of the same pattern agree (both in the defaults).
    EXPECT_EQ(asString(march5th), asString(march5th, stdDatePattern));
    // Both calls return the same object, so the shared formatter is one instance and not rebuilt
    // per call.
    EXPECT_EQ(&stdDateFormatter(), &stdDateFormatter());
    EXPECT_EQ(asString(march5th, "yyyy"), "2021");
}

TEST(DateText, EveryFiniteDateFormatsToATextThatReadsBackToItsMinute) {
    // Years 1 to 99999 in the shared form; before the year 1, with six-digit years and beyond the
    // calendar as seconds, exactly.
    struct Case {
        double seconds;
        bool sharedForm;
    } cases[] = {
        {0, true},
        {-0.5, true},
        {std::numeric_limits<double>::denorm_min(), true},
        {1e12, true},
        {-6.4e10, false}, // 28 BC: the pattern has no era
        {1e13, false},
        {1e15, false},
        {-1e15, false},
        {std::numeric_limits<double>::max(), false},
        {std::numeric_limits<double>::lowest(), false},
    };
    for (const auto& [seconds, sharedForm] : cases) {
        const std::string text = asString(objectstore::Date{seconds});
        // sharedForm says whether the written text is in the shared pattern; dates before the year
        // 1 or with six-digit years are not, and the shared parser must reject them.
        EXPECT_EQ(stdDateFormatter().parse(text).has_value(), sharedForm) << text;
        const std::optional<objectstore::Date> read = dateFromString(text);
        ASSERT_TRUE(read) << seconds;
        // The shared pattern stops at minutes, so reading back rounds down: for -0.5 the text
        // names the minute starting at or before -0.5, and the next line allows up to 60 seconds
        // of loss.
        EXPECT_LE(read->timeIntervalSinceReferenceDate, seconds) << text;
        EXPECT_LT(seconds - read->timeIntervalSinceReferenceDate, 60) << text;
        if (!sharedForm) {
            // Texts outside the shared form carry the seconds in full precision, so even max() and
            // lowest() must come back bit for bit.
            EXPECT_EQ(read->timeIntervalSinceReferenceDate, seconds) << text;
        }
    }
    // A given formatter writes what it can and the seconds beyond the calendar.
    EXPECT_EQ(asString(objectstore::Date{1e15}, "yyyy"), "1000000000000000.0");
    // Words and the empty text are neither a date in the pattern nor a number, so reading yields
    // nothing.
    EXPECT_EQ(dateFromString("yesterday"), std::nullopt);
    EXPECT_EQ(dateFromString(""), std::nullopt);
}

TEST(DateText, BuildDateIsTheInformationFilesModificationDateElseNow) {
    objectstore::TemporaryDirectory dir("build-date");
    const auto bundle = objectstore::Bundle::open(dir.path());
    ASSERT_TRUE(bundle);

    // No Info.plist exists yet, so each call yields the current time; two calls 2 ms apart must
    // therefore differ.
    const objectstore::Date first = buildDate(*bundle);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_LT(first, buildDate(*bundle));

    const auto info = dir.path() / "Info.plist";
    zgtest::writeFileBytes(info, "<plist/>");
    // The file is back-dated 48 hours so its date is clearly apart from now; the check allows 5
    // seconds for slack between the clocks.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(info, stamp);
    const objectstore::Date built = buildDate(*bundle);
    // Once the file exists, repeated calls return its fixed date instead of the moving clock.
    EXPECT_EQ(built, buildDate(*bundle));
    EXPECT_NEAR(currentDate().timeIntervalSinceReferenceDate - built.timeIntervalSinceReferenceDate, 48 * 3600.0, 5.0);
}
