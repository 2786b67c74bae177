#pragma once
// Date texts by pattern, locale and time zone. Dates are seconds since 1970-01-01 00:00:00 UTC.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zgraph::text {

class DateFormatter {
public:
    /// A formatter of the pattern (ICU date pattern syntax, e.g. "dd MMM yyyy - HH:mm") in the
    /// named locale and time zone; an empty name takes the process's default. Throws
    /// std::invalid_argument for a pattern that does not compile or an unknown time zone.
    explicit DateFormatter(std::string_view pattern, std::string_view locale = {}, std::string_view timeZone = {});
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    /// The date's text; nothing when the calendar cannot hold the date (not finite, or some
    /// 5.8 million years or more away from 1970).
    [[nodiscard]] std::optional<std::string> format(double secondsSince1970) const;
    /// The date the whole text stands for, or nothing when it does not match the pattern.
    [[nodiscard]] std::optional<double> parse(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zgraph::text
