/*
 * Keeps entries in a sorted map with one entry per key, whatever its type. Typed reads go through
 * Find and successful writes through Put, which also clears the last error.
 */
#include "platform/store/MemoryStore.h"

#include <cmath>
#include <utility>

namespace hl {

// A type mismatch counts as absent: after SetInt on a key, GetFloat returns its default while
// HasKey is true.
const KeyValueStore::Entry* MemoryStore::Find(std::string_view key, Type type) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const Entry* e = Find(key, Type::Int);
    return e ? e->intValue : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* e = Find(key, Type::Real);
    return e ? e->realValue : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* e = Find(key, Type::Text);
    return e ? e->textValue : std::string(defaultValue);
}

bool MemoryStore::SetInt(std::string_view key, int value) {
    Put({.key = std::string(key), .type = Type::Int, .intValue = value});
    return true;
}

bool MemoryStore::SetFloat(std::string_view key, float value) {
    // Refused before Put, so an earlier value under the key stays as it was.
    if (!std::isfinite(value)) {
        lastError_ = "store: key '" + std::string(key) + "': a real value must be finite";
        return false;
    }
    Put({.key = std::string(key), .type = Type::Real, .realValue = value});
    return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    Put({.key = std::string(key), .type = Type::Text, .textValue = std::string(value)});
    return true;
}

bool MemoryStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    lastError_.clear();
    return true;
}

// The map's order gives the sorting by key that the interface promises.
std::vector<KeyValueStore::Entry> MemoryStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.push_back(entry);
    return out;
}

// Replaces the whole entry, so nothing of an earlier type remains. It does not test for finite
// reals; callers must.
void MemoryStore::Put(Entry entry) {
    // Copied, not moved, because the stored entry keeps its own key for Entries to return.
    std::string key = entry.key;
    entries_.insert_or_assign(std::move(key), std::move(entry));
    lastError_.clear();
}

}  // namespace hl
