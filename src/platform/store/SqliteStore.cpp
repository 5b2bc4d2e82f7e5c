#include "platform/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace hl {
namespace {

namespace fs = std::filesystem;
using Type = KeyValueStore::Type;

// A CHECK keeps rows typed even when someone edits the file with another tool.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL,"
    " CHECK ((type = 0 AND typeof(value) = 'integer'"
    "         AND value BETWEEN -2147483648 AND 2147483647)"
    "     OR (type = 1 AND typeof(value) = 'real')"
    "     OR (type = 2 AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";

// Long enough to wait out the store tool touching the file while the game runs.
constexpr int kBusyTimeoutMs = 1000;
// Files SQLite keeps beside save.db; they belong to it and move with it.
constexpr std::array<const char*, 3> kSidecars = {"-wal", "-shm", "-journal"};

// Type codes are part of the file format, independent of the enumeration's order.
int TypeCode(Type type) {
    switch (type) {
        case Type::Int:
            return 0;
        case Type::Real:
            return 1;
        case Type::Text:
            return 2;
    }
    return -1;
}

std::optional<Type> TypeFromCode(sqlite3_int64 code) {
    switch (code) {
        case 0:
            return Type::Int;
        case 1:
            return Type::Real;
        case 2:
            return Type::Text;
        default:
            return std::nullopt;
    }
}

// Binds text without letting an empty view become SQL NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// What reading an existing save.db found.
struct Verdict {
    enum class Kind { Good, Damaged, Unreadable } kind = Kind::Good;
    std::string reason;
};

Verdict Damaged(std::string reason) {
    return {Verdict::Kind::Damaged, std::move(reason)};
}

// Only corruption means damage; a lock or an I/O error says nothing about the file's contents,
// and moving a good file aside for it would hide the player's progress.
Verdict FromError(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    Verdict::Kind kind = (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
                             ? Verdict::Kind::Damaged
                             : Verdict::Kind::Unreadable;
    return {kind, sqlite3_errmsg(db)};
}

// SQLite's message, with the system's reason where SQLite's own is vague ("disk I/O error").
std::string ErrorText(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    const int primary = sqlite3_errcode(db) & 0xff;
    const int system = sqlite3_system_errno(db);
    if ((primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN) &&
        system != 0)
        text += std::string(" (") + std::strerror(system) + ")";
    return text;
}

std::string OneLine(std::string text, size_t limit = 200) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

// Reads the whole store into `cache`, checking the file and the table's shape on the way.
Verdict Load(sqlite3* db, MemoryStore& cache) {
    Statement check;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc);
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return FromError(db, rc);
    std::string result = ColumnText(check.stmt, 0);
    if (result != "ok") return Damaged("integrity check: " + OneLine(result));

    Statement tables;
    rc = sqlite3_prepare_v2(db,
                            "SELECT name FROM sqlite_master WHERE type = 'table'"
                            " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                            -1, &tables.stmt, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc);
    std::set<std::string> names;
    while ((rc = sqlite3_step(tables.stmt)) == SQLITE_ROW) names.insert(ColumnText(tables.stmt, 0));
    if (rc != SQLITE_DONE) return FromError(db, rc);
    if (names.empty()) return {};  // a database with nothing in it yet
    if (!names.contains("entries")) return Damaged("no 'entries' table");

    Statement columns;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(entries)", -1, &columns.stmt, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc);
    std::string shape;
    while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
        if (!shape.empty()) shape += ", ";
        shape += ColumnText(columns.stmt, 1);
        if (sqlite3_column_int(columns.stmt, 5) != 0) shape += " (key)";
    }
    if (rc != SQLITE_DONE) return FromError(db, rc);
    if (shape != "key (key), type, value") {
        return Damaged("table 'entries' has columns " + shape + ", not key, type, value");
    }

    Statement rows;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc);
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.stmt, 0) != SQLITE_TEXT) return Damaged("a key is not text");
        KeyValueStore::Entry entry{.key = ColumnText(rows.stmt, 0), .type = Type::Int};
        std::optional<Type> type = sqlite3_column_type(rows.stmt, 1) == SQLITE_INTEGER
                                       ? TypeFromCode(sqlite3_column_int64(rows.stmt, 1))
                                       : std::nullopt;
        int valueType = sqlite3_column_type(rows.stmt, 2);
        bool fits = false;
        if (type == Type::Int && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 2);
            fits = v >= INT32_MIN && v <= INT32_MAX;
            entry.intValue = static_cast<int>(v);
        } else if (type == Type::Real && valueType == SQLITE_FLOAT) {
            entry.realValue = static_cast<float>(sqlite3_column_double(rows.stmt, 2));
            fits = true;
        } else if (type == Type::Text && valueType == SQLITE_TEXT) {
            entry.textValue = ColumnText(rows.stmt, 2);
            fits = true;
        }
        if (!fits) return Damaged("key '" + OneLine(entry.key) + "' holds a malformed value");
        entry.type = *type;
        cache.Put(std::move(entry));
    }
    if (rc != SQLITE_DONE) return FromError(db, rc);
    return {};
}

