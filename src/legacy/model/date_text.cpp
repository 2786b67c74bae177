/*
 * Turns dates into the texts legacy documents store and back, and finds the application's build
 * date. Two text forms exist: the shared calendar pattern, and a plain number of seconds since the
 * reference date for dates that pattern cannot carry faithfully. asString picks between them by
 * reading its own calendar text back, and dateFromString tries the calendar form first, then the
 * number form. Every fallback in this file ends in the current date rather than failing.
 */
#include "legacy/model/date_text.hpp"

#include "text/numbers.hpp"

#include <chrono>
#include <system_error>

namespace ZembrelDataModel {

namespace {
// The argument counts seconds since 1970, while a Date holds seconds since the reference date, so
// the gap between the two epochs is subtracted.
objectstore::Date dateSince1970(double seconds) {
    return {seconds - objectstore::Date::timeIntervalBetween1970AndReferenceDate};
}

// The seconds themselves, for dates no calendar text holds; they read back exactly.
std::string numberForm(objectstore::Date date) {
    return zgraph::text::shortestNumberText(date.timeIntervalSinceReferenceDate);
}
} // namespace

const zgraph::text::DateFormatter& stdDateFormatter() {
    static const zgraph::text::DateFormatter formatter(stdDatePattern);
    return formatter;
}

std::string asString(objectstore::Date date) {
    const double seconds = date.timeIntervalSince1970();
    // Keeps the calendar text only when it round-trips. For a date 30 seconds into a minute, the
    // text parses back to that minute's start, and the seconds lie within the next 60. A repeated
    // local hour parses to its other occurrence and fails the check.
    if (const auto text = stdDateFormatter().format(seconds)) {
        // The pattern shows whole minutes: the text must name the minute the date lies in.
        const auto minute = stdDateFormatter().parse(*text);
        if (minute && *minute <= seconds && seconds < *minute + 60) return *text;
    }
    return numberForm(date);
}

std::string asString(objectstore::Date date, const zgraph::text::DateFormatter& formatter) {
    // No round-trip check here: whatever text the formatter gives is kept, and only a failed
    // format falls back to the number form.
    return formatter.format(date.timeIntervalSince1970()).value_or(numberForm(date));
}

std::string asString(objectstore::Date date, std::string_view format) {
    return asString(date, zgraph::text::DateFormatter(format));
}

std::optional<objectstore::Date> dateFromString(std::string_view text) {
    if (const auto seconds = stdDateFormatter().parse(text)) return dateSince1970(*seconds);
    // A bare number is read as seconds since the reference date, not since 1970, which is the form
    // numberForm writes.
    if (const auto seconds = zgraph::text::parseFloatingLiteral(text)) return objectstore::Date{*seconds};
    return std::nullopt;
}

objectstore::Date currentDate() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // std::chrono::system_clock counts from 1970, so its seconds go through the same epoch shift.
    return dateSince1970(std::chrono::duration<double>(now).count());
}

objectstore::Date buildDate(const objectstore::Bundle& bundle) {
    const auto info = bundle.url("Info", "plist");
    if (!info) return currentDate();
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(*info, error);
    if (error) return currentDate();
    const auto system = std::chrono::file_clock::to_sys(modified);
    // file_clock has its own epoch, so the time is first converted to the system clock.
    return dateSince1970(std::chrono::duration<double>(system.time_since_epoch()).count());
}

objectstore::Date buildDate() {
    const auto bundle = objectstore::Bundle::open(objectstore::executableDirectory());
    // Without a bundle in the executable's directory, the build date is simply now.
    return bundle ? buildDate(*bundle) : currentDate();
}

} // namespace ZembrelDataModel
