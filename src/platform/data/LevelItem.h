#pragma once
// One value of a level file as item kinds read it: typed readers that report a fault at the
// value's own JSON pointer, so that every message names the place in the level file.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/LevelValue.h"

namespace hl {

class LevelContext;

class LevelItem {
  public:
    // json: a value of the level file's JSON, which outlives the item.
    LevelItem(const void* json, std::string at, LevelContext& level)
        : json_(json), at_(std::move(at)), level_(&level) {}

    // The JSON pointer of this value in the level file.
    const std::string& at() const { return at_; }
    bool exists() const { return json_ != nullptr; }

    bool IsObject() const;
    bool IsList() const;
    bool IsText() const;
    bool IsNumber() const;
    std::string TextValue() const;  // "" for no text
    double NumberValue() const;     // 0 for no number
    // What the value is, for messages: "a string", "an array", "null", "3.5".
    std::string Describe() const;
    LevelValue Value() const;  // a copy, as written

    // Elements of a list or entries of an object.
    size_t Size() const;
    LevelItem Element(size_t index) const;
    std::vector<std::pair<std::string, LevelItem>> Entries() const;
    bool Has(std::string_view key) const;
    // The value at key; one that does not exist when there is none.
    LevelItem Child(std::string_view key) const;

    // Reads key into v. A missing key is a fault only when required; a value of the wrong type
    // always is. True when v was read.
    bool Number(std::string_view key, float& v, bool required) const;
    bool Text(std::string_view key, std::string& v, bool required) const;  // non-empty
    // Reports every key that is not one of keys ("unknown key 'x'" followed by `of`).
    void CheckKeys(std::initializer_list<std::string_view> keys, std::string_view of = {}) const;
    void CheckKeys(const std::vector<std::string_view>& keys, std::string_view of = {}) const;

    void Error(const std::string& message) const;

  private:
    const void* json_;
    std::string at_;
    LevelContext* level_;
};

// A number as level messages write it: "%g" ("2.5", "409.425").
std::string FormatLevelNumber(float v);

}  // namespace hl
