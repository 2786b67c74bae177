#pragma once
// A value transformer whose two directions are functions, registrable under a name.
#include "objectstore/value_transformer.hpp"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace ZembrelDataModel {

template <class From, class To>
class ClosureValueTransformer : public objectstore::ValueTransformer {
public:
    using Transform = std::function<std::optional<To>(std::optional<From>)>;
    using ReverseTransform = std::function<std::optional<From>(std::optional<To>)>;

    // A transformer without its functions would transform nothing.
    ClosureValueTransformer() = delete;
    ClosureValueTransformer(Transform transform, ReverseTransform reverseTransform)
        : transform_(std::move(transform)), reverseTransform_(std::move(reverseTransform)) {}

    /// Registers a transformer of the two functions under the name, replacing an earlier one.
    static void registerTransformer(std::string name, Transform transform, ReverseTransform reverseTransform) {
        objectstore::setValueTransformer(
            std::make_shared<const ClosureValueTransformer>(std::move(transform), std::move(reverseTransform)),
            std::move(name));
    }

    [[nodiscard]] std::type_index transformedValueClass() const override { return typeid(To); }
    [[nodiscard]] bool allowsReverseTransformation() const override { return true; }

    /// A value that is no From reaches the function as none.
    [[nodiscard]] std::any transformedValue(const std::any& value) const override {
        return wrap(transform_(unwrap<From>(value)));
    }
    [[nodiscard]] std::any reverseTransformedValue(const std::any& value) const override {
        return wrap(reverseTransform_(unwrap<To>(value)));
    }

private:
    template <class T> static std::optional<T> unwrap(const std::any& value) {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return std::nullopt;
    }
    template <class T> static std::any wrap(std::optional<T> value) {
        return value ? std::any(std::move(*value)) : std::any();
    }

    Transform transform_;
    ReverseTransform reverseTransform_;
};

} // namespace ZembrelDataModel