// Keeps a trace line one line whatever the key or value holds.
void AppendEscaped(std::string& line, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += c;
        }
    }
}

std::string ValueText(const KeyValueStore::Entry& entry) {
    switch (entry.type) {
        case Type::Int:
            return std::to_string(entry.intValue);
        case Type::Real: {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(entry.realValue));
            return text;
        }
        case Type::Text:
            return entry.textValue;
    }
    return {};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Checked before SQLite sees the file: with a -wal beside it, SQLite would rebuild the -shm
// index even for a file it then refuses.
bool HasSqliteHeader(const fs::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::equal(head, head + sizeof head, kMagic);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Renames save.db and the sidecars that were there before we looked to a free
// `save.db.corrupt-<stamp>[-N]` name; removes sidecars our own look created.
bool MoveAside(const fs::path& path, const std::array<bool, kSidecars.size()>& sidecarExisted,
               std::string& moved, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 1;; ++n) {
        bool taken = Exists(target);
        for (const char* suffix : kSidecars) taken = taken || Exists(target + suffix);
        if (!taken) break;
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "store: " + path.string() + " is damaged and cannot be moved to " + target + ": " +
                ec.message();
        return false;
    }
    for (size_t i = 0; i < kSidecars.size(); ++i) {
        const std::string from = path.string() + kSidecars[i];
        if (sidecarExisted[i]) {
            fs::rename(from, target + kSidecars[i], ec);
        } else if (Exists(from)) {
            fs::remove(from, ec);
        }
        // A stray log beside the fresh file would be replayed into it.
        if (ec) {
            error = "store: cannot move " + from + " beside " + target + ": " + ec.message();
            return false;
        }
    }
    moved = target;
    return true;
}

// Connection settings and the table; true on success, else `error` says why.
bool Prepare(sqlite3* db, std::string& error) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const char* setup[] = {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kCreateTable};
    for (const char* sql : setup) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = ErrorText(db);
            return false;
        }
    }
    return true;
}

// Makes an empty store at `path` under a temporary name first, in SQLite's rollback mode so that
// no log is left beside it, and renames it into place: a kill at any moment leaves either no
// save.db or one with its table.
bool CreateFresh(const fs::path& path, std::string& why) {
    const std::string temp = path.string() + ".new";
    auto removeTemp = [&temp] {
        std::error_code ignored;
        fs::remove(temp, ignored);
        for (const char* suffix : kSidecars) fs::remove(temp + suffix, ignored);
    };
    removeTemp();  // what an earlier kill may have left
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) why = db ? ErrorText(db) : "out of memory";
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        why = "cannot close " + temp;
        ok = false;
    }
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (ec) {
        why = "cannot rename " + temp + ": " + ec.message();
        ok = false;
    }
    if (!ok) removeTemp();
    return ok;
}

