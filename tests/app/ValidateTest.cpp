// `hordeline validate` on the shipped data and on a copy with faults in its levels and texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

class AppValidate : public AppTest {};

// Swaps the first occurrence only, so the search text must be long enough to hit the intended
// place. The assertion makes a change in the shipped data show up here, rather than as a fault
// that was silently never planted.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

TEST_F(AppValidate, ShippedDataPassesAndEveryFaultOfACopyIsListed) {
    const RunResult good = RunHordeline({"validate"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_THAT(good.out, HasSubstr("no errors"));

    namespace fs = std::filesystem;
    // Faults are planted in a copy, which leaves the source tree untouched for other tests.
    const fs::path data = Path("data");
    fs::copy(fs::path(HORDELINE_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    Replace(data / "levels/level_02.json", "\"Divide_3\"", "\"Divide_0\"");
    Replace(data / "levels/level_02.json", "\"enemySpawnRate\": 1,", "\"enemySpawnRates\": 1,");
    Replace(data / "levels/level_06.json", "\"kind\": \"bridge\", \"at\": 200, \"zombies\": 4",
            "\"kind\": \"bridge\", \"at\": 200, \"zombies\": 9");
    // Numbers past what a level can hold (LevelBounds).
    Replace(data / "levels/level_04.json", "\"Add_12\", \"Multiply_2\"",
            "\"Add_12\", \"Multiply_1000000\"");
    // 1e9 is a whole number but JSON reads it as floating point, hence the "1000000000.0" in the
    // message expected below. It must fail on its range, not on its notation.
    Replace(data / "levels/level_04.json", "\"maxEnemyCount\": 10,", "\"maxEnemyCount\": 1e9,");
    Replace(data / "levels/level_04.json", "\"kind\": \"pack\", \"at\": 107, \"zombies\": 4",
            "\"kind\": \"pack\", \"at\": 107, \"zombies\": -4");
    // A level no scene lists yet is checked as well.
    fs::copy(data / "levels/level_01.json", data / "levels/level_99.json");
    // The copied level gets a name of its own, so that the unknown kind planted next is the fault
    // it is tested for.
    Replace(data / "levels/level_99.json", "\"Level_1\"", "\"Level_99\"");
    // The file's first pickup is item 5, the index the message must name.
    Replace(data / "levels/level_99.json", "\"kind\": \"pickup\"", "\"kind\": \"Gat\"");

    const RunResult bad = RunHordeline({"validate", "--data", data.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("level_02.json: /items/3/gates/0: the gate 'Divide_0' would "
                                   "divide the crowd by zero"));
    EXPECT_THAT(bad.err,
                HasSubstr("level_02.json: /items/8/values/enemySpawnRates: unknown field"));
    EXPECT_THAT(bad.err, HasSubstr("level_99.json: /items/5/kind: unknown kind 'Gat'"));
    EXPECT_THAT(bad.err, HasSubstr("level_06.json: /items/5/zombies: expected a whole number "
                                   "from 1 to 6, got 9 (the ZombieBridge has 6 places"));
    EXPECT_THAT(bad.err, HasSubstr("level_04.json: /items/0/gates/1: the gate 'Multiply_1000000' "
                                   "is out of range: Multiply_n and Divide_n take n from 1 to 10, "
                                   "Add_n from 0 to 100"));
    EXPECT_THAT(bad.err, HasSubstr("level_04.json: /items/11/values/maxEnemyCount: expected a "
                                   "whole number from 1 to 120, got 1000000000.0"));
    EXPECT_THAT(bad.err, HasSubstr("level_04.json: /items/5/zombies: expected a whole number from "
                                   "1 to 60, got -4"));
    // Two faults in level_02, three in level_04 and one each in level_06 and level_99 make seven.
    // The exact total also catches a fault that is reported twice or that sets off further errors.
    EXPECT_THAT(bad.err, HasSubstr("validate: 7 errors"));

    // A text named by a key the table does not have; then a text without every language, for
    // which the files that name texts wait.
    Replace(data / "ui/upgrades.json", R"({"string": "upgrade.free"})",
            R"({"string": "upgrade.fre"})");
    // The seven level faults are still in the copy, so from here on only the new messages are
    // looked for and no total is compared.
    const RunResult key = RunHordeline({"validate", "--data", data.string()});
    EXPECT_EQ(key.status, 2);
    EXPECT_THAT(key.err, HasSubstr("upgrades.json: /templates/0/children/0/children/4/children/1/"
                                   "components/Text/text/string: no text 'upgrade.fre' in "));
    // Renaming one language key plants two faults at once: the entry lacks its "en" text and has
    // one in a language the table does not list.
    Replace(data / "strings.json", R"("en": "Paused")", R"("fr": "Paused")");
    const RunResult texts = RunHordeline({"validate", "--data", data.string()});
    EXPECT_EQ(texts.status, 2);
    EXPECT_THAT(texts.err, HasSubstr("strings.json: /strings/pause.title: has no text in 'en'"));
    EXPECT_THAT(texts.err, HasSubstr("strings.json: /strings/pause.title/fr: 'fr' is not one of "
                                     "the languages zh, en"));
    // The misspelt 'upgrade.fre' is still there, but a key cannot be looked up in a table that
    // failed to read; the output has to say that this check was put off.
    EXPECT_THAT(texts.err, HasSubstr("are checked once it reads"));

    // An option for playing together with the validate command is a usage error, and it ends with
    // the same status 2 as faulty data.
    const RunResult mixed = RunHordeline({"--levels", "2", "validate"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_THAT(mixed.err, HasSubstr("cannot be combined with validate"));
}

}  // namespace
}  // namespace hl::test
