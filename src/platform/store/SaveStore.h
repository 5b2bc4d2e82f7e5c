#pragma once

#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace hl {

// The store the game reads and writes its progress through. The host installs the real store at
// start-up and tests install a MemoryStore; with none installed, reads return their defaults and
// writes do nothing and return false. The store is not owned here.
class SaveStore {
  public:
    static void Use(KeyValueStore* store);
    static KeyValueStore* Get();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static void Save();
    // 0 with no store installed.
    static size_t UnsavedCount();
};

// Installs a store for a scope and, whatever way the scope ends, saves and uninstalls it before
// the store itself closes.
class ScopedSaveStore {
  public:
    explicit ScopedSaveStore(KeyValueStore* store) { SaveStore::Use(store); }
    ~ScopedSaveStore() {
        SaveStore::Save();
        SaveStore::Use(nullptr);
    }
    ScopedSaveStore(const ScopedSaveStore&) = delete;
    ScopedSaveStore& operator=(const ScopedSaveStore&) = delete;
};

}  // namespace hl
