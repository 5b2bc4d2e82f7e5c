// The player's texts: one table in every language, with places filled from code, refused with
// the place and the reason when a text lacks a language or its places differ; and the shipped
// table has every text the code asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/data/StringTable.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

using ::testing::HasSubstr;

std::unique_ptr<StringTable> Table(const std::string& json, DataErrors& errors) {
    return StringTable::FromText(json, "strings.json", errors);
}

TEST(StringTable, ALanguageIsChosenAndItsTextsFillTheirPlaces) {
    DataErrors errors;
    auto table = Table(R"({"languages": ["zh", "en"], "strings": {
        "level": {"zh": "关卡{0}", "en": "Level {0}"},
        "score": {"zh": "{1}：{0}分", "en": "{1} scored {0}"}}})",
                       errors);
    ASSERT_TRUE(table) << test::Describe(errors);
    EXPECT_EQ(table->language(), "zh");  // the first is the default
    ScopedStringTable installed(table.get());
    EXPECT_EQ(Localize("level", {"3"}), "关卡3");
    EXPECT_EQ(Localize("score", {"40", "Ann"}), "Ann：40分");
    ASSERT_TRUE(table->SetLanguage("en"));
    EXPECT_EQ(Localize("level", {"12"}), "Level 12");
    EXPECT_EQ(Localize("level"), "Level {0}");  // a place with no argument stays
    EXPECT_EQ(Localize("score", {"40", "Ann"}), "Ann scored 40");
    EXPECT_FALSE(table->SetLanguage("fr"));
    EXPECT_EQ(table->language(), "en");
    EXPECT_EQ(Localize("nothing.here"), "nothing.here");  // a missing text shows its key
    StringTable::Install(nullptr);
    EXPECT_EQ(Localize("level", {"3"}), "level");
}

TEST(StringTable, AnIncompleteTableIsRefusedWithEveryFault) {
    struct Bad {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({"languages": ["zh", "en"], "strings": {"a": {"zh": "甲"}}})",
         "strings.json: /strings/a: has no text in 'en'"},
        {R"({"languages": ["zh", "en"], "strings": {"a": {"zh": "甲", "en": ""}}})",
         "strings.json: /strings/a/en: expected a text that is not empty, got a string"},
        {R"({"languages": ["zh", "en"], "strings": {"a": {"zh": "甲{0}", "en": "A"}}})",
         "strings.json: /strings/a/en: has the places none where 'zh' has {0}"},
        {R"({"languages": ["zh"], "strings": {"a": {"zh": "甲", "fr": "A"}}})",
         "strings.json: /strings/a/fr: 'fr' is not one of the languages zh"},
        {R"({"languages": ["zh", "zh"], "strings": {}})",
         "strings.json: /languages/1: 'zh' is listed twice"},
        {R"({"languages": [], "strings": {}})", "strings.json: /languages: expected a list"},
        {R"({"languages": ["zh"], "strings": {"a": "甲"}})",
         "strings.json: /strings/a: expected an object of the text in each language"},
        {R"({"languages": ["zh"], "texts": {}})", "strings.json: /texts: unknown key 'texts'"},
        {R"(["zh"])", "strings.json: /: expected an object"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.json);
        DataErrors errors;
        EXPECT_FALSE(Table(c.json, errors));
        EXPECT_THAT(test::Describe(errors), HasSubstr(c.message));
    }
}

// Every key the code passes to Localize or LocalizeView, from the sources: the literals on
// those lines.
std::set<std::string> KeysInCode() {
    std::set<std::string> keys;
    const std::regex literal("\"([a-z_]+\\.[a-z_0-9]+)\"");
    const std::string src = std::string(HORDELINE_SOURCE_DIR) + "/src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.find("Localize(") == std::string::npos &&
                line.find("LocalizeView(") == std::string::npos)
                continue;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), literal);
                 it != std::sregex_iterator(); ++it)
                keys.insert((*it)[1]);
        }
    }
    return keys;
}

TEST(StringTable, TheShippedTableHasEveryTextTheCodeAsksForInEveryLanguage) {
    const StringTable& zh = test::ShippedStrings("zh");
    EXPECT_EQ(zh.languages(), (std::vector<std::string>{"zh", "en"}));
    const std::set<std::string> keys = KeysInCode();
    EXPECT_GE(keys.size(), 10u);  // the level label, the maximum, the ad overlay's
    const StringTable& en = test::ShippedStrings("en");
    for (const std::string& key : keys) {
        EXPECT_TRUE(zh.Find(key)) << key;
        EXPECT_TRUE(en.Find(key)) << key;
    }
    // The Parts' own texts keep their form in Chinese.
    EXPECT_EQ(*zh.Find("level.label"), "关卡{0}");
    EXPECT_EQ(*zh.Find("upgrade.max"), "MAX");
}

}  // namespace
}  // namespace hl
