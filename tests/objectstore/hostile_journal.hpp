#pragma once
// Hostile rollback journals for the store and reader tests: the files a crash leaves (a store
// with spilled pages and its hot journal), and a super-journal record that names any file.
#include "objectstore/sqlite_database.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace zgtest {

/// Leaves `store` with a hot rollback journal beside it, as a crash in the middle of a
/// transaction does: the transaction (which sets ZDATABASE.ZDOCNAME to "Half-written title" in a
/// document, and adds a large table) has spilled pages into the store, the journal holds the pages
/// as they were. `store` must be a SQLite store in rollback-journal or WAL mode.
inline void leaveHotJournal(const std::filesystem::path& store, const std::string& changes) {
    namespace fs = std::filesystem;
    objectstore::sqlite::Database(store.string(), SQLITE_OPEN_READWRITE).execute("PRAGMA journal_mode=DELETE");
    const fs::path saved = store.string() + ".crashed";
    {
        objectstore::sqlite::Database db(store.string(), SQLITE_OPEN_READWRITE);
        db.execute("PRAGMA cache_size=1; BEGIN; " + changes +
                   "; CREATE TABLE SPILL(X); INSERT INTO SPILL VALUES (zeroblob(200000));");
        fs::copy_file(store, saved);
        fs::copy_file(store.string() + "-journal", saved.string() + "-journal");
        db.execute("ROLLBACK");
    }
    fs::rename(saved, store);
    fs::rename(saved.string() + "-journal", store.string() + "-journal");
}

/// Appends a super-journal record naming `name` to the journal, as SQLite writes one: the lock-byte
/// page number, the name, its length and checksum (big-endian), the journal magic.
inline void appendSuperJournalRecord(const std::filesystem::path& journal, const std::string& name,
                                     std::uint32_t pageSize = 4096) {
    std::string record;
    auto u32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) record.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    u32(0x40000000u / pageSize + 1);
    record += name;
    u32(static_cast<std::uint32_t>(name.size()));
    std::uint32_t checksum = 0;
    for (char c : name) checksum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    u32(checksum);
    record += std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    std::ofstream(journal, std::ios::binary | std::ios::app) << record;
}

/// Runs `work`; if it has not returned after `limit`, opens the named pipe for writing (which
/// wakes a reader blocked opening it) and reports that it had to. True when `work` ended in time.
inline bool endsInTime(const std::function<void()>& work, const std::filesystem::path& pipe,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::atomic<bool> done{false};
    bool unblocked = false;
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done.load()) {
            if (std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // A reader blocked in open() of the pipe is waiting for a writer: become one.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                unblocked = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    try {
        work();
    } catch (...) {
        done = true;
        watchdog.join();
        throw;
    }
    done = true;
    watchdog.join();
    return !unblocked;
}

} // namespace zgtest
