#pragma once
// Whether a structure of the graph core keeps its invariants, for the tests that edit it.
#include <gtest/gtest.h>

#include <stdexcept>

namespace zgraph::test_support {

/// Success when the structure's `checkInvariants` finds every rule kept; else a failure that names
/// the rule it found broken:
///     ASSERT_TRUE(invariantsHold(graph)) << "step " << step;
template <typename Structure> ::testing::AssertionResult invariantsHold(const Structure& structure) {
    try {
        structure.checkInvariants();
        return ::testing::AssertionSuccess();
    } catch (const std::logic_error& broken) {
        return ::testing::AssertionFailure() << broken.what();
    }
}

} // namespace zgraph::test_support
