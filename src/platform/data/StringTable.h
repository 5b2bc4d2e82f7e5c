#pragma once
// The texts the player sees, in every language the game ships, from one data file:
//
//   {"languages": ["zh", "en"],
//    "strings": {"level.label": {"zh": "关卡{0}", "en": "Level {0}"}, ...}}
//
// The first language is the default. Every text has a non-empty value in every language, and
// the places "{0}", "{1}", ... that Localize fills are the same in each. One table is installed
// for the run, in one language: data files name a text by key as {"string": "level.label"}
// wherever they give a text field (FieldJson.h), resolved when the file loads; code asks
// Localize.
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataError.h"

namespace hl {

class StringTable {
  public:
    // Null with every problem in `errors` (a missing language names the text and the language).
    static std::unique_ptr<StringTable> Read(const std::string& path, DataErrors& errors);
    static std::unique_ptr<StringTable> FromText(std::string_view text, std::string fileName,
                                                 DataErrors& errors);

    const std::string& file() const { return file_; }
    const std::vector<std::string>& languages() const { return languages_; }
    bool HasLanguage(std::string_view language) const;
    const std::string& language() const { return languages_[current_]; }
    // False, leaving the language as it was, for one the table does not have.
    bool SetLanguage(std::string_view language);
    // "zh, en", for messages.
    std::string LanguageList() const;

    // The text of `key` in the current language, or null.
    const std::string* Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // The table Localize and the data files read; null: none. Not owned.
    static void Install(const StringTable* table);
    static const StringTable* Installed();

  private:
    StringTable() = default;

    std::string file_;
    std::vector<std::string> languages_;
    size_t current_ = 0;
    // Key to one text per language, in the order of languages_.
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
};

// Installs a table for a scope and puts back the one before.
class ScopedStringTable {
  public:
    explicit ScopedStringTable(const StringTable* table) : previous_(StringTable::Installed()) {
        StringTable::Install(table);
    }
    ~ScopedStringTable() { StringTable::Install(previous_); }
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

  private:
    const StringTable* previous_;
};

// The installed table's text for `key`; the key itself when there is no table or no such text,
// so that a missing text shows as its key rather than as nothing.
std::string Localize(std::string_view key);
// The same without a copy, for what is drawn every frame: valid while the table stays installed
// and, when it is the key itself, while `key` lives.
std::string_view LocalizeView(std::string_view key);
// The same with the places "{0}", "{1}", ... filled by `args` in order; a place with no
// argument is left as it is.
std::string Localize(std::string_view key, std::initializer_list<std::string_view> args);

}  // namespace hl
