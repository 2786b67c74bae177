#pragma once
// Host ports of the graph foundations: interfaces the host application implements and hands to
// the library. The library logs only through ZForLogMessages.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

class ZForLogMessages {
public:
    virtual ~ZForLogMessages() = default;
    virtual void log(std::string_view message) = 0;
    virtual void error(std::string_view message) { log(std::string("ERROR: ").append(message)); }
    virtual void warn(std::string_view message) { log(std::string("WARN: ").append(message)); }
    virtual void debug(std::string_view message) { log(std::string("DEBUG: ").append(message)); }
};

/// Discards everything.
class NoOpLogger final : public ZForLogMessages {
public:
    void log(std::string_view) override {}
    void error(std::string_view) override {}
    void warn(std::string_view) override {}
    void debug(std::string_view) override {}
};

/// A stored version of a document.
struct VersionRef {
    std::int64_t number = 0;
    friend bool operator==(const VersionRef&, const VersionRef&) = default;
};

/// Keeping versions of a document. The library neither implements nor calls it; a host that keeps
/// versions fills in the meaning.
class ZForStoreDocumentVersions {
public:
    virtual ~ZForStoreDocumentVersions() = default;
    virtual VersionRef saveVersion(const std::string& document) = 0;
    [[nodiscard]] virtual std::string loadVersion(const VersionRef& version) const = 0;
    virtual void deleteVersion(const VersionRef& version) = 0;
    [[nodiscard]] virtual std::vector<VersionRef> versions() const = 0;
    [[nodiscard]] virtual std::string label(const VersionRef& version) const = 0;
    virtual void setLabel(const VersionRef& version, const std::string& label) = 0;
    [[nodiscard]] virtual bool contains(const VersionRef& version) const = 0;
    [[nodiscard]] virtual std::int64_t count() const = 0;
    [[nodiscard]] virtual std::int64_t latestNumber() const = 0;
    virtual void pruneVersions(std::int64_t keeping) = 0;
    virtual void removeAllVersions() = 0;
};

} // namespace zgraph

template <>
struct std::hash<zgraph::VersionRef> {
    [[nodiscard]] std::size_t operator()(const zgraph::VersionRef& v) const noexcept { return std::hash<std::int64_t>{}(v.number); }
};
