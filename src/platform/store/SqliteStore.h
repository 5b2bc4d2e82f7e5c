#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

// The save file: `<folder>/save.db`, one row per key, WAL journal, synchronous=FULL so a write
// that returned survives a kill. Reads come from a cache loaded at open, so they cost no I/O;
// writes made to the file by another process after open are not seen.
class SqliteStore final : public KeyValueStore {
  public:
    // Opens or creates the store in `folder` (created if missing). A damaged save.db (not a
    // database, failing its integrity check, or holding other tables or rows than a store's) is
    // renamed to `save.db.corrupt-<UTC YYYYMMDDTHHMMSSZ>` with its -wal/-shm beside it, bytes
    // untouched, and a fresh store is made; `notice` then holds one line for stderr. Returns
    // null with `error` set when the folder or the file cannot be made, or when save.db cannot
    // be read for a reason other than damage (locked by another process, I/O error).
    static std::unique_ptr<SqliteStore> Open(const std::string& folder, std::string& notice,
                                             std::string& error);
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
    std::vector<Entry> Entries() const override { return cache_.Entries(); }
    std::string LastError() const override { return lastError_; }

    // The path of save.db.
    const std::string& Path() const { return path_; }

    // Reports every key write on `fd` (-1: none; the descriptor stays the caller's), one line
    // before it is tried and one when it returned: `try|ok|fail <n> int|real|text|delete <key>
    // <value>`, tab-separated, <n> shared by the lines of one write, backslash, tab, CR and
    // newline in keys and values written as \\, \t, \r, \n, reals as %.9g. Each line is one
    // write(2), so what was reported before a kill is out of the process.
    void SetWriteTrace(int fd) { traceFd_ = fd; }

  private:
    SqliteStore(sqlite3* db, std::string path, MemoryStore cache);
    bool Write(const Entry& entry);
    bool WriteRow(const Entry& entry);
    bool DeleteRow(std::string_view key);
    bool Fail(std::string_view what);
    void Trace(const char* phase, uint64_t n, std::string_view kind, std::string_view key,
               std::string_view value) const;

    sqlite3* db_;
    std::string path_;
    MemoryStore cache_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string lastError_;
    int traceFd_ = -1;
    uint64_t traceCount_ = 0;  // writes reported so far
};

}  // namespace hl
