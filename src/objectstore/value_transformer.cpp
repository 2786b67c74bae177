/*
 * Keeps the process-wide registry of named value transformers: a map behind one mutex, created on
 * first use by registry(), written by setValueTransformer and read by valueTransformer.
 */
#include "objectstore/value_transformer.hpp"

#include <functional>
#include <map>
#include <mutex>

namespace objectstore {

namespace {
struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<const ValueTransformer>, std::less<>> transformers;
};
Registry& registry() {
    static Registry instance;
    return instance;
}
} // namespace

void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer, std::string name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.transformers[std::move(name)] = std::move(transformer);
}

std::shared_ptr<const ValueTransformer> valueTransformer(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.transformers.find(name);
    // Returns a copy of the shared pointer, so a caller keeps its transformer alive even if the
    // name is registered again later.
    return it == r.transformers.end() ? nullptr : it->second;
}

} // namespace objectstore
