#pragma once
// Remote configuration: tuning values by key, as text. On a desktop they come from a JSON file
// holding one object of key to value: a string is the stored text, a number or a boolean stands
// for its JSON text (1.5 -> "1.5", true -> "true"). Keys the file does not hold are absent, so
// the game keeps its scene defaults for them.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

class RemoteConfig {
  public:
    // Replaces the values with those of the file at `path`. A missing file is no error (no
    // keys, `warning` empty, true). A damaged file (bad JSON, not an object) leaves no keys and
    // says why in `warning` (false). Values of another kind (null, arrays, objects) are left out
    // and named in `warning`; the other keys are kept (true).
    bool Load(const std::string& path, std::string& warning);
    // The same from a text; `name` is the file named in warnings.
    bool LoadText(std::string_view text, const std::string& name, std::string& warning);

    void Set(std::string key, std::string text) { values_[std::move(key)] = std::move(text); }
    void Clear() { values_.clear(); }
    size_t size() const { return values_.size(); }

    // The stored text, or none when the key is absent.
    std::optional<std::string> GetText(std::string_view key) const;
    // Typed reads of the stored text (rules in TextValues.h); `def` when the key is absent or its
    // text does not read as the type ("abc", "", "1.5" for an int, "1" for a bool).
    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key, float def) const;
    bool GetBool(std::string_view key, bool def) const;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace hl