// Opens and reads an existing save.db. `db` stays open only when the verdict is Good.
Verdict OpenExisting(const std::string& path, sqlite3*& db, MemoryStore& cache) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const std::string wal = path + "-wal";
    // SQLite would take an empty file for a new database and drop any log beside it; we never
    // leave one (see CreateFresh), so it is what is left of a save.
    if (size == 0) {
        return Damaged(Exists(wal) && fs::file_size(wal, ec) > 0
                           ? "empty file beside a non-empty write-ahead log"
                           : "empty file");
    }
    if (!HasSqliteHeader(path)) return Damaged("not a SQLite database");

    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Verdict verdict;
    if (rc == SQLITE_OK) {
        // A damaged file must keep its bytes: no checkpoint when it is closed after a bad read.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        verdict = Load(db, cache);
        if (verdict.kind == Verdict::Kind::Good) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            return verdict;
        }
    } else {
        verdict = FromError(db, rc);
    }
    sqlite3_close_v2(db);
    db = nullptr;
    return verdict;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& folder, std::string& notice,
                                               std::string& error) {
    bool damaged = false;
    return Open(folder, notice, error, true, damaged);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenLeavingDamage(const std::string& folder,
                                                            std::string& notice, std::string& error,
                                                            bool& damaged) {
    return Open(folder, notice, error, false, damaged);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& folder, std::string& notice,
                                               std::string& error, bool moveDamageAside,
                                               bool& damaged) {
    notice.clear();
    error.clear();
    damaged = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "store: cannot create the save folder " + folder + ": " +
                (ec ? ec.message() : "not a directory");
        return nullptr;
    }
    const fs::path path = fs::path(folder) / kFileName;
    const std::string pathText = path.string();
    sqlite3* db = nullptr;
    MemoryStore cache;
    std::string what = "cannot create ";

    if (Exists(path)) {
        if (!fs::is_regular_file(path, ec)) {
            error = "store: " + pathText + " is not a regular file";
            return nullptr;
        }
        std::array<bool, kSidecars.size()> sidecarExisted{};
        for (size_t i = 0; i < kSidecars.size(); ++i) {
            sidecarExisted[i] = Exists(pathText + kSidecars[i]);
        }
        Verdict verdict = OpenExisting(pathText, db, cache);
        if (verdict.kind == Verdict::Kind::Unreadable) {
            error = "store: cannot read " + pathText + ": " + verdict.reason;
            return nullptr;
        }
        if (verdict.kind == Verdict::Kind::Damaged) {
            damaged = true;
            if (!moveDamageAside) {
                error = "store: " + pathText + " is damaged (" + verdict.reason + ")";
                return nullptr;
            }
            std::string moved;
            if (!MoveAside(path, sidecarExisted, moved, error)) return nullptr;
            notice = "store: " + pathText + " is damaged (" + verdict.reason + "); moved to " +
                     moved + ", starting a fresh store";
        } else {
            what = "cannot use ";
        }
    }

    std::string why;
    bool opened = db != nullptr;
    if (!opened && CreateFresh(path, why)) {
        opened =
            sqlite3_open_v2(pathText.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        if (!opened) why = db ? ErrorText(db) : "out of memory";
    }
    if (opened && Prepare(db, why)) {
        return std::unique_ptr<SqliteStore>(new SqliteStore(db, pathText, std::move(cache)));
    }
    sqlite3_close_v2(db);
    error = "store: " + what + pathText + ": " + why;
    return nullptr;
}

std::string SqliteStore::DefaultFolder() {
    // XDG asks that an empty or relative value be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return (fs::path(data) / "hordeline").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/hordeline").string();
    return "./save";
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, MemoryStore cache)
    : db_(db), path_(std::move(path)), cache_(std::move(cache)) {
    // Failures show up on the first write, with the message in LastError().
    sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
}

bool SqliteStore::Fail(std::string_view what) {
    failureCause_ = ErrorText(db_);
    lastError_ = "store: " + path_ + ": " + std::string(what) + ": " + failureCause_;
    // A failed statement normally ends its own transaction; make sure none is left open to
    // swallow the next writes.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SqliteStore::NoteFailure(const std::string& key) {
    if (failedBefore_) return;
    failedBefore_ = true;
    if (reportFirstFailure_) {
        reportFirstFailure_("store: cannot save progress to " + path_ + ": " + failureCause_ +
                            " (key '" + OneLine(key) + "'); the game keeps it and tries again");
    }
}

std::vector<std::string> SqliteStore::UnsavedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, change] : unsaved_) keys.push_back(key);
    return keys;
}

