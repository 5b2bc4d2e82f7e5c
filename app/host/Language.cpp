/*
 * Picks the language of the player's texts and loads the table that holds them. LoadStrings reads
 * the table first, then sets either the requested language, where a miss is an error, or the one
 * LocaleLanguage finds in the environment, where a miss is harmless.
 */
#include "Language.h"

#include <cstdlib>
#include <string_view>

#include "DataPath.h"

namespace hl {

std::string LocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next one decides.
        if (!value || !*value) continue;
        const std::string_view locale(value);
        if (locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") return "";
        // Cuts at the first separator: "en_US.UTF-8" gives "en". Without one, find_first_of
        // returns npos and the whole value is kept.
        return std::string(locale.substr(0, locale.find_first_of("_.@")));
    }
    return "";
}

std::unique_ptr<StringTable> LoadStrings(const std::string& requested, DataErrors& errors) {
    std::unique_ptr<StringTable> table =
        StringTable::Read(FindDataFile("data/strings.json"), errors);
    if (!table) return nullptr;
    if (!requested.empty()) {
        if (!table->SetLanguage(requested)) {
            errors.push_back({"--lang", requested,
                              table->file() + " has no language '" + requested + "' (it has " +
                                  table->LanguageList() + ")"});
            return nullptr;
        }
    } else {
        table->SetLanguage(LocaleLanguage());  // a locale the table lacks keeps the default
    }
    return table;
}

}  // namespace hl
