#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

#ifdef __EMSCRIPTEN__
// The web edition under node keeps the store in one JSON file (StoreBridge.js).
inline constexpr const char* kStoreFileName = "save.json";
#else
inline constexpr const char* kStoreFileName = "save.db";
#endif

// The save file: `<folder>/save.db`, one row per key, WAL journal, synchronous=FULL so a write
// that returned survives a kill. Reads come from a cache loaded at open, so they cost no I/O;
// writes made to the file by another process after open are not seen.
//
// A write that fails (disk full, I/O error, another process holding the file's write lock) is
// kept: its value stays in the cache, so the game reads back what it wrote, and is tried again,
// each key in its own transaction, after the next write that succeeds and by Save().
class SqliteStore final : public KeyValueStore {
  public:
    static constexpr const char* kFileName = kStoreFileName;

    // Opens or creates the store in `folder` (created if missing). A damaged save.db (not a
    // database, failing its integrity check, or holding other tables or rows than a store's) is
    // renamed to `save.db.corrupt-<UTC YYYYMMDDTHHMMSSZ>` with its -wal/-shm beside it, bytes
    // untouched, and a fresh store is made; `notice` then holds one line for stderr. Returns
    // null with `error` set when the folder or the file cannot be made, or when save.db cannot
    // be read for a reason other than damage (locked by another process, I/O error). A new
    // save.db is made under another name and renamed into place, so an empty save.db is never
    // ours and counts as damage.
    static std::unique_ptr<SqliteStore> Open(const std::string& folder, std::string& notice,
                                             std::string& error);
    // The same, but a damaged save.db is left where it is, for a reader that may not move it
    // (a game may have it open): null with `error` naming the damage and `damaged` true.
    static std::unique_ptr<SqliteStore> OpenLeavingDamage(const std::string& folder,
                                                          std::string& notice, std::string& error,
                                                          bool& damaged);
    // $XDG_DATA_HOME/hordeline, else $HOME/.local/share/hordeline, else ./save.
    static std::string DefaultFolder();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return cache_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0) const override {
        return cache_.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return cache_.GetString(key, defaultValue);
    }

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    void Save() override;
    size_t UnsavedCount() const override { return unsaved_.size(); }
    std::vector<Entry> Entries() const override { return cache_.Entries(); }
    std::string LastError() const override { return lastError_; }

    // The path of save.db.
    const std::string& Path() const { return path_; }

    // The unsaved keys in byte order, and why the last attempt failed (SQLite's words, with the
    // system's where it gave them), for the message at the end of a run.
    std::vector<std::string> UnsavedKeys() const;
    const std::string& FailureCause() const { return failureCause_; }
    // Called with one line for stderr at the first failed write of the store's life; later
    // failures are only in LastError(), so a full disk is not reported at every write.
    void OnFirstFailure(std::function<void(const std::string&)> report) {
        reportFirstFailure_ = std::move(report);
    }

    // Reports every attempt to write a key, retries included, on `fd` (-1: none; the descriptor
    // stays the caller's), one line before it is tried and one when it returned: `try|ok|fail <n>
    // int|real|text|delete <key> <value>`, tab-separated, <n> shared by the lines of one write,
    // backslash, tab, CR and newline in keys and values written as \\, \t, \r, \n, reals as %.9g.
    // Each line is one write(2), so what was reported before a kill is out of the process.
    void SetWriteTrace(int fd) { traceFd_ = fd; }

  private:
    static std::unique_ptr<SqliteStore> Open(const std::string& folder, std::string& notice,
                                             std::string& error, bool moveDamageAside,
                                             bool& damaged);
    // A change not yet on disk: the entry to write, or nothing for a delete.
    using Change = std::optional<Entry>;

    SqliteStore(sqlite3* db, std::string path, MemoryStore cache);
    bool Apply(const std::string& key, Change change);
    // One key in its own transaction, reported on the trace; `patient` waits out a lock.
    bool Attempt(const std::string& key, const Change& change, bool patient);
    void RetryUnsaved(bool patient);
    bool WriteRow(const Entry& entry);
    bool DeleteRow(std::string_view key);
    bool Fail(std::string_view what);
    void NoteFailure(const std::string& key);
    void Trace(const char* phase, uint64_t n, std::string_view kind, std::string_view key,
               std::string_view value) const;

    sqlite3* db_;
    std::string path_;
    MemoryStore cache_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string lastError_;
    std::map<std::string, Change, std::less<>> unsaved_;
    std::string failureCause_;
    std::function<void(const std::string&)> reportFirstFailure_;
    bool failedBefore_ = false;
    int traceFd_ = -1;
    uint64_t traceCount_ = 0;  // writes reported so far
};

}  // namespace hl
