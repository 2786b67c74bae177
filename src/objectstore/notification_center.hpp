#pragma once
// NotificationCenter: named notifications posted by an object and delivered synchronously to the
// handlers registered for that name (and that poster, or any), in registration order. There is one
// process-wide default centre; everything runs on one thread. A handler may add or remove
// registrations while a notification is delivered: a registration removed meanwhile is not called
// again, one added meanwhile waits for the next notification.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace objectstore {

/// A notification's user information: values by the framework's key texts.
using UserInfo = std::map<std::string, std::any, std::less<>>;

struct Notification {
    Notification(std::string name, std::nullptr_t, std::optional<UserInfo> userInfo = std::nullopt)
        : name(std::move(name)), userInfo(std::move(userInfo)) {}
    template <class T>
    Notification(std::string name, T* poster, std::optional<UserInfo> userInfo = std::nullopt)
        : name(std::move(name)), object(poster), sender(poster), userInfo(std::move(userInfo)) {}

    std::string name;
    /// The poster as its own pointer type; empty when there is none.
    std::any object{};
    /// The poster's identity, by which registrations for one object are matched.
    const void* sender = nullptr;
    std::optional<UserInfo> userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    /// Names one registration; never reused.
    using Token = std::uint64_t;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    /// Calls the handler for every notification of the name posted by `object` (by any poster
    /// when it is null).
    [[nodiscard]] Token addObserver(std::string name, const void* object, Handler handler);
    /// Ends a registration; an unknown or removed token is ignored.
    void removeObserver(Token token);
    void post(const Notification& notification);
    /// Whether a notification of the name from the object would reach any handler, so that posters
    /// can skip building one nobody receives.
    [[nodiscard]] bool hasObservers(std::string_view name, const void* object) const;

private:
    struct Registration {
        std::string name;
        const void* object;
        std::shared_ptr<const Handler> handler;
    };
    std::map<Token, Registration> registrations_;
    Token next_ = 1;
};

} // namespace objectstore
