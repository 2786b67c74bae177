/*
 * Checks DateFormatter, built from a pattern, a locale and a time zone. format turns seconds since
 * 1970 into text, or nullopt past the calendar's range. parse reads only text that matches the
 * pattern exactly, back to seconds. The constructor throws invalid_argument for a zone it does not
 * know.
 */
#include "text/date_format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using zgraph::text::DateFormatter;

namespace {
// 2021-03-05 14:07:00 in Berlin (UTC+1 in March before the switch to summer time).
constexpr double march5th = 1614949620.0;
// MMM is the locale's abbreviated month name and HH a 24-hour hour, so a parse must match that
// locale's month names.
constexpr const char* pattern = "dd MMM yyyy - HH:mm";
} // namespace

TEST(DateFormatter, FormatsDayMonthNameYearAndTimeInTheGivenLocaleAndZone) {
    EXPECT_EQ(DateFormatter(pattern, "en_US", "Europe/Berlin").format(march5th), "05 Mar 2021 - 14:07");
    // The same instant in UTC reads one hour earlier, matching the UTC+1 offset noted for Berlin.
    EXPECT_EQ(DateFormatter(pattern, "en_US", "UTC").format(march5th), "05 Mar 2021 - 13:07");
    EXPECT_EQ(DateFormatter(pattern, "de_DE", "Europe/Berlin").format(march5th), "05 M\xC3\xA4rz 2021 - 14:07");
    // Seconds are not part of the text.
    EXPECT_EQ(DateFormatter(pattern, "en_US", "Europe/Berlin").format(march5th + 59.9), "05 Mar 2021 - 14:07");
}

TEST(DateFormatter, ParsesWhatItFormatsAndRejectsEverythingElse) {
    const DateFormatter formatter(pattern, "en_US", "Europe/Berlin");
    // parse returns march5th exactly: march5th is 26915827 whole minutes, so nothing is lost when
    // the seconds are dropped.
    EXPECT_EQ(formatter.parse("05 Mar 2021 - 14:07"), march5th);
    EXPECT_EQ(formatter.parse(*formatter.format(march5th)), march5th);
    // Refused: text cut short, extra text after the pattern, a month abbreviation en_US does not
    // use, a day past the month's end, and another date layout.
    for (const char* bad : {"", "05 Mar 2021", "05 Mar 2021 - 14:07 trailing", "05 Mrz 2021 - 14:07", "32 Mar 2021 - 14:07",
                            "2021-03-05T14:07"}) {
        EXPECT_EQ(formatter.parse(bad), std::nullopt) << bad;
    }
}

TEST(DateFormatter, GivesNoTextForDatesBeyondTheCalendar) {
    const DateFormatter formatter(pattern, "en_US", "UTC");
    // 1e14 seconds still formats but 1e15 does not, so the limit lies between them; infinities and
    // NaN give no text either.
    EXPECT_EQ(formatter.format(1e14), "07 Nov 3170843 - 09:46");
    for (double seconds : {1e15, -1e15, 1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(formatter.format(seconds), std::nullopt) << seconds;
}

TEST(DateFormatter, RejectsUnknownTimeZones) {
    EXPECT_THROW(DateFormatter(pattern, "en_US", "Mars/Olympus_Mons"), std::invalid_argument);
}
