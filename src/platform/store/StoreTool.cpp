/*
 * Carries out one parsed store command against a save folder and turns the outcome into an exit
 * status. The action and key are checked before the disk is touched; then set and delete take the
 * folder lock, while list and get first look whether there is a store to read. The lock lives in a
 * local until the function returns, so it covers the open and the write that follows. Answers go
 * to out as one line of JSON put together by the helpers, and complaints go to err.
 */
#include "platform/store/StoreTool.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <system_error>

#include "platform/store/SaveFolderLock.h"
#include "platform/store/SqliteStore.h"

namespace hl {
namespace {

using Type = KeyValueStore::Type;

// dump adds the quotes and escapes, so a key holding a quote or a newline still prints as one JSON
// string. Its default error handler would throw on bad UTF-8.
std::string Quoted(std::string_view text) {
    // Keys and values are player data: bad UTF-8 is replaced rather than refused.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The float's shortest decimal, so 1.5f prints as 1.5 rather than its double expansion.
std::string RealText(float value) {
    // JSON has no infinity or NaN, and to_chars would spell them out as bare words.
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    std::string text(buffer, result.ptr);
    // A whole number keeps a mark of being real: 2.0f comes out as 2 and becomes 2.0, while 1e+20
    // already has its e.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string ValueText(const KeyValueStore::Entry& entry) {
    switch (entry.type) {
        case Type::Int:
            return std::to_string(entry.intValue);
        case Type::Real:
            return RealText(entry.realValue);
        case Type::Text:
            return Quoted(entry.textValue);
    }
    return "null";
}

// Leaves out the braces so that list can wrap the pair as a key's value and get can put the key in
// front of it.
std::string TypedValue(const KeyValueStore::Entry& entry) {
    return std::string("\"type\": \"") + TypeName(entry.type) +
           "\", \"value\": " + ValueText(entry);
}

// The result points into entries, so it is good only while that vector lives unchanged; null means
// the key is absent.
const KeyValueStore::Entry* FindEntry(const std::vector<KeyValueStore::Entry>& entries,
                                      const std::string& key) {
    for (const auto& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

int Set(SqliteStore& store, const StoreToolRequest& r, std::ostream& err) {
    int given =
        int(r.intValue.has_value()) + int(r.realValue.has_value()) + int(r.textValue.has_value());
    // None and several are both refused, which is why the last branch below can read textValue
    // without a test.
    if (given != 1) {
        err << "store set: give exactly one of --int, --real or --text for key '" << r.key << "'\n";
        return 2;
    }
    bool ok = false;
    if (r.intValue) {
        ok = store.SetInt(r.key, *r.intValue);
    } else if (r.realValue) {
        // This must come before the cast, since narrowing a double beyond float range is
        // undefined: 1e39 stops here, 3e38 passes. NaN needs the isfinite test because it compares
        // false with the limit.
        if (!std::isfinite(*r.realValue) ||
            std::fabs(*r.realValue) > std::numeric_limits<float>::max()) {
            err << "store set: --real " << *r.realValue << " for key '" << r.key
                << "' is not a finite number within float range\n";
            return 2;
        }
        ok = store.SetFloat(r.key, static_cast<float>(*r.realValue));
    } else {
        ok = store.SetString(r.key, *r.textValue);
    }
    if (!ok) {
        err << store.LastError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunStoreTool(const StoreToolRequest& r, std::ostream& out, std::ostream& err) {
    const bool needsKey = r.action == "get" || r.action == "set" || r.action == "delete";
    if (!needsKey && r.action != "list") {
        err << "store: unknown action '" << r.action << "' (expected list, get, set or delete)\n";
        return 2;
    }
    if (needsKey && r.key.empty()) {
        err << "store " << r.action << ": a key is required\n";
        return 2;
    }

    const std::string folder = r.folder.empty() ? SqliteStore::DefaultFolder() : r.folder;
    const std::string path = (std::filesystem::path(folder) / SqliteStore::kFileName).string();
    std::unique_ptr<SaveFolderLock> lock;
    if (r.action == "set" || r.action == "delete") {
        // A running game would overwrite the change with what it holds, or lose it.
        std::string lockError;
        bool held = false;
        lock = SaveFolderLock::Acquire(folder, lockError, &held);
        if (!lock) {
            err << "store " << r.action << ": " << lockError
                << (held ? "; close the game first, it would overwrite the change" : "") << "\n";
            return 2;
        }
    } else {
        // Reading makes nothing: no folder, no file.
        std::error_code ec;
        // A folder path that names a plain file does not count as nothing: it goes on to the open,
        // which can report it.
        const bool nothing =
            !std::filesystem::exists(folder, ec) ||
            (std::filesystem::is_directory(folder, ec) && !std::filesystem::exists(path, ec));
        if (nothing) {
            if (r.action == "list") {
                out << "{}\n";
                return 0;
            }
            err << "store get: no key '" << r.key << "' in " << path << " (there is no store)\n";
            return 1;
        }
    }

    std::string notice;
    std::string error;
    bool damaged = false;
    // Only the holder of the lock may move a damaged store aside; list and get hold none yet.
    auto store = lock ? SqliteStore::Open(folder, notice, error)
                      : SqliteStore::OpenLeavingDamage(folder, notice, error, damaged);
    if (damaged) {
        // A running game has the file open: moving it aside would lose what the game writes.
        // Without a game, the reader takes the lock and replaces it as the game would.
        std::string lockError;
        bool held = false;
        lock = SaveFolderLock::Acquire(folder, lockError, &held);
        if (!lock) {
            err << error << "; left where it is" << (held ? ", as " : " (") << lockError
                << (held ? "" : ")") << "\n";
            return 2;
        }
        // Opens afresh now that the lock is held, this time allowed to put the damaged store
        // aside.
        store = SqliteStore::Open(folder, notice, error);
    }
    // Printed before the null check, so a notice is not lost when the open fails as well.
    if (!notice.empty()) err << notice << "\n";
    if (!store) {
        err << error << "\n";
        return 2;
    }

    if (r.action == "list") {
        std::string line = "{";
        for (const auto& entry : store->Entries()) {
            // A length above 1 means an entry already follows the brace, so the first entry gets
            // no comma.
            if (line.size() > 1) line += ", ";
            line += Quoted(entry.key) + ": {" + TypedValue(entry) + "}";
        }
        out << line << "}\n";
        return 0;
    }
    // Set leaves before the lookup because its key need not exist yet.
    if (r.action == "set") return Set(*store, r, err);

    // Kept in a local because entry points into it until the function ends.
    const auto entries = store->Entries();
    const KeyValueStore::Entry* entry = FindEntry(entries, r.key);
    if (!entry) {
        err << "store " << r.action << ": no key '" << r.key << "' in " << store->Path() << "\n";
        return 1;
    }
    if (r.action == "get") {
        out << "{\"key\": " << Quoted(entry->key) << ", " << TypedValue(*entry) << "}\n";
        return 0;
    }
    // The lookup above has found the key, so deleting an absent one ends with status 1 instead of
    // passing as done.
    if (!store->DeleteKey(r.key)) {
        err << store->LastError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hl
