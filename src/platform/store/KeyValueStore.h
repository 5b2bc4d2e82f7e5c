#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// Typed key-value storage for saved progress. Not thread-safe: use it from the game thread.
class KeyValueStore {
  public:
    enum class Type { Int, Real, Text };
    struct Entry {
        // Braces on every member let designated initializers name only what they need.
        std::string key{};
        Type type = Type::Int;
        int intValue = 0;
        float realValue = 0;
        std::string textValue{};
    };

    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // A read of an absent key, or of a key stored with another type, returns the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;

    // Each write is its own transaction, on disk when it returns. A write replaces the key's
    // value and type. false when the write failed (disk full, read-only, locked); the message is
    // then in LastError(), and the new value still reads back and is counted in UnsavedCount()
    // until a later attempt saves it. SetFloat refuses NaN and infinities: a refused value is
    // not kept.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // true when the key is absent afterwards (whether or not it was there).
    virtual bool DeleteKey(std::string_view key) = 0;
    // Tries the unsaved values again, then folds the write-ahead log into the main file; a
    // failure is reported in LastError().
    virtual void Save() = 0;
    // Values written but not yet on disk (their writes failed and no retry has succeeded).
    virtual size_t UnsavedCount() const = 0;
    // Every entry, sorted by key (byte order).
    virtual std::vector<Entry> Entries() const = 0;
    // The message of the last failed attempt; empty after a successful one.
    virtual std::string LastError() const = 0;
};

// "int", "real" or "text", as the store tool and the write trace name the types.
inline const char* TypeName(KeyValueStore::Type type) {
    switch (type) {
        case KeyValueStore::Type::Int:
            return "int";
        case KeyValueStore::Type::Real:
            return "real";
        case KeyValueStore::Type::Text:
            return "text";
    }
    return "?";
}

}  // namespace hl
