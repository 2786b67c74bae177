/*
 * Holds the non-template parts of the typed fetch helpers: a context check, a request builder and
 * a dump of an object to standard output. The dump prints an object's entity and each attribute
 * through a text rendering of its value, then follows to-one relationships depth first, with a
 * path of the objects being printed guarding against cycles.
 */
#include "legacy/model/managed.hpp"

#include "legacy/model/date_text.hpp"
#include "text/numbers.hpp"

#include <iostream>
#include <string>
#include <type_traits>
#include <variant>

namespace ZembrelDataModel {
namespace {

using objectstore::ManagedObject;

std::string valueText(const objectstore::AttributeValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Each alternative has its own form: no value as "<null>", booleans as 1 or 0, doubles
            // in their shortest text, dates through asString; any other is read as bytes and
            // written as lower-case hex, so bytes 0x0A and 0xFF give "<0aff>".
            if constexpr (std::is_same_v<V, std::monostate>)
                return "<null>";
            else if constexpr (std::is_same_v<V, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<V, double>)
                return zgraph::text::shortestNumberText(v);
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "1" : "0";
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, objectstore::Date>)
                return asString(v);
            else {
                static constexpr char digits[] = "0123456789abcdef";
                std::string hex = "<";
                for (std::uint8_t byte : v) {
                    hex += digits[byte >> 4];
                    hex += digits[byte & 0xf];
                }
                return hex + ">";
            }
        },
        value);
}

void dump(const ManagedObject& object, std::vector<const ManagedObject*>& path) {
    // The path holds only the chain from the first object down to this one: it is popped on
    // return, so an object reached along two separate branches is printed under each.
    path.push_back(&object);
    const auto& entity = object.entity();
    std::cout << "ClassName: "
              << (entity.name().empty() ? std::string("nil") : "Optional(\"" + entity.name() + "\")") << '\n';
    for (const auto& a : entity.attributes()) std::cout << a.name << ": " << valueText(object.value(a.name)) << '\n';
    for (const auto& rel : entity.relationships()) {
        if (rel.isToMany()) {
            // An ordered relationship is no set: it gets no line.
            if (!rel.isOrdered) std::cout << rel.name << ": " << object.toMany(rel.name).size() << '\n';
            continue;
        }
        const ManagedObject* target = object.toOne(rel.name);
        if (!target) continue;
        // An object already being dumped further up is not dumped again: a cycle would never end.
        if (!containsObjectIdentical(path, target)) dump(*target, path);
        // The target's lines come first, then this line with an empty pair of parentheses; a
        // missing target gets no line.
        std::cout << rel.name << ": ()\n";
    }
    path.pop_back();
}

} // namespace

void fetchFaults(const std::vector<ManagedObject*>& objects) {
    if (objects.empty()) return;
    // Only the first object is checked, and only for having a context.
    if (!objects.front() || !objects.front()->managedObjectContext()) fatalError("Managed object must have context");
    // Every object is loaded with its store: there is no fault to fire.
}

void logProperties(const ManagedObject& object) {
    std::vector<const ManagedObject*> path;
    dump(object, path);
    std::cout.flush();
}

objectstore::FetchRequest fetchRequest(const objectstore::EntityDescription& entity,
                                       std::optional<objectstore::Predicate> predicate, std::size_t batchSize) {
    return {.entityName = entity.name(), .predicate = predicate.value_or(objectstore::Predicate()),
            .fetchBatchSize = batchSize};
}

} // namespace ZembrelDataModel
