/*
 * Checks how RemoteConfig turns stored text into typed values, how it takes in JSON, and how
 * ParseIntList splits a separated list. Text goes in through Set, LoadText or Load and comes out
 * through the typed getters, which hand back the caller's default when the text does not read as
 * that type. The tests share no config object, but one of them changes the process-wide locale and
 * puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <limits>
#include <locale>
#include <string>

#include "platform/services/RemoteConfig.h"
#include "platform/services/TextValues.h"
#include "support/TempDir.h"

namespace hl {
namespace {

// Decimal commas in C++ streams, and in C when the machine has such a locale.
class CommaLocale {
  public:
    CommaLocale() : saved_(std::locale()) {
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
        };
        // The locale owns the facet it is given and deletes it, so the bare new needs no matching
        // delete.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
        // A null name asks for the current C locale without changing it. The answer is copied
        // because later setlocale calls may overwrite the buffer it points to.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        // setlocale returns null and changes nothing when the machine lacks a name, so the loop
        // stops at the first installed one. With none installed, C keeps its decimal point and
        // just the streams use a comma.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
            if (std::setlocale(LC_ALL, name)) break;
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(saved_);
    }

  private:
    std::locale saved_;
    std::string savedC_;
};

struct TypedCase {
    const char* text;
    int asInt;      // with default 7
    float asFloat;  // with default 7
    bool asBool;    // with default true
};

TEST(RemoteConfigTest, TypedReadsFallBackToTheDefaultWhenUnreadable) {
    // A text may read as one type and not another: "1.5" is no int, so GetInt gives 7 while
    // GetFloat gives 1.5. 2147483648 is one past the int limit and falls back to 7, yet fits a
    // float; 1e999 is too large for both.
    const TypedCase cases[] = {
        {"12", 12, 12.0f, true},
        {"-3", -3, -3.0f, true},
        {"1.5", 7, 1.5f, true},
        {"-0.25", 7, -0.25f, true},
        {"1,5", 7, 7.0f, true},
        {"abc", 7, 7.0f, true},
        {"", 7, 7.0f, true},
        {" 12", 7, 7.0f, true},
        {"12 ", 7, 7.0f, true},
        {"12abc", 7, 7.0f, true},
        {"+4", 7, 7.0f, true},
        {"0x10", 7, 7.0f, true},
        {"TRUE", 7, 7.0f, true},
        {"true", 7, 7.0f, true},
        {"False", 7, 7.0f, false},
        {"1", 1, 1.0f, true},
        {"0", 0, 0.0f, true},
        {"yes", 7, 7.0f, true},
        {"2147483647", 2147483647, 2147483647.0f, true},
        {"2147483648", 7, 2147483648.0f, true},
        {"99999999999999999999", 7, 1e20f, true},
        {"1e999", 7, 7.0f, true},
        {"inf", 7, 7.0f, true},
        {"nan", 7, 7.0f, true},
    };
    // In force until the test ends, so the reads below run under a decimal comma: "1.5" must still
    // give 1.5 and "1,5" must still be refused.
    CommaLocale comma;
    RemoteConfig config;
    // The text is both key and value, which gives each case its own entry, the empty text
    // included.
    for (const auto& c : cases) config.Set(c.text, c.text);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        EXPECT_EQ(config.GetText(c.text), std::string(c.text));
        EXPECT_EQ(config.GetInt(c.text, 7), c.asInt);
        EXPECT_FLOAT_EQ(config.GetFloat(c.text, 7), c.asFloat);
        EXPECT_EQ(config.GetBool(c.text, true), c.asBool);
    }
    // "0" and "1" are not booleans: the default stands either way.
    EXPECT_FALSE(config.GetBool("1", false));
    EXPECT_FALSE(config.GetBool("0", false));
    EXPECT_EQ(config.GetText("absent"), std::nullopt);
    EXPECT_EQ(config.GetInt("absent", 5), 5);
}

TEST(RemoteConfigTest, FileValuesStandForTheirJsonText) {
    RemoteConfig config;
    std::string warning;
    // LoadText succeeds even though two members cannot be kept; the warning is what tells of them.
    ASSERT_TRUE(config.LoadText(R"({"Prices": "50*150*350", "Level": 3, "Difficulty": 1.5,
                                    "Scaling": true, "Off": false, "Empty": "", "Big": 1e3,
                                    "Bad": null, "List": [1]})",
                                "remote_config.json", warning));
    EXPECT_EQ(config.GetText("Prices"), "50*150*350");
    EXPECT_EQ(config.GetText("Level"), "3");
    EXPECT_EQ(config.GetInt("Level", 0), 3);
    EXPECT_FLOAT_EQ(config.GetFloat("Difficulty", 0), 1.5f);
    EXPECT_EQ(config.GetText("Scaling"), "true");
    EXPECT_TRUE(config.GetBool("Scaling", false));
    EXPECT_FALSE(config.GetBool("Off", true));
    EXPECT_EQ(config.GetText("Empty"), "");
    // The empty text is a stored value, but it is no number, so the default 9 comes back.
    EXPECT_EQ(config.GetInt("Empty", 9), 9);
    EXPECT_FLOAT_EQ(config.GetFloat("Big", 0), 1000.0f);
    // Values that stand for no text are left out and named.
    EXPECT_EQ(config.GetText("Bad"), std::nullopt);
    EXPECT_EQ(config.GetText("List"), std::nullopt);
    EXPECT_NE(warning.find("/Bad"), std::string::npos) << warning;
    EXPECT_NE(warning.find("/List"), std::string::npos) << warning;
    // Nine members were given, and without Bad and List seven remain.
    EXPECT_EQ(config.size(), 7u);
}

TEST(RemoteConfigTest, MissingFileHoldsNoKeysQuietlyAndADamagedOneWarns) {
    test::TempDir dir;
    RemoteConfig config;
    // A key from before the load shows that Load drops the old contents even when there is no file
    // to replace them.
    config.Set("Stale", "1");
    std::string warning;
    EXPECT_TRUE(config.Load((dir / "remote_config.json").string(), warning));
    EXPECT_EQ(warning, "");
    EXPECT_EQ(config.size(), 0u);

    const struct {
        const char* text;
        const char* says;
    } damaged[] = {{R"({"Level": 3,)", "invalid JSON"},
                   {R"([1, 2])", "expected an object"},
                   {"\"3\"", "expected an object"}};
    for (const auto& d : damaged) {
        const std::string path = (dir / "remote_config.json").string();
        // The temporary stream closes at the end of the statement, so Load sees the whole text.
        // Opening it also empties the file of the round before.
        std::ofstream(path) << d.text;
        // Put back in each round, because the previous Load left the config empty.
        config.Set("Stale", "1");
        EXPECT_FALSE(config.Load(path, warning)) << d.text;
        EXPECT_EQ(config.size(), 0u) << d.text;
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_NE(warning.find(d.says), std::string::npos) << warning;
    }
}

TEST(TextValuesTest, IntListsReadWholeOrFail) {
    std::vector<int> out{99};
    EXPECT_TRUE(ParseIntList("50*150*350", '*', out));
    EXPECT_EQ(out, (std::vector<int>{50, 150, 350}));
    EXPECT_TRUE(ParseIntList("7", '*', out));
    EXPECT_EQ(out, (std::vector<int>{7}));
    for (const char* bad :
         {"", "*", "50*", "*50", "50**150", "50*x*150", "50 * 150", "1.5*2", "50*99999999999"}) {
        // Reset before each try, so that a list failing late, such as "50*x*150" after its good
        // 50, would show a partial write.
        out = {99};
        EXPECT_FALSE(ParseIntList(bad, '*', out)) << bad;
        EXPECT_EQ(out, (std::vector<int>{99})) << "unchanged on failure: " << bad;
    }
}

}  // namespace
}  // namespace hl
