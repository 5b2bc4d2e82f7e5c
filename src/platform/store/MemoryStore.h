#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace hl {

// A store that lives in memory only: for unit tests, and as the read cache of SqliteStore.
class MemoryStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    void Save() override {}
    size_t UnsavedCount() const override { return 0; }
    std::vector<Entry> Entries() const override;
    std::string LastError() const override { return lastError_; }

    // Stores an entry as it is, for a loader that has already checked it.
    void Put(Entry entry);

  private:
    const Entry* Find(std::string_view key, Type type) const;

    std::map<std::string, Entry, std::less<>> entries_;
    std::string lastError_;
};

}  // namespace hl
