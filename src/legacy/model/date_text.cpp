#include "legacy/model/date_text.hpp"

#include <chrono>
#include <system_error>

namespace ZembrelDataModel {

namespace {
objectstore::Date dateSince1970(double seconds) {
    return {seconds - objectstore::Date::timeIntervalBetween1970AndReferenceDate};
}
} // namespace

const zgraph::text::DateFormatter& stdDateFormatter() {
    static const zgraph::text::DateFormatter formatter(stdDatePattern);
    return formatter;
}

std::string asString(objectstore::Date date) { return asString(date, stdDateFormatter()); }

std::string asString(objectstore::Date date, const zgraph::text::DateFormatter& formatter) {
    return formatter.format(date.timeIntervalSince1970());
}

std::string asString(objectstore::Date date, std::string_view format) {
    return asString(date, zgraph::text::DateFormatter(format));
}

objectstore::Date currentDate() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return dateSince1970(std::chrono::duration<double>(now).count());
}

objectstore::Date buildDate(const objectstore::Bundle& bundle) {
    const auto info = bundle.url("Info", "plist");
    if (!info) return currentDate();
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(*info, error);
    if (error) return currentDate();
    const auto system = std::chrono::file_clock::to_sys(modified);
    return dateSince1970(std::chrono::duration<double>(system.time_since_epoch()).count());
}

objectstore::Date buildDate() {
    const auto bundle = objectstore::Bundle::open(objectstore::executableDirectory());
    return bundle ? buildDate(*bundle) : currentDate();
}

} // namespace ZembrelDataModel
