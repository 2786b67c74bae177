#pragma once
// Finds the entries of a vector by their ids: an abseil map from each id's canonical hash to its
// position in the vector, the rare ids of one hash chained. The caller keeps the entries (each
// id's text once) and compares texts; the index keeps only hashes and positions, and keeps itself
// up reading nothing else, so removals neither allocate nor throw.
#include "foundation/position_index.hpp"
#include "foundation/safe_hash_table.hpp"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zgraph {

class IdIndex {
public:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    [[nodiscard]] std::size_t size() const noexcept { return links_.size(); }
    [[nodiscard]] std::size_t hashAt(std::uint32_t at) const noexcept { return links_[at].hash; }

    /// The position of that hash whose entry `matches` accepts, or none.
    template <typename Matches> [[nodiscard]] std::uint32_t find(std::size_t hash, Matches&& matches) const {
        const auto head = heads_.find(hash);
        if (head == heads_.end())
            return none;
        for (std::uint32_t at = head->second; at != none; at = links_[at].next)
            if (matches(at))
                return at;
        return none;
    }

    /// Room for `extra` more positions, so that as many `push`es cannot fail.
    void reserve(std::size_t extra) {
        if (extra > none - 1 - links_.size())
            throw std::length_error("IdIndex: too many ids");
        makeRoom(links_, extra);
        heads_.reserveMore(extra);
    }
    /// Indexes the next position, `size()`; strong guarantee, and no failure after `reserve`.
    void push(std::size_t hash) {
        reserve(1);
        const auto at = static_cast<std::uint32_t>(links_.size());
        const auto [head, made] = heads_.try_emplace(hash, at);
        links_.push_back(Link{hash, made ? none : head->second});
        head->second = at;
    }
    /// Forgets the last position.
    void pop() noexcept {
        unlink(static_cast<std::uint32_t>(links_.size() - 1));
        links_.pop_back();
    }
    /// Forgets position `at`, the last position taking its place.
    void swapRemove(std::uint32_t at) noexcept {
        unlink(at);
        const auto last = static_cast<std::uint32_t>(links_.size() - 1);
        if (at != last) {
            referenceTo(last) = at;
            links_[at] = links_[last];
        }
        links_.pop_back();
    }
    /// Forgets position `at`, the positions after it moving down by one.
    void erase(std::uint32_t at) noexcept {
        unlink(at);
        links_.erase(links_.begin() + at);
        for (Link& link : links_)
            if (link.next != none && link.next > at)
                --link.next;
        for (auto& head : heads_)
            if (head.second > at)
                --head.second;
    }

private:
    struct Link {
        std::size_t hash;
        std::uint32_t next; // the next position of that hash, or none
    };

    // Where position `at` is named: its hash's head, or the link before it.
    std::uint32_t& referenceTo(std::uint32_t at) noexcept {
        std::uint32_t* reference = &heads_.find(links_[at].hash)->second;
        while (*reference != at)
            reference = &links_[*reference].next;
        return *reference;
    }
    void unlink(std::uint32_t at) noexcept {
        const auto head = heads_.find(links_[at].hash);
        if (head->second == at && links_[at].next == none)
            heads_.erase(head);
        else
            referenceTo(at) = links_[at].next;
    }

    std::vector<Link> links_; // by position
    SafeHashTable<absl::flat_hash_map<std::size_t, std::uint32_t>> heads_;
};

} // namespace zgraph
