/*
 * Maps a transform name to its step through the fixed namedTransforms table. resolveStep scans the
 * table, returns a freshly built step, or none for the entry whose factory pointer is null, and
 * throws for any other name. resolve then wraps that step with asTransform or, when there is none,
 * falls back to the shared identity transform.
 */
#include "notation/transform_registry.hpp"

#include "foundation/zerror.hpp"
#include "notation/merge_relations.hpp"
#include "text/text.hpp"

#include <array>
#include <string>

namespace zgraph {

namespace {

struct NamedTransform {
    std::string_view name;
    /// Absent for "identity".
    TransformStep (*step)();
};

// The one list of names: resolution and the error's "Available" text both read it.
constexpr std::array<NamedTransform, 2> namedTransforms{{
    {.name = "mergeRelations", .step = &mergeRelationsStep},
    {.name = "identity", .step = nullptr},
}};

// The names are joined with ", " in table order and built once, giving "mergeRelations, identity".
const std::string& availableNames() {
    static const std::string names = [] {
        std::string text;
        for (const auto& transform : namedTransforms) {
            if (!text.empty())
                text += ", ";
            text += transform.name;
        }
        return text;
    }();
    return names;
}

} // namespace

// The first equal name wins; the factory runs on every call, so each caller gets its own step
// object.
std::optional<TransformStep> TransformRegistry::resolveStep(std::string_view name) {
    for (const auto& transform : namedTransforms)
        if (text::equal(transform.name, name))
            return transform.step ? std::optional<TransformStep>(transform.step()) : std::nullopt;
    throw ZError::parsingError("Unknown transform '" + std::string(name) + "'. Available: " + availableNames());
}

Transform TransformRegistry::resolve(std::string_view name) {
    if (auto step = resolveStep(name))
        return asTransform(std::move(*step));
    return TransformPipeline::identity();
}

} // namespace zgraph
