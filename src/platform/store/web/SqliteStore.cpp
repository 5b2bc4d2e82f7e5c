// The web edition's save store, behind the desktop store's class: the same keys, types, cache,
// retries and failure reports, with the rows kept by StoreBridge.js in the browser's IndexedDB
// (one record a key) or, under node, in `<folder>/save.json`. A write returns once its
// transaction has committed (IndexedDB's complete event; under node, the file written, synced
// and renamed into place), so a write that returned true survives a closed tab.
#include "platform/store/SqliteStore.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" {
// The stored entries as JSON ({"key": {"type": "int|real|text", "value": ...}}), malloc'd, or
// null with `error` set; `notice` is set when a damaged store was put aside. With leaveDamage a
// damaged store stays where it is: null, `error` naming the damage and *damaged 1.
char* hl_store_open(const char* folder, char* notice, int noticeSize, char* error, int errorSize,
                    int leaveDamage, int* damaged);
// Empty on success, else why the write failed (malloc'd either way). kind: int, real, text or
// delete.
char* hl_store_write(const char* folder, const char* kind, const char* key, const char* value);
}

namespace hl {

namespace {

std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

std::string ValueJson(const KeyValueStore::Entry& e) {
    switch (e.type) {
        case KeyValueStore::Type::Int:
            return nlohmann::json(e.intValue).dump();
        case KeyValueStore::Type::Real:
            return nlohmann::json(e.realValue).dump();
        case KeyValueStore::Type::Text:
            return nlohmann::json(e.textValue).dump();
    }
    return "null";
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
    char noticeBuf[512] = {0}, errorBuf[512] = {0};
    int isDamaged = 0;
    char* text = hl_store_open(folder.c_str(), noticeBuf, sizeof noticeBuf, errorBuf,
                               sizeof errorBuf, moveDamageAside ? 0 : 1, &isDamaged);
    damaged = isDamaged != 0;
    notice = noticeBuf;
    if (!text) {
        error = errorBuf;
        return nullptr;
    }
    MemoryStore cache;
    const nlohmann::json rows = nlohmann::json::parse(Take(text), nullptr, false);
    if (rows.is_object()) {
        for (const auto& [key, row] : rows.items()) {
            const std::string type = row.value("type", "");
            const auto& value = row["value"];
            if (type == "int" && value.is_number_integer())
                cache.Put({.key = key, .type = Type::Int, .intValue = value.get<int>()});
            else if (type == "real" && value.is_number())
                cache.Put({.key = key, .type = Type::Real, .realValue = value.get<float>()});
            else if (type == "text" && value.is_string())
                cache.Put({.key = key, .type = Type::Text, .textValue = value.get<std::string>()});
        }
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, folder, std::move(cache)));
}

std::string SqliteStore::DefaultFolder() {
    // Under node the desktop's folder; in a browser only the name of the page's database.
    if (!EM_ASM_INT({ return ENVIRONMENT_IS_NODE ? 1 : 0; })) return "/save";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hordeline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hordeline";
    return "./save";
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, MemoryStore cache)
    : db_(db), path_(std::move(path)), cache_(std::move(cache)) {}

SqliteStore::~SqliteStore() = default;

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

bool SqliteStore::Apply(const std::string& key, Change change) {
    if (change)
        cache_.Put(*change);
    else
        cache_.DeleteKey(key);
    unsaved_.erase(key);  // this change replaces an unsaved one
    if (!Attempt(key, change, true)) {
        unsaved_.emplace(key, std::move(change));
        return false;
    }
    RetryUnsaved(false);
    return true;
}

bool SqliteStore::Attempt(const std::string& key, const Change& change, bool) {
    const char* kind = change ? TypeName(change->type) : "delete";
    const std::string value = change ? ValueJson(*change) : "null";
    const std::string cause = Take(hl_store_write(path_.c_str(), kind, key.c_str(), value.c_str()));
    if (cause.empty()) {
        lastError_.clear();
        return true;
    }
    failureCause_ = cause;
    lastError_ = "store: " + path_ + ": cannot " + (change ? "write" : "delete") + " key '" +
                 OneLine(key) + "': " + cause;
    NoteFailure(key);
    return false;
}

void SqliteStore::RetryUnsaved(bool patient) {
    // In key order, stopping at the first failure: its cause is most likely still there.
    while (!unsaved_.empty()) {
        auto first = unsaved_.begin();
        if (!Attempt(first->first, first->second, patient)) return;
        unsaved_.erase(first);
    }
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

void SqliteStore::Save() {
    RetryUnsaved(true);
    if (unsaved_.empty()) lastError_.clear();
}

}  // namespace hl
