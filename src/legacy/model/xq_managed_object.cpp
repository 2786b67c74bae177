/*
 * Implements the editing helpers and typed writes of the legacy entity base class. Each undo,
 * delete and flush helper looks up the object's context and that context's undo manager on every
 * call. When either is absent, the helper does nothing, logs at error level or answers a neutral
 * value, so callers need no context check of their own. beginUndoGrouping and endUndoGrouping pair
 * up, and closing the outermost group flushes the context's pending changes. An empty optional is
 * written as monostate, and an archived colour or font that does not decode reads as no value.
 */
#include "legacy/model/xq_managed_object.hpp"

#include "legacy/model/loggers.hpp"
#include "objectstore/managed_object_context.hpp"

namespace ZembrelDataModel {

// Built on first call and then shared; a function-local static is initialised once, even under
// concurrent first calls.
spdlog::logger& XQManagedObject::logger() {
    static const auto logger = labelledLogger("com.zembrel.model.xqmanagedobject");
    return *logger;
}

void XQManagedObject::deleteYourself() {
    if (auto* context = managedObjectContext()) context->deleteObject(*this);
}

void XQManagedObject::beginUndoGrouping() {
    auto* context = managedObjectContext();
    if (!context) {
        logger().error("no managedObjectContext");
        return;
    }
    if (auto* undoManager = context->undoManager()) {
        undoManager->beginUndoGrouping();
        return;
    }
    logger().error("no undoMgr");
}

void XQManagedObject::endUndoGrouping() {
    auto* context = managedObjectContext();
    // Unlike beginUndoGrouping, a missing context and a missing undo manager both log the same "no
    // undoMgr" message.
    auto* undoManager = context ? context->undoManager() : nullptr;
    if (!undoManager) {
        logger().error("no undoMgr");
        return;
    }
    undoManager->endUndoGrouping();
    // The outermost group has closed once the level is back at 1 (not 0).
    if (undoManager->groupingLevel() <= 1) context->processPendingChanges();
}

std::optional<bool> XQManagedObject::withinUndoGroup() const {
    auto* context = managedObjectContext();
    auto* undoManager = context ? context->undoManager() : nullptr;
    if (!undoManager) return std::nullopt;
    // Level 0 means no group is open; after one beginUndoGrouping the level is 1, so this answers
    // true.
    return undoManager->groupingLevel() > 0;
}

int XQManagedObject::undoGroupLevel() const {
    auto* context = managedObjectContext();
    auto* undoManager = context ? context->undoManager() : nullptr;
    return undoManager ? undoManager->groupingLevel() : 0;
}

// An object marked deleted and one that has lost its context both count as gone.
bool XQManagedObject::isReallyDeleted() const { return isDeleted() || !managedObjectContext(); }

void XQManagedObject::processPendingChanges() {
    if (auto* context = managedObjectContext()) context->processPendingChanges();
}

std::string XQManagedObject::debugDescription() const { return entity().name(); }

// Writing monostate stores no value, so optionalText then answers none and text answers the empty
// text.
void XQManagedObject::setText(std::string_view key, std::optional<std::string> text) {
    if (text)
        setValue(key, std::move(*text));
    else
        setValue(key, std::monostate{});
}

void XQManagedObject::setDate(std::string_view key, std::optional<objectstore::Date> date) {
    if (date)
        setValue(key, *date);
    else
        setValue(key, std::monostate{});
}

// A damaged archive reads as no value, as the platform's unarchiving transformer gives it.
std::optional<objectstore::ArchivedColor> XQManagedObject::archivedColor(std::string_view key) const {
    auto color = colorValue(key);
    return color.ok() ? std::move(color).value() : std::nullopt;
}

void XQManagedObject::setArchivedColor(std::string_view key, const std::optional<objectstore::ArchivedColor>& color) {
    setColorValue(key, color);
}

std::optional<objectstore::ArchivedFont> XQManagedObject::archivedFont(std::string_view key) const {
    auto font = fontValue(key);
    return font.ok() ? std::move(font).value() : std::nullopt;
}

void XQManagedObject::setArchivedFont(std::string_view key, const std::optional<objectstore::ArchivedFont>& font) {
    setFontValue(key, font);
}

void XQManagedObject::liftIntoRange(std::string_view key, std::int64_t base) {
    // value < base, so value + base stays below 2 * base and cannot overflow.
    const std::int64_t value = integer(key);
    // For example, with base 1000 a stored 42 becomes 1042, while 1000 and 1500 stay as they are.
    if (value < base) setValue(key, value + base);
}

} // namespace ZembrelDataModel
