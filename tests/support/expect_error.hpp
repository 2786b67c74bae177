#pragma once
// Expects an edit or parse to throw exactly the given ZError.
#include "foundation/attribute_type.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zgraph::test_support {

template <typename Edit> void expectError(Edit edit, const ZError& expected) {
    try {
        edit();
        ADD_FAILURE() << "no error, expected: " << expected.description();
    } catch (const ZError& e) {
        EXPECT_EQ(e, expected) << e.description();
    }
}

/// The value the text reads as, or, when `expected` is absent, the conversion error from the text
/// to the type's name.
template <AttributeType T> void expectReads(const std::string& text, const std::optional<T>& expected) {
    if (expected)
        EXPECT_EQ(fromString<T>(text), *expected) << text;
    else
        expectError([&] { (void)fromString<T>(text); }, ZError::conversionError(text, typeName<T>()));
}

} // namespace zgraph::test_support
