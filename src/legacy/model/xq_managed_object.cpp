#include "legacy/model/xq_managed_object.hpp"

#include "legacy/model/loggers.hpp"
#include "objectstore/managed_object_context.hpp"

namespace ZembrelDataModel {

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
    return undoManager->groupingLevel() > 0;
}

int XQManagedObject::undoGroupLevel() const {
    auto* context = managedObjectContext();
    auto* undoManager = context ? context->undoManager() : nullptr;
    return undoManager ? undoManager->groupingLevel() : 0;
}

bool XQManagedObject::isReallyDeleted() const { return isDeleted() || !managedObjectContext(); }

void XQManagedObject::processPendingChanges() {
    if (auto* context = managedObjectContext()) context->processPendingChanges();
}

std::string XQManagedObject::debugDescription() const { return entity().name(); }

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

namespace {

// The decoded value of stored archive bytes; none for no bytes or bytes that do not decode.
template <class T>
std::optional<T> unarchived(const std::optional<objectstore::Bytes>& bytes,
                            objectstore::ArchiveResult<T> (*decode)(std::span<const std::uint8_t>)) {
    if (!bytes) return std::nullopt;
    auto decoded = decode(*bytes);
    if (!decoded) return std::nullopt;
    return std::move(decoded).value();
}

template <class T>
objectstore::AttributeValue archived(const std::optional<T>& value,
                                     objectstore::ArchiveResult<objectstore::Bytes> (*encode)(const T&)) {
    if (!value) return std::monostate{};
    return encode(*value).value();
}

} // namespace

std::optional<objectstore::ArchivedColor> XQManagedObject::archivedColor(std::string_view key) const {
    return unarchived(dataValue(key), objectstore::decodeArchivedColor);
}

void XQManagedObject::setArchivedColor(std::string_view key, const std::optional<objectstore::ArchivedColor>& color) {
    setValue(key, archived(color, objectstore::encodeArchivedColor));
}

std::optional<objectstore::ArchivedFont> XQManagedObject::archivedFont(std::string_view key) const {
    return unarchived(dataValue(key), objectstore::decodeArchivedFont);
}

void XQManagedObject::setArchivedFont(std::string_view key, const std::optional<objectstore::ArchivedFont>& font) {
    setValue(key, archived(font, objectstore::encodeArchivedFont));
}

void XQManagedObject::liftIntoRange(std::string_view key, std::int64_t base) {
    // value < base, so value + base stays below 2 * base and cannot overflow.
    const std::int64_t value = integer(key);
    if (value < base) setValue(key, value + base);
}

} // namespace ZembrelDataModel
