/*
 * Runs SqliteStore on real files: values across a reopen, writes that fail under a lock or on a
 * full disk, and folders or files it must refuse to open. Most tests open through OpenClean, which
 * also expects that nothing was taken for damage, and then open again to see what reached the
 * disk. A write that fails stays readable in the store and goes out with the next successful write
 * or Save, so the failure tests check both the store's own view and the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "support/HeldWriteLock.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// A failed open is recorded, but null is still returned, so callers assert the pointer before they
// use it.
std::unique_ptr<SqliteStore> OpenClean(const fs::path& folder) {
    std::string notice, error;
    auto store = SqliteStore::Open(folder.string(), notice, error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(notice, "");
    return store;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Built from dir, so it must be declared after it. Neither level exists, which leaves their
    // creation to Open.
    fs::path folder = dir / "nested" / "save";
};

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
    // Keys with quotes, a statement separator, pattern wildcards and letters beyond ASCII, and the
    // empty key. They must be stored as plain data and not become part of a statement.
    const std::string hostile[] = {"it's", "\"quoted\"", "a;b", "'); DROP TABLE entries; --",
                                   "",     "ключ 鍵",    "%_*"};
    {
        // The block closes this store, so the reads after it come from a newly opened one.
        auto store = OpenClean(folder);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Path(), (folder / "save.db").string());
        ASSERT_TRUE(store->SetInt("Min", std::numeric_limits<int>::min()));
        ASSERT_TRUE(store->SetInt("Max", std::numeric_limits<int>::max()));
        ASSERT_TRUE(store->SetFloat("Tiny", 1e-30f));
        // A third has no exact binary form. SQLite keeps reals as doubles, which hold every float
        // exactly, so the very same float must come back.
        ASSERT_TRUE(store->SetFloat("Third", 1.0f / 3.0f));
        ASSERT_TRUE(store->SetString("Text", "line\nnext'); DROP TABLE entries; --"));
        for (const auto& key : hostile) ASSERT_TRUE(store->SetString(key, "v:" + key)) << key;
        ASSERT_TRUE(store->SetInt("Deleted", 1));
        ASSERT_TRUE(store->DeleteKey("Deleted"));
    }
    auto store = OpenClean(folder);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("Tiny"), 1e-30f);
    EXPECT_EQ(store->GetFloat("Third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetString("Text"), "line\nnext'); DROP TABLE entries; --");
    EXPECT_FALSE(store->HasKey("Deleted"));
    for (const auto& key : hostile) EXPECT_EQ(store->GetString(key), "v:" + key) << key;
    EXPECT_EQ(store->GetInt("Text", 9), 9);
    // The five are Min, Max, Tiny, Third and Text. With the seven hostile keys that makes 12, and
    // Deleted is not among them.
    EXPECT_EQ(store->Entries().size(), 5u + std::size(hostile));
}

TEST_F(SqliteStoreTest, SaveFoldsTheLogIntoTheMainFile) {
    auto store = OpenClean(folder);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Level", 12));
    // With a write-ahead log, a committed value may still sit in save.db-wal alone; Save has to
    // bring it into save.db.
    store->Save();
    EXPECT_EQ(store->LastError(), "");
    // While the store stays open, save.db alone must already hold the value.
    fs::create_directories(dir / "copy");
    // Copied without its log, so the copy knows just what the main file holds.
    fs::copy_file(folder / "save.db", dir / "copy" / "save.db");
    auto copy = OpenClean(dir / "copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetInt("Level"), 12);
}

// Another process holding the file's write lock: writes fail, read back as written, are
// reported once, and reach the file with the next write that succeeds or with Save().
TEST_F(SqliteStoreTest, FailedWritesAreKeptAndRetried) {
    // Both rounds fail in the same way and differ in what sends the kept writes out after the lock
    // is gone.
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "retried by Save" : "retried by the next write");
        fs::remove_all(folder);
        auto store = OpenClean(folder);
        ASSERT_TRUE(store);
        std::vector<std::string> reports;
        store->OnFirstFailure([&](const std::string& line) { reports.push_back(line); });
        ASSERT_TRUE(store->SetInt("Gold", 5));
        ASSERT_TRUE(store->SetInt("Gone", 1));

        // Held by pointer so that the lock can be dropped in the middle of the test.
        auto lock = std::make_unique<test::HeldWriteLock>(folder / "save.db");
        ASSERT_TRUE(lock->held()) << lock->error();
        EXPECT_FALSE(store->SetInt("Gold", 6));
        EXPECT_NE(store->LastError().find("locked"), std::string::npos) << store->LastError();
        EXPECT_NE(store->LastError().find("save.db"), std::string::npos) << store->LastError();
        EXPECT_FALSE(store->SetString("Name", "a"));
        EXPECT_FALSE(store->DeleteKey("Gone"));
        EXPECT_FALSE(store->SetInt("Gold", 7));  // replaces the unsaved 6
        EXPECT_EQ(store->GetInt("Gold"), 7);
        EXPECT_EQ(store->GetString("Name"), "a");
        EXPECT_FALSE(store->HasKey("Gone"));
        // Four writes failed, but they are counted by key: Gold once with its latest value 7,
        // Name, and the deletion of Gone.
        EXPECT_EQ(store->UnsavedCount(), 3u);
        EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"Gold", "Gone", "Name"}));
        // The report comes with the first failure, so it names Gold, and the three failures after
        // it add none.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], "store: cannot save progress to " + store->Path() +
                                  ": database is locked (key 'Gold'); the game keeps it and "
                                  "tries again");
        if (bySave) {
            store->Save();  // the lock still holds: nothing saved, and no word more
            EXPECT_EQ(store->UnsavedCount(), 3u);
            EXPECT_NE(store->LastError(), "");
            lock.reset();
            store->Save();
        } else {
            lock.reset();
            // The new key's write succeeds and takes the three kept changes along with it.
            EXPECT_TRUE(store->SetInt("Other", 1));
        }
        EXPECT_EQ(store->UnsavedCount(), 0u);
        EXPECT_EQ(store->LastError(), "");
        EXPECT_EQ(reports.size(), 1u);
        // A count of 0 is the store's own word, so the file is opened afresh to confirm it.
        store = OpenClean(folder);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Gold"), 7);
        EXPECT_EQ(store->GetString("Name"), "a");
        EXPECT_FALSE(store->HasKey("Gone"));
    }
}

// A disk that fills up: the writes that did not fit are saved once there is room again.
TEST_F(SqliteStoreTest, FullDiskLosesNothingOnceThereIsRoom) {
    std::string why;
    auto disk = test::SmallDisk::Mount(512 * 1024, why);
    // Where the small disk cannot be mounted, the test is skipped with the reason and does not
    // fail.
    if (!disk) GTEST_SKIP() << why;
    auto store = OpenClean(disk->Path() / "save");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("LevelCounter", 1));
    ASSERT_TRUE(disk->Fill());
    int failed = 0;
    for (int level = 2; level <= 12; ++level) {
        // A false result adds one. Levels 2 to 12 are 11 rounds of two writes, hence the 22
        // expected below.
        failed += !store->SetInt("LevelCounter", level);
        failed += !store->SetString("Note" + std::to_string(level), std::string(100, 'n'));
    }
    EXPECT_EQ(failed, 22) << "the full disk took a write";
    EXPECT_NE(store->LastError().find("database or disk is full"), std::string::npos)
        << store->LastError();
    EXPECT_EQ(store->GetInt("LevelCounter"), 12);
    // LevelCounter counts once however often it was set, and Note2 to Note12 are 11 more keys: 12
    // in all.
    EXPECT_EQ(store->UnsavedCount(), 12u);

    disk->FreeAll();
    // A single successful write is enough to send out the 12 kept ones.
    EXPECT_TRUE(store->SetInt("GoldCounter", 3));
    EXPECT_EQ(store->UnsavedCount(), 0u) << store->LastError();
    store = OpenClean(disk->Path() / "save");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("LevelCounter"), 12);
    EXPECT_EQ(store->GetInt("GoldCounter"), 3);
    EXPECT_EQ(store->GetString("Note12"), std::string(100, 'n'));
}

TEST_F(SqliteStoreTest, LockedFileIsNotTakenForDamage) {
    auto store = OpenClean(folder);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Gold", 5));
    // Closed first, so that the plain handle below can take the file for itself.
    store.reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "save.db").c_str(), &other), SQLITE_OK);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets others read. The exclusive locking
    // mode keeps them out too, so Open cannot look into the file at all.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::string notice, error;
    EXPECT_FALSE(SqliteStore::Open(folder.string(), notice, error));
    // An empty notice means that nothing was moved aside: a busy file says nothing about its
    // contents.
    EXPECT_EQ(notice, "");
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    // Closing the handle rolls back its open transaction and frees the file.
    sqlite3_close(other);

    store = OpenClean(folder);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Gold"), 5);
}

TEST_F(SqliteStoreTest, InterruptedCreationLeavesNoSaveFile) {
    // What a kill while a new store is being made leaves: only its temporary file.
    fs::create_directories(folder);
    std::ofstream(folder / "save.db.new") << "half a database";
    std::ofstream(folder / "save.db.new-journal") << "its journal";
    // save.db itself does not exist, so Open has to make a new store and must not build on the
    // leftovers.
    auto store = OpenClean(folder);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_TRUE(store->SetInt("A", 1));
    EXPECT_FALSE(fs::exists(folder / "save.db.new"));
    EXPECT_FALSE(fs::exists(folder / "save.db.new-journal"));
}

TEST_F(SqliteStoreTest, UnusableFolderIsAnError) {
    std::ofstream(dir / "plain-file") << "x";
    // The first path is a regular file and the second lies below one, so neither can serve as a
    // folder.
    for (const fs::path& bad : {dir / "plain-file", dir / "plain-file" / "sub"}) {
        std::string notice, error;
        EXPECT_FALSE(SqliteStore::Open(bad.string(), notice, error));
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
    // A folder where save.db should be is left alone, not taken for damage.
    fs::create_directories(folder / "save.db");
    std::string notice, error;
    EXPECT_FALSE(SqliteStore::Open(folder.string(), notice, error));
    EXPECT_NE(error.find("save.db"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder / "save.db"));
}

TEST(SqliteStoreDefaultFolderTest, FollowsXdgThenHome) {
    // Puts a variable back when the test ends. A null old value means it was not set before, so it
    // is removed and not set to an empty text.
    struct Saved {
        std::string name;
        const char* old;
        ~Saved() { old ? setenv(name.c_str(), old, 1) : unsetenv(name.c_str()); }
    };
    // Copied because setenv may invalidate what getenv returned. The copies are declared before
    // the Saved objects that point into them, so they are still alive when those run their
    // destructors.
    std::string xdgOld = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string homeOld = getenv("HOME") ? getenv("HOME") : "";
    Saved xdg{"XDG_DATA_HOME", getenv("XDG_DATA_HOME") ? xdgOld.c_str() : nullptr};
    Saved home{"HOME", getenv("HOME") ? homeOld.c_str() : nullptr};

    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SqliteStore::DefaultFolder(), "/data/hordeline");
    // The XDG rules call for absolute paths, so a relative one is passed over and HOME decides.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(SqliteStore::DefaultFolder(), "/home/p/.local/share/hordeline");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SqliteStore::DefaultFolder(), "/home/p/.local/share/hordeline");
    // With neither variable set, the folder falls back to one below the working directory.
    unsetenv("HOME");
    EXPECT_EQ(SqliteStore::DefaultFolder(), "./save");
}

}  // namespace
}  // namespace hl
