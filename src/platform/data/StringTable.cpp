/*
 * Loads texts in several languages and looks them up by key, filling numbered places with
 * arguments. FromText checks the whole table and gives one back only when no error was logged, so
 * a lookup can rely on a text in every listed language. A table's texts are held as one list per
 * key, in the order of its languages, and the current language is an index into that list. The
 * Localize functions read whichever table was last installed, and fall back to the key itself.
 */
#include "platform/data/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/data/Json.h"

namespace hl {

namespace {

// Shared by all Localize calls and not owned: an installed table must stay alive until another
// one, or null, takes its place.
const StringTable* gInstalled = nullptr;

// Whether text[at] opens a place "{n}" (at most three digits); then its number and the index
// of its "}".
bool PlaceAt(std::string_view text, size_t at, size_t& n, size_t& close) {
    if (text[at] != '{') return false;
    n = 0;
    size_t end = at + 1;
    // Stops after three digits: in "{12}" n becomes 12 and end rests on the "}" at 3, while
    // "{1234}" stops on the 4 and is no place. n may be changed even when the result is false;
    // close is not.
    while (end < text.size() && end - at <= 3 && text[end] >= '0' && text[end] <= '9')
        n = n * 10 + static_cast<size_t>(text[end++] - '0');
    if (end == at + 1 || end >= text.size() || text[end] != '}') return false;
    close = end;
    return true;
}

// A set, so order and repeats do not count: "{1}: {0}" has the same places as "{0}: {1}, {0}",
// which leaves a translation free to reorder them.
std::set<size_t> Places(std::string_view text) {
    std::set<size_t> places;
    size_t n = 0, close = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (PlaceAt(text, i, n, close)) places.insert(n);
    return places;
}

std::string PlaceList(const std::set<size_t>& places) {
    if (places.empty()) return "none";
    std::string s;
    for (size_t p : places) s += (s.empty() ? "{" : ", {") + std::to_string(p) + "}";
    return s;
}

}  // namespace

std::unique_ptr<StringTable> StringTable::Read(const std::string& path, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "", std::string("cannot read the texts: ") + std::strerror(errno)});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path, errors);
}

