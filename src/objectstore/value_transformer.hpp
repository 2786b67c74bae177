#pragma once
// Value transformers: named two-way conversions of values, registered once for the process. A
// transformable attribute names one; the store keeps what it produces (bytes) and hands values
// back through it (transformable_value.hpp).
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace objectstore {

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    /// The type of the values transformedValue produces.
    [[nodiscard]] virtual std::type_index transformedValueClass() const = 0;
    [[nodiscard]] virtual bool allowsReverseTransformation() const = 0;
    /// An empty std::any stands for no value, in and out.
    [[nodiscard]] virtual std::any transformedValue(const std::any& value) const = 0;
    [[nodiscard]] virtual std::any reverseTransformedValue(const std::any& value) const = 0;
};

/// Registers the transformer under the name for the rest of the process, replacing one registered
/// earlier under that name.
void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer, std::string name);
/// The transformer registered under the name, or null.
[[nodiscard]] std::shared_ptr<const ValueTransformer> valueTransformer(std::string_view name);

} // namespace objectstore
