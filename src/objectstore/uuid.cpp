/*
 * Generates a random UUID with libuuid and returns its upper-case text form.
 */
#include "objectstore/uuid.hpp"

#include <uuid/uuid.h>

namespace objectstore {

std::string makeUUIDString() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters plus the terminating null that uuid_unparse_upper writes.
    char text[37];
    uuid_unparse_upper(id, text);
    return text;
}

} // namespace objectstore