void SqliteStore::Trace(const char* phase, uint64_t n, std::string_view kind, std::string_view key,
                        std::string_view value) const {
    std::string line = phase;
    line += '\t';
    line += std::to_string(n);
    line += '\t';
    line += kind;
    line += '\t';
    AppendEscaped(line, key);
    line += '\t';
    AppendEscaped(line, value);
    line += '\n';
    // The trace must not change what the write does: its own failures are dropped.
    for (size_t done = 0; done < line.size();) {
        ssize_t wrote = ::write(traceFd_, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += static_cast<size_t>(wrote);
    }
}

bool SqliteStore::Apply(const std::string& key, Change change) {
    if (change) {
        cache_.Put(*change);
    } else {
        cache_.DeleteKey(key);
    }
    unsaved_.erase(key);  // this change replaces an unsaved one
    // While values are unsaved, a locked file is not waited for at every write: the game
    // would stall a second each time.
    if (!Attempt(key, change, unsaved_.empty())) {
        unsaved_.emplace(key, std::move(change));
        return false;
    }
    RetryUnsaved(false);
    return true;
}

bool SqliteStore::Attempt(const std::string& key, const Change& change, bool patient) {
    sqlite3_busy_timeout(db_, patient ? kBusyTimeoutMs : 0);
    const uint64_t n = traceFd_ >= 0 ? ++traceCount_ : 0;
    const char* kind = change ? TypeName(change->type) : "delete";
    const std::string value = n && change ? ValueText(*change) : std::string();
    if (n) Trace("try", n, kind, key, value);
    const bool ok = change ? WriteRow(*change) : DeleteRow(key);
    if (n) Trace(ok ? "ok" : "fail", n, kind, key, value);
    if (!ok) NoteFailure(key);
    return ok;
}

void SqliteStore::RetryUnsaved(bool patient) {
    // In key order, stopping at the first failure: its cause is most likely still there.
    while (!unsaved_.empty()) {
        auto first = unsaved_.begin();
        if (!Attempt(first->first, first->second, patient)) return;
        unsaved_.erase(first);
    }
}

bool SqliteStore::WriteRow(const Entry& entry) {
    const std::string what = "cannot write key '" + OneLine(entry.key) + "'";
    if (!upsert_) return Fail(what);
    sqlite3_reset(upsert_);
    BindText(upsert_, 1, entry.key);
    sqlite3_bind_int(upsert_, 2, TypeCode(entry.type));
    switch (entry.type) {
        case Type::Int:
            sqlite3_bind_int(upsert_, 3, entry.intValue);
            break;
        case Type::Real:
            sqlite3_bind_double(upsert_, 3, entry.realValue);
            break;
        case Type::Text:
            BindText(upsert_, 3, entry.textValue);
            break;
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        Fail(what);
        sqlite3_reset(upsert_);
        return false;
    }
    sqlite3_reset(upsert_);
    lastError_.clear();
    return true;
}

bool SqliteStore::SetInt(std::string_view key, int value) {
    return Apply(std::string(key),
                 Entry{.key = std::string(key), .type = Type::Int, .intValue = value});
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        lastError_ = "store: key '" + OneLine(std::string(key)) + "': a real value must be finite";
        return false;
    }
    return Apply(std::string(key),
                 Entry{.key = std::string(key), .type = Type::Real, .realValue = value});
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return Apply(
        std::string(key),
        Entry{.key = std::string(key), .type = Type::Text, .textValue = std::string(value)});
}

bool SqliteStore::DeleteKey(std::string_view key) {
    return Apply(std::string(key), std::nullopt);
}

bool SqliteStore::DeleteRow(std::string_view key) {
    const std::string what = "cannot delete key '" + OneLine(std::string(key)) + "'";
    if (!delete_) return Fail(what);
    sqlite3_reset(delete_);
    BindText(delete_, 1, key);
    int rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE) {
        Fail(what);
        sqlite3_reset(delete_);
        return false;
    }
    sqlite3_reset(delete_);
    lastError_.clear();
    return true;
}

void SqliteStore::Save() {
    // Each checkpoint empties the log, which may give back the room that unsaved writes lacked:
    // it goes on while the retries make progress.
    for (size_t before = SIZE_MAX;;) {
        RetryUnsaved(true);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
            SQLITE_OK) {
            Fail("cannot checkpoint");
            return;
        }
        if (unsaved_.empty() || unsaved_.size() >= before) break;
        before = unsaved_.size();
    }
    if (unsaved_.empty()) lastError_.clear();
}

}  // namespace hl
