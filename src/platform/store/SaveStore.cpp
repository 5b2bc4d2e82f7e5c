/*
 * Forwards the game's static store calls to whichever store is installed in one process-wide
 * pointer, testing that pointer on each forwarded call so that callers need no null check of their
 * own.
 */
#include "platform/store/SaveStore.h"

namespace hl {
namespace {
// Not synchronized: Use must not run while another thread is in one of these calls.
KeyValueStore* current = nullptr;
}  // namespace

// Does not save the outgoing store, which is why ScopedSaveStore calls Save before it passes null
// here.
void SaveStore::Use(KeyValueStore* store) {
    current = store;
}
KeyValueStore* SaveStore::Get() {
    return current;
}

bool SaveStore::HasKey(std::string_view key) {
    return current && current->HasKey(key);
}

int SaveStore::GetInt(std::string_view key, int defaultValue) {
    return current ? current->GetInt(key, defaultValue) : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) {
    return current ? current->GetFloat(key, defaultValue) : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) {
    return current ? current->GetString(key, defaultValue) : std::string(defaultValue);
}

// False need not mean the value is lost: SqliteStore keeps a failed write in its cache and retries
// it.
bool SaveStore::SetInt(std::string_view key, int value) {
    return current && current->SetInt(key, value);
}

bool SaveStore::SetFloat(std::string_view key, float value) {
    return current && current->SetFloat(key, value);
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return current && current->SetString(key, value);
}

bool SaveStore::DeleteKey(std::string_view key) {
    return current && current->DeleteKey(key);
}

// Gives no result; UnsavedCount afterwards tells whether failed writes remain.
void SaveStore::Save() {
    if (current) current->Save();
}

size_t SaveStore::UnsavedCount() {
    return current ? current->UnsavedCount() : 0;
}

}  // namespace hl
