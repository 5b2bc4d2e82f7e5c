/*
 * Runs the store tool in process on a temporary folder and checks its exit status, its output and
 * its error text. Requests mostly go through Run, which fills in the folder and captures both
 * streams, and Set builds on Run; tests that need another folder call RunStoreTool themselves.
 * Status 0 goes with success, 1 with an absent key or a write the database refused, and 2 with a
 * bad request, a change while the folder is in use, or damage that has to stay in place. What one
 * call leaves on disk is what the next one finds, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SaveFolderLock.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTool.h"
#include "support/HeldWriteLock.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Holds output and errors apart, so a test can tell a message on the wrong stream from a missing
// one.
struct Result {
    int status;
    std::string out;
    std::string err;
};

class StoreToolTest : public ::testing::Test {
  protected:
    // Takes the request by value because it overwrites the folder. A folder set by the caller is
    // lost, which is why tests on other folders call RunStoreTool directly.
    Result Run(StoreToolRequest request) {
        request.folder = dir.Path().string();
        std::ostringstream out, err;
        int status = RunStoreTool(request, out, err);
        return {status, out.str(), err.str()};
    }
    // Overwrites action and key, so callers fill in just the value field, as in Set("Level",
    // {.intValue = 3}).
    Result Set(const std::string& key, StoreToolRequest request) {
        request.action = "set";
        request.key = key;
        return Run(request);
    }
    // GoogleTest builds a new fixture object for each test, so no keys or lock files carry over
    // from one test to the next.
    test::TempDir dir;
};

TEST_F(StoreToolTest, SetThenListAndGet) {
    EXPECT_EQ(Run({.action = "list"}).out, "{}\n");
    // The field that is filled in picks the stored type. The 2 in realValue must therefore list as
    // the real 2.0 and not as the int 2.
    for (auto [key, request] : {std::pair{"GoldCounter", StoreToolRequest{.intValue = 120}},
                                std::pair{"R", StoreToolRequest{.realValue = 1.5}},
                                std::pair{"Tenth", StoreToolRequest{.realValue = 0.1}},
                                std::pair{"Whole", StoreToolRequest{.realValue = 2}},
                                std::pair{"Name", StoreToolRequest{.textValue = "x \"y\"\n"}}}) {
        Result r = Set(key, request);
        EXPECT_EQ(r.status, 0) << key << ": " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
    // Entries come in key order, not in the order written: Name was set last but lists second. The
    // quotes and the newline in its value come out escaped, and 0.1 prints in its short form
    // although binary floating point can't hold it exactly.
    EXPECT_EQ(Run({.action = "list"}).out,
              "{\"GoldCounter\": {\"type\": \"int\", \"value\": 120}, "
              "\"Name\": {\"type\": \"text\", \"value\": \"x \\\"y\\\"\\n\"}, "
              "\"R\": {\"type\": \"real\", \"value\": 1.5}, "
              "\"Tenth\": {\"type\": \"real\", \"value\": 0.1}, "
              "\"Whole\": {\"type\": \"real\", \"value\": 2.0}}\n");
    EXPECT_EQ(Run({.action = "get", .key = "GoldCounter"}).out,
              "{\"key\": \"GoldCounter\", \"type\": \"int\", \"value\": 120}\n");
    EXPECT_EQ(Run({.action = "get", .key = "Tenth"}).out,
              "{\"key\": \"Tenth\", \"type\": \"real\", \"value\": 0.1}\n");

    // The game reads what the tool wrote.
    std::string notice, error;
    // Reading through the typed getters catches a mistake that the tool would make alike when
    // writing and when reading back.
    auto store = SqliteStore::Open(dir.Path().string(), notice, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("GoldCounter"), 120);
    // The f suffix matters: a float 0.1 compared with the double 0.1 would be unequal.
    EXPECT_EQ(store->GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(store->GetString("Name"), "x \"y\"\n");
}

TEST_F(StoreToolTest, DeleteAndAbsentKeys) {
    // The key exists at first, so the loop below also shows that a second delete of the same key
    // is an error with status 1 and not a silent success.
    ASSERT_EQ(Set("Level", {.intValue = 3}).status, 0);
    EXPECT_EQ(Run({.action = "delete", .key = "Level"}).status, 0);
    for (const char* action : {"get", "delete"}) {
        Result r = Run({.action = action, .key = "Level"});
        EXPECT_EQ(r.status, 1) << action;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("'Level'"), std::string::npos) << r.err;
    }
}

TEST_F(StoreToolTest, BadRequestsExitTwo) {
    struct Case {
        const char* name;
        StoreToolRequest request;
        // A fragment to look for in the error text, not the whole message.
        const char* message;
    };
    // Two value fields are as wrong as none, even when both spell 1. 1e300 fits a double but is
    // far beyond the largest float, about 3.4e38, so it has to be refused rather than stored as
    // infinity.
    const Case cases[] = {
        {"no value", {.action = "set", .key = "K"}, "exactly one"},
        {"two values",
         {.action = "set", .key = "K", .intValue = 1, .textValue = "1"},
         "exactly one"},
        {"real too big", {.action = "set", .key = "K", .realValue = 1e300}, "float range"},
        {"no key", {.action = "get"}, "key is required"},
        {"unknown action", {.action = "drop"}, "unknown action 'drop'"},
    };
    for (const auto& c : cases) {
        Result r = Run(c.request);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
    // None of the refused sets may have left K behind.
    EXPECT_EQ(Run({.action = "list"}).out, "{}\n");

    // A plain file stands where the folder should be. The stream is a temporary, so the file is
    // written and closed before the tool runs.
    std::ofstream(dir / "file") << "x";
    std::ostringstream out, err;
    EXPECT_EQ(RunStoreTool({.action = "list", .folder = (dir / "file").string()}, out, err), 2);
    EXPECT_NE(err.str().find((dir / "file").string()), std::string::npos) << err.str();
}

TEST_F(StoreToolTest, ReadingWhereThereIsNoStoreMakesNothing) {
    // Two ways to have no store: a folder whose parent is missing too, and a folder that exists
    // but is empty.
    for (const fs::path& folder : {dir / "none" / "save", dir.Path()}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunStoreTool({.action = "list", .folder = folder.string()}, out, err), 0);
        EXPECT_EQ(out.str(), "{}\n");
        EXPECT_EQ(RunStoreTool({.action = "get", .key = "K", .folder = folder.string()}, out, err),
                  1);
        EXPECT_NE(err.str().find("no key 'K'"), std::string::npos) << err.str();
    }
    // Neither the folders nor a database or lock file may appear just because someone looked.
    EXPECT_FALSE(fs::exists(dir / "none"));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// The test plays the game by taking the folder lock itself, so the process named in the message is
// its own getpid().
TEST_F(StoreToolTest, RunningGameKeepsChangesOutButNotReaders) {
    ASSERT_EQ(Set("GoldCounter", {.intValue = 5}).status, 0);
    std::string error;
    auto game = SaveFolderLock::Acquire(dir.Path().string(), error);
    ASSERT_TRUE(game) << error;
    const std::string inUse = "the save folder " + dir.Path().string() +
                              " is in use by another game (process " + std::to_string(getpid()) +
                              "); close the game first, it would overwrite the change\n";
    Result r = Set("GoldCounter", {.intValue = 9});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "store set: " + inUse);
    r = Run({.action = "delete", .key = "GoldCounter"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "store delete: " + inUse);
    // Reading still works under the lock, and the 5 shows that the refused set and delete changed
    // nothing.
    EXPECT_EQ(Run({.action = "get", .key = "GoldCounter"}).out,
              "{\"key\": \"GoldCounter\", \"type\": \"int\", \"value\": 5}\n");
    EXPECT_EQ(Run({.action = "list"}).status, 0);
    // Dropping the lock is the one thing that changes before the same set is tried again, so its
    // success shows that the lock was the cause.
    game.reset();
    EXPECT_EQ(Set("GoldCounter", {.intValue = 9}).status, 0);
}

TEST_F(StoreToolTest, FailedWriteExitsOne) {
    ASSERT_EQ(Set("GoldCounter", {.intValue = 5}).status, 0);
    // This locks the database file and not the save folder, so the tool gets as far as the write
    // and fails there: status 1, not the 2 of a folder in use.
    test::HeldWriteLock lock(dir / "save.db");
    ASSERT_TRUE(lock.held()) << lock.error();
    // Both calls run, in this order, while the list is built and before the first check, so both
    // meet the held lock.
    for (Result r :
         {Set("GoldCounter", {.intValue = 9}), Run({.action = "delete", .key = "GoldCounter"})}) {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("database is locked"), std::string::npos) << r.err;
    }
    lock.Release();
    EXPECT_EQ(Run({.action = "get", .key = "GoldCounter"}).out,
              "{\"key\": \"GoldCounter\", \"type\": \"int\", \"value\": 5}\n");
}

TEST_F(StoreToolTest, DamagedStoreIsReportedAndReplacedOnlyWhenNoGameHasIt) {
    const std::string garbage = "garbage that is no database";
    std::ofstream(dir / "save.db") << garbage;
    // Sorted, because a directory iterator gives names in no particular order and the lists are
    // compared whole.
    auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        // A game has the file open: moving it aside would lose what the game writes next.
        std::string error;
        auto game = SaveFolderLock::Acquire(dir.Path().string(), error);
        ASSERT_TRUE(game) << error;
        for (Result r : {Run({.action = "list"}), Run({.action = "get", .key = "A"})}) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "store: " + (dir / "save.db").string() +
                                 " is damaged (not a SQLite database); left where it is, as the "
                                 "save folder " +
                                 dir.Path().string() + " is in use by another game (process " +
                                 std::to_string(getpid()) + ")\n");
        }
        // No third name means that no copy was moved aside, and the check below finds the bytes of
        // the damaged file unchanged.
        EXPECT_EQ(files(), (std::vector<std::string>{"save.db", "save.lock"}));
        std::ifstream in(dir / "save.db");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    }
    // The block above has ended and given up the lock, so now even a plain list moves the damaged
    // file away. It reports that on the error stream but still succeeds, with the listing of an
    // empty store.
    Result r = Run({.action = "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{}\n");
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("moved to"), std::string::npos) << r.err;
    EXPECT_EQ(files().size(), 3u) << "save.db, save.lock and the damaged file beside them";
    // The replacement takes writes, and the empty error text shows that the damage isn't reported
    // again.
    EXPECT_EQ(Set("A", {.intValue = 1}).err, "");
}

}  // namespace
}  // namespace hl