std::unique_ptr<StringTable> StringTable::FromText(std::string_view text, std::string fileName,
                                                   DataErrors& errors) {
    DataErrorLog log(errors);
    Json root;
    std::string syntax;
    if (!ParseJson(text, root, syntax)) {
        log.Add(fileName, "", syntax);
        return nullptr;
    }
    if (!root.is_object()) {
        log.Add(fileName, "",
                "expected an object with \"languages\" and \"strings\", got " + DescribeJson(root));
        return nullptr;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "languages" && it.key() != "strings")
            log.Add(
                fileName, PointerKey(it.key()),
                "unknown key '" + it.key() + "' (the texts have \"languages\" and \"strings\")");

    auto table = std::unique_ptr<StringTable>(new StringTable());
    table->file_ = fileName;
    const auto languages = root.find("languages");
    if (languages == root.end() || !languages->is_array() || languages->empty()) {
        log.Add(fileName, "/languages",
                "expected a list of language codes, the default first, like [\"zh\", \"en\"]");
        return nullptr;
    }
    for (size_t i = 0; i < languages->size(); ++i) {
        const Json& code = (*languages)[i];
        if (!code.is_string() || code.get_ref<const std::string&>().empty()) {
            log.Add(fileName, "/languages" + PointerIndex(i),
                    "expected a language code like \"en\", got " + DescribeJson(code));
            // Carries on after a bad code, so one run reports as many mistakes as it can.
            continue;
        }
        const std::string& name = code.get_ref<const std::string&>();
        if (table->HasLanguage(name)) {
            log.Add(fileName, "/languages" + PointerIndex(i), "'" + name + "' is listed twice");
            continue;
        }
        table->languages_.push_back(name);
    }
    // Each code was refused above and has its message already.
    if (table->languages_.empty()) return nullptr;

    const auto strings = root.find("strings");
    if (strings == root.end() || !strings->is_object()) {
        log.Add(fileName, "/strings", "expected an object of texts by key");
        return nullptr;
    }
    // A bad entry does not end the loop; only a full log does.
    for (auto it = strings->begin(); it != strings->end() && !log.full(); ++it) {
        const std::string at = "/strings" + PointerKey(it.key());
        if (it.key().empty()) log.Add(fileName, at, "a text's key must not be empty");
        if (!it->is_object()) {
            log.Add(fileName, at,
                    "expected an object of the text in each language, got " + DescribeJson(*it));
            continue;
        }
        std::vector<std::string> values;
        std::set<size_t> places;
        // Values are added in the order of languages_, so in a complete list values[l] is the text
        // in languages_[l].
        for (size_t l = 0; l < table->languages_.size(); ++l) {
            const std::string& language = table->languages_[l];
            const auto value = it->find(language);
            if (value == it->end()) {
                log.Add(fileName, at, "has no text in '" + language + "'");
                continue;
            }
            if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
                log.Add(fileName, at + PointerKey(language),
                        "expected a text that is not empty, got " + DescribeJson(*value));
                continue;
            }
            const std::string& s = value->get_ref<const std::string&>();
            const std::set<size_t> here = Places(s);
            // The first text sets the places the later ones must match: after "{0} of {1}", a text
            // with only {0} is an error, since an argument would go missing in that language.
            if (values.empty()) {
                places = here;
            } else if (here != places) {
                log.Add(fileName, at + PointerKey(language),
                        "has the places " + PlaceList(here) + " where '" +
                            table->languages_.front() + "' has " + PlaceList(places));
            }
            values.push_back(s);
        }
        // Catches the opposite of a missing text: a code that is not listed, such as a misspelled
        // one, is reported rather than ignored.
        for (auto lang = it->begin(); lang != it->end(); ++lang)
            if (!table->HasLanguage(lang.key()))
                log.Add(
                    fileName, at + PointerKey(lang.key()),
                    "'" + lang.key() + "' is not one of the languages " + table->LanguageList());
        // Only complete lists are stored; a short one would shift later languages and let the
        // current index run past its end.
        if (values.size() == table->languages_.size()) table->texts_[it.key()] = std::move(values);
    }
    if (log.any()) return nullptr;
    return table;
}

bool StringTable::HasLanguage(std::string_view language) const {
    return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

// An unknown code changes nothing, so the index stays within languages_.
bool StringTable::SetLanguage(std::string_view language) {
    const auto it = std::find(languages_.begin(), languages_.end(), language);
    if (it == languages_.end()) return false;
    current_ = static_cast<size_t>(it - languages_.begin());
    return true;
}

std::string StringTable::LanguageList() const {
    std::string s;
    for (const std::string& l : languages_) s += (s.empty() ? "" : ", ") + l;
    return s;
}

// The pointer leads into the table and is good only while the table lives. It stays with the
// language current at the call; after SetLanguage the text must be looked up again.
const std::string* StringTable::Find(std::string_view key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second[current_];
}

std::vector<std::string> StringTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& [key, values] : texts_) keys.push_back(key);
    return keys;
}

void StringTable::Install(const StringTable* table) {
    gInstalled = table;
}

const StringTable* StringTable::Installed() {
    return gInstalled;
}

std::string Localize(std::string_view key) {
    return std::string(LocalizeView(key));
}

// Without a table or a text for it, the key itself comes back. The view then refers to the
// caller's characters, otherwise to the table's, so it must outlive neither.
std::string_view LocalizeView(std::string_view key) {
    const std::string* text = gInstalled ? gInstalled->Find(key) : nullptr;
    return text ? std::string_view(*text) : key;
}

std::string Localize(std::string_view key, std::initializer_list<std::string_view> args) {
    const std::string text = Localize(key);
    std::string out;
    out.reserve(text.size() + 16);
    size_t n = 0, close = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // With the text "{0} of {1}", the arguments "3" and "5" give "3 of 5"; with "3" alone, {1}
        // has no argument and is copied as written.
        if (PlaceAt(text, i, n, close) && n < args.size()) {
            out.append(*(args.begin() + n));
            // Goes on behind the "}". Inserted arguments are never scanned, so a "{0}" inside one
            // stays plain text.
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace hl
