#pragma once
// The player's texts for a run: data/strings.json in the language asked for with --lang, else
// the system locale's when the table has it, else the table's default (its first language).
#include <memory>
#include <string>

#include "platform/data/DataError.h"
#include "platform/data/StringTable.h"

namespace hl {

// The language part of the locale the environment sets for messages (LC_ALL, then
// LC_MESSAGES, then LANG): "zh_CN.UTF-8" gives "zh"; "C", "POSIX" or nothing set give "".
std::string LocaleLanguage();

// Null with the problems in `errors`: an unreadable or incomplete table, or a `requested`
// language it does not have. An empty `requested` follows the locale.
std::unique_ptr<StringTable> LoadStrings(const std::string& requested, DataErrors& errors);

}  // namespace hl
