/*
 * Prints the message to standard error and flushes it, so the text appears before abort ends the
 * process.
 */
#include "objectstore/fatal_error.hpp"

#include <cstdio>
#include <cstdlib>

namespace objectstore {

void fatalError(std::string_view message) {
    std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace objectstore
