#include "objectstore/values.hpp"

#include <algorithm>
#include <cmath>

namespace objectstore {
namespace {

template <class T> int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

int compareDoubles(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return threeWay(std::isnan(a), std::isnan(b));
    return threeWay(a, b);
}

} // namespace

int compareValues(const AttributeValue& a, const AttributeValue& b) {
    if (a.index() != b.index()) return threeWay(a.index(), b.index());
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, double>) {
                return compareDoubles(x, y);
            } else if constexpr (std::is_same_v<T, Date>) {
                return compareDoubles(x.timeIntervalSinceReferenceDate, y.timeIntervalSinceReferenceDate);
            } else if constexpr (std::is_same_v<T, std::string>) {
                const int c = x.compare(y);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            } else {
                return threeWay(x, y);
            }
        },
        a);
}

} // namespace objectstore
