/*
 * Gives RatioType its texts: readable name, value and written form, and reads it back from text,
 * keywords before numbers. The list of cases and their readable names are built once and kept.
 * Hashing agrees with equality: keywords by case alone, numbers also by their value.
 */
#include "model/group_attribute_types.hpp"

#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <optional>

namespace zgraph {

std::string RatioType::readableName() const {
    std::string name(zgraph::readableName(which_));
    // Only a number adds itself: numeric(1.5) gives "Numeric (1.5)", fill() just "Fill".
    if (which_ == Case::numeric)
        name += " (" + text::shortestNumberText(number_) + ")";
    return name;
}

std::string_view RatioType::value() const noexcept {
    return zgraph::value(which_);
}

std::string RatioType::asString() const {
    if (which_ == Case::numeric)
        return text::shortestNumberText(number_);
    return std::string(value());
}

RatioType RatioType::fromString(std::string_view text) {
    const std::string lower = text::lowercased(text);
    // Keywords win over numbers and must match the whole lower-cased text, so "FILL" reads as
    // fill().
    for (const RatioType& keyword : {fill(), compress(), expand(), auto_()})
        if (text::equal(lower, keyword.value()))
            return keyword;
    // The number reader sees the text as given, not lower-cased.
    if (std::optional<double> number = text::parseDecimal(text))
        return numeric(*number);
    // Reached when the text is neither a keyword nor a decimal number.
    throw ZError::stringToEnumFailure(std::string(text), std::string(typeName));
}

const std::vector<RatioType>& RatioType::allCases() {
    // numeric(0.0) stands in the list for the whole numeric case.
    static const std::vector<RatioType> cases{fill(), compress(), expand(), auto_(), numeric(0.0)};
    return cases;
}

const std::vector<std::string>& RatioType::readableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const RatioType& ratio : allCases())
            out.push_back(ratio.readableName());
        return out;
    }();
    return names;
}

} // namespace zgraph

std::size_t std::hash<zgraph::RatioType>::operator()(const zgraph::RatioType& ratio) const noexcept {
    // Keywords hash by case only, as == ignores their number.
    std::size_t h = std::hash<int>{}(static_cast<int>(ratio.case_()));
    if (ratio.case_() != zgraph::RatioType::Case::numeric)
        return h;
    // 0.0 and -0.0 are equal and must hash alike.
    const double number = ratio.number() == 0 ? 0.0 : ratio.number();
    return zgraph::hashCombine(h, std::hash<double>{}(number));
}
