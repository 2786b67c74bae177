/*
 * Registrations sit in a map keyed by a token that only grows, so walking the map follows
 * registration order. post first gathers the matching handlers. It then calls only those whose
 * token is still registered, so handlers may add or remove registrations while it runs.
 */
#include "objectstore/notification_center.hpp"

#include <utility>
#include <vector>

namespace objectstore {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, const void* object, Handler handler) {
    // The first token is 1 and each later one is one higher, which makes map order equal to the
    // order of the addObserver calls.
    const Token token = next_++;
    registrations_.emplace(
        token, Registration{std::move(name), object, std::make_shared<const Handler>(std::move(handler))});
    return token;
}

void NotificationCenter::removeObserver(Token token) { registrations_.erase(token); }

void NotificationCenter::post(const Notification& notification) {
    if (registrations_.empty()) return;
    // Collected first: handlers may change the registrations. Each keeps its handler alive while
    // it runs, even when it removes its own registration.
    std::vector<std::pair<Token, std::shared_ptr<const Handler>>> receivers;
    for (const auto& [token, r] : registrations_)
        if (r.name == notification.name && (!r.object || r.object == notification.sender))
            receivers.emplace_back(token, r.handler);
    for (const auto& [token, handler] : receivers)
        if (registrations_.contains(token)) (*handler)(notification);
}

// Matches a registration exactly as post does: one registered with a null object accepts any
// poster.
bool NotificationCenter::hasObservers(std::string_view name, const void* object) const {
    for (const auto& [token, r] : registrations_)
        if (r.name == name && (!r.object || r.object == object)) return true;
    return false;
}

} // namespace objectstore
