// The command line as a user types it: help, bad values, and the store command.
#include <gtest/gtest.h>

#include "AppFixture.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// Adds nothing to AppTest but a suite name of its own for these tests.
class AppCommandLine : public AppTest {};

// Help wins over missing arguments: "store set" without a key or value still exits 0 here, while
// an incomplete "store set K" without --help is status 2 in the next test.
TEST_F(AppCommandLine, HelpAndVersionExitZero) {
    RunResult help = RunHordeline({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--dump-state"));
    RunResult storeHelp = RunHordeline({"store", "set", "--help"});
    EXPECT_EQ(storeHelp.status, 0);
    EXPECT_THAT(storeHelp.out, HasSubstr("--int"));
    RunResult version = RunHordeline({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, HasSubstr("hordeline " HORDELINE_VERSION));
}

TEST_F(AppCommandLine, BadArgumentsAreReportedWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* reported;
    };
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit integer holds, 2147483648 is 2^31, one more than a 32-bit int holds, and
    // 1e39 is beyond the largest float, about 3.4e38. The reported text is matched as a substring,
    // so an entry may give only the part that matters.
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames: expected a whole number from 0"},
        {{"--frames", "1.5"}, "--frames: expected a whole number"},
        {{"--seconds", "inf"}, "--seconds: expected a finite number"},
        {{"--seconds", "nan"}, "--seconds: expected a finite number"},
        {{"--seed", "-3"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--frames", "1", "--seconds", "1"}, "--frames excludes --seconds"},
        {{"--bogus"}, "--bogus"},
        {{"store", "set", "K", "--int", "abc"}, "--int: expected a whole number, got 'abc'"},
        {{"store", "set", "K", "--int", "2147483648"}, "--int: expected a whole number from"},
        {{"store", "set", "K", "--real", "1e39"}, "--real: expected a finite number"},
        {{"store", "set", "K"}, "--int,--real,--text"},
        {{"store", "get"}, "key"},
        {{"--frames", "3", "store", "list"}, "--frames"},
    };
    for (const Case& c : cases) {
        // The size check matters for "--bogus", whose list has one element; reading a second would
        // run past its end.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        std::vector<std::string> args = c.args;
        args.push_back("--save-dir");
        args.push_back(SaveDir());
        RunResult r = RunHordeline(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.reported));
    }
    // One check after the loop covers every case: had a refused "store set K" written anything, K
    // would show up here.
    EXPECT_EQ(StoredEntries(), nlohmann::json::object());
}

TEST_F(AppCommandLine, StoreSetGetListDeleteRoundTrip) {
    EXPECT_EQ(Store({"set", "GoldCounter", "--int", "-120"}).status, 0);
    EXPECT_EQ(Store({"set", "Volume", "--real", "0.25"}).status, 0);
    EXPECT_EQ(Store({"set", "Name", "--text", "Zed 2"}).status, 0);
    // The save folder may also come before the command.
    EXPECT_EQ(RunHordeline({"--save-dir", SaveDir(), "store", "set", "Level", "--int", "3"}).status,
              0);

    // The value comes back as a JSON object with its type beside it, so parsing throws and fails
    // the test if anything else is printed.
    RunResult get = Store({"get", "GoldCounter"});
    EXPECT_EQ(get.status, 0) << get.err;
    const auto entry = nlohmann::json::parse(get.out);
    EXPECT_EQ(entry["type"], "int");
    EXPECT_EQ(entry["value"], -120);

    auto stored = StoredEntries();
    // Three entries from Store and one set with the folder named first: four in one listing shows
    // both forms reach the same save.
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored["Volume"]["value"], 0.25);
    EXPECT_EQ(stored["Name"]["value"], "Zed 2");
    EXPECT_EQ(stored["Level"]["value"], 3);

    EXPECT_EQ(Store({"delete", "GoldCounter"}).status, 0);
    // A key that is not there gives status 1, distinct from the 2 for a malformed command.
    EXPECT_EQ(Store({"get", "GoldCounter"}).status, 1);
    EXPECT_FALSE(StoredEntries().contains("GoldCounter"));
}

}  // namespace
}  // namespace hl::test
