/*
 * Wraps one ICU SimpleDateFormat behind a private struct. The constructor builds it from a
 * pattern, a locale and a time zone and makes parsing strict, and format and parse convert between
 * seconds since 1970 and text under a lock on that one formatter. Bad patterns and unknown zones
 * throw at construction, while format and parse report failure as an empty result.
 */
#include "text/date_format.hpp"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace zgraph::text {

// ICU formatters keep parse and format state; the mutex lets one formatter be shared.
struct DateFormatter::Impl {
    std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(std::string_view pattern, std::string_view locale, std::string_view timeZone)
    : impl_(std::make_unique<Impl>()) {
    // An empty locale name means ICU's default locale.
    const icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
    UErrorCode status = U_ZERO_ERROR;
    impl_->format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), loc, status);
    if (U_FAILURE(status)) throw std::invalid_argument("invalid date pattern");
    if (!timeZone.empty()) {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
            icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
        // ICU returns its unknown zone rather than null for names it does not know, so both cases
        // are checked.
        if (!zone || *zone == icu::TimeZone::getUnknown()) throw std::invalid_argument("unknown time zone");
        impl_->format->adoptTimeZone(zone.release());
    }
    // Strict parsing rejects fields that are out of range instead of rolling them over.
    impl_->format->setLenient(false);
}

// Defined here, where Impl is complete, so the unique_ptr can destroy it.
DateFormatter::~DateFormatter() = default;

std::optional<std::string> DateFormatter::format(double secondsSince1970) const {
    const UDate milliseconds = secondsSince1970 * 1000.0;
    // NaN, infinities, and products too large for a double all stop here.
    if (!std::isfinite(milliseconds)) return std::nullopt;
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->format->format(milliseconds, out, nullptr, status);
    }
    // Beyond its range the calendar refuses the date and the text stays empty.
    if (U_FAILURE(status)) return std::nullopt;
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::optional<double> DateFormatter::parse(std::string_view text) const {
    const icu::UnicodeString in =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate date = 0;
    {
        std::lock_guard lock(impl_->mutex);
        date = impl_->format->parse(in, position);
    }
    // Fails on an ICU error and also when text remains after the parsed date, so trailing
    // characters are not ignored.
    if (position.getErrorIndex() >= 0 || position.getIndex() != in.length()) return std::nullopt;
    return date / 1000.0;
}

} // namespace zgraph::text
