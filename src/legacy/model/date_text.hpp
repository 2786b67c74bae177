#pragma once
// Date texts of legacy documents and the application's build date.
//
// The shared form "dd MMM yyyy - HH:mm" is locale- and zone-dependent: the month name comes from
// the process's locale and the time from its zone. Documents store dates that way, so the form is
// kept as it is; a document read under another locale may not parse its own dates back.
#include "objectstore/bundle.hpp"
#include "objectstore/values.hpp"
#include "text/date_format.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

inline constexpr std::string_view stdDatePattern = "dd MMM yyyy - HH:mm";

/// The shared formatter of the pattern above in the process's default locale and zone, made on
/// first use.
[[nodiscard]] const zgraph::text::DateFormatter& stdDateFormatter();

/// The stored form of a date: the shared formatter's text when that text reads back to the date's
/// own minute, else (before the year 1, whose era the pattern leaves out; years of six digits and
/// more; beyond the calendar; a local time that a clock change repeats) the date's seconds since
/// the reference date in the number text form ("1e+16"). Never empty.
[[nodiscard]] std::string asString(objectstore::Date date);
/// The formatter's text; the number text form for a date beyond the calendar.
[[nodiscard]] std::string asString(objectstore::Date date, const zgraph::text::DateFormatter& formatter);
/// With a formatter of the pattern made for this call, in the default locale and zone.
[[nodiscard]] std::string asString(objectstore::Date date, std::string_view format);
/// The date of a stored text (either form of asString(date)); nothing when it is neither.
[[nodiscard]] std::optional<objectstore::Date> dateFromString(std::string_view text);

[[nodiscard]] objectstore::Date currentDate();
/// The modification date of the bundle's "Info.plist", else the current date and time.
[[nodiscard]] objectstore::Date buildDate(const objectstore::Bundle& bundle);
/// buildDate of the main bundle, the executable's directory.
[[nodiscard]] objectstore::Date buildDate();

} // namespace ZembrelDataModel
