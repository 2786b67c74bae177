#pragma once
// Date texts of legacy documents and the application's build date.
//
// The shared form "dd MMM yyyy - HH:mm" is locale- and zone-dependent: the month name comes from
// the process's locale and the time from its zone. Documents store dates that way, so the form is
// kept as it is; a document read under another locale may not parse its own dates back.
#include "objectstore/bundle.hpp"
#include "objectstore/values.hpp"
#include "text/date_format.hpp"

#include <string>
#include <string_view>

namespace ZembrelDataModel {

inline constexpr std::string_view stdDatePattern = "dd MMM yyyy - HH:mm";

/// The shared formatter of the pattern above in the process's default locale and zone, made on
/// first use.
[[nodiscard]] const zgraph::text::DateFormatter& stdDateFormatter();

[[nodiscard]] std::string asString(objectstore::Date date);
[[nodiscard]] std::string asString(objectstore::Date date, const zgraph::text::DateFormatter& formatter);
/// With a formatter of the pattern made for this call, in the default locale and zone.
[[nodiscard]] std::string asString(objectstore::Date date, std::string_view format);

[[nodiscard]] objectstore::Date currentDate();
/// The modification date of the bundle's "Info.plist", else the current date and time.
[[nodiscard]] objectstore::Date buildDate(const objectstore::Bundle& bundle);
/// buildDate of the main bundle, the executable's directory.
[[nodiscard]] objectstore::Date buildDate();

} // namespace ZembrelDataModel
