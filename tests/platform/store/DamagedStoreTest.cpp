// A save.db that cannot be trusted is moved aside byte for byte and the game starts fresh.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream closes before the function returns, so a store
// opened next sees the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The standard fixes the sequence mt19937 yields for a seed, so a case writes the same damage on
// every run.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs statements on a plain SQLite handle, bypassing the store; sqlite3_open creates the file if
// it is absent. The message comes from SQLite's allocator and goes back through sqlite3_free,
// which accepts null.
void Sql(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(handle);
}

// A real store with enough keys to span several pages, closed cleanly.
void WriteRealStore(const fs::path& folder) {
    std::string notice, error;
    auto store = SqliteStore::Open(folder.string(), notice, error);
    ASSERT_TRUE(store) << error;
    // The values alone take 400 * 40 = 16000 bytes, more than three pages of 4096, so the case
    // that overwrites the third page has one to hit.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store->SetString("Key" + std::to_string(i), std::string(40, 'a' + i % 26)));
    }
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct DamageCase {
    std::string name;
    // Leaves a damaged store in the folder.
    std::function<void(const fs::path& folder)> damage;
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
  protected:
    test::TempDir dir;
};

// Records the damaged files' bytes, opens the store, and follows the path in the notice to compare
// the moved files with the record. Then it writes to the fresh store and opens it again, to show
// that the new file is not taken for damage in turn.
TEST_P(DamagedStoreTest, MovedAsideAndStartedFresh) {
    const fs::path folder = dir.Path();
    const fs::path db = folder / "save.db";
    GetParam().damage(folder);
    ASSERT_TRUE(fs::exists(db));
    // Must be filled before Open moves the files. save.db is known to exist, so it is the first
    // element, which the last check of the test relies on.
    std::vector<std::pair<std::string, std::string>> originals;  // suffix, bytes
    for (const char* suffix : {"", "-wal"}) {
        fs::path file = db.string() + suffix;
        if (fs::exists(file)) originals.emplace_back(suffix, ReadBytes(file));
    }
    // The -shm is only an index SQLite rebuilds from the log: it must move, not stay the same.
    const bool hadShm = fs::exists(db.string() + "-shm");

    std::string notice, error;
    auto store = SqliteStore::Open(folder.string(), notice, error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->Entries().empty());

    std::smatch match;
    // The groups are the path of the damaged file, the reason, and the path it was moved to.
    ASSERT_TRUE(std::regex_match(
        notice, match,
        std::regex("store: (.*) is damaged \\((.+)\\); moved to (.*), starting a fresh store")))
        << notice;
    EXPECT_EQ(match[1].str(), db.string());
    // Copied out now, because the match points into notice, which the second Open is given to
    // write to again.
    const std::string moved = match[3].str();
    EXPECT_TRUE(std::regex_match(moved, std::regex(".*/save\\.db\\.corrupt-\\d{8}T\\d{6}Z")))
        << moved;
    // The suffix follows the new name, so a moved log still sits beside its database under the
    // name SQLite would look for.
    for (const auto& [suffix, bytes] : originals) {
        EXPECT_EQ(ReadBytes(moved + suffix), bytes) << "save.db" << suffix << " changed";
    }
    EXPECT_EQ(fs::exists(moved + "-shm"), hadShm);

    // The fresh store works and the kept file stays as it was.
    ASSERT_TRUE(store->SetInt("Gold", 3));
    // Closes the first store before the second opens, so the reopened one has to take Gold from
    // disk.
    store.reset();
    store = SqliteStore::Open(folder.string(), notice, error);
    ASSERT_TRUE(store) << error;
    // notice still held the first message before this Open, so an empty one shows that Open clears
    // it and found nothing to move.
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->GetInt("Gold"), 3);
    EXPECT_EQ(ReadBytes(moved), originals[0].second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const fs::path& f) { WriteBytes(f / "save.db", RandomBytes(8192, 1)); }},
        DamageCase{"RandomBytesWithLogFiles",
                   [](const fs::path& f) {
                       // With all three files present, the log and its index must move along with
                       // save.db.
                       WriteBytes(f / "save.db", RandomBytes(4096, 2));
                       WriteBytes(f / "save.db-wal", RandomBytes(5000, 3));
                       WriteBytes(f / "save.db-shm", RandomBytes(32768, 4));
                   }},
        DamageCase{"TextFile",
                   [](const fs::path& f) { WriteBytes(f / "save.db", "GoldCounter=120\n"); }},
        DamageCase{"TruncatedInHeader",
                   [](const fs::path& f) {
                       WriteRealStore(f);
                       // SQLite's database header is 100 bytes long, so 60 bytes cut it short.
                       fs::resize_file(f / "save.db", 60);
                   }},
        DamageCase{"TruncatedHalfway",
                   [](const fs::path& f) {
                       WriteRealStore(f);
                       // The header stays whole, but the extra 100 bytes leave a length that is no
                       // whole number of 4096-byte pages.
                       fs::resize_file(f / "save.db", fs::file_size(f / "save.db") / 2 + 100);
                   }},
        DamageCase{"ScribbledPage",
                   [](const fs::path& f) {
                       WriteRealStore(f);
                       std::string bytes = ReadBytes(f / "save.db");
                       // Overwrites bytes 8192 to 12287. The length and the header stay right, so
                       // looking at those alone would not reveal the damage.
                       bytes.replace(4096 * 2, 4096, RandomBytes(4096, 5));
                       WriteBytes(f / "save.db", bytes);
                   }},
        DamageCase{"EmptyFile", [](const fs::path& f) { WriteBytes(f / "save.db", ""); }},
        DamageCase{"EmptyFileBesideLog",
                   [](const fs::path& f) {
                       // SQLite accepts a zero-length file as an empty database, so opening it
                       // without an error does not prove that a save is sound.
                       WriteBytes(f / "save.db", "");
                       WriteBytes(f / "save.db-wal", RandomBytes(4128, 6));
                   }},
        DamageCase{"OtherTable",
                   [](const fs::path& f) {
                       // A sound SQLite file, but its table is not one the store made.
                       Sql(f / "save.db",
                           "CREATE TABLE players (name TEXT); "
                           "INSERT INTO players VALUES ('p1')");
                   }},
        DamageCase{"EntriesOfAnotherShape",
                   [](const fs::path& f) {
                       // The table has the expected name but other columns.
                       Sql(f / "save.db",
                           "CREATE TABLE entries (k TEXT, v); "
                           "INSERT INTO entries VALUES ('a', 1)");
                   }},
        DamageCase{"RowOfTheWrongType",
                   [](const fs::path& f) {
                       // Here the damage is in a row, not in the table's columns: type 0 stands
                       // beside the text 'many'. The value column declares no type, so SQLite
                       // keeps the text as it is.
                       Sql(f / "save.db",
                           "CREATE TABLE entries (key TEXT PRIMARY KEY, type INTEGER, value); "
                           "INSERT INTO entries VALUES ('Gold', 0, 'many')");
                   }}),
    [](const auto& info) { return info.param.name; });

// Three damaged files in quick succession would usually get the same time stamp, which has a
// resolution of one second. Each must still be kept under a name of its own.
TEST(DamagedStoreNamingTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    test::TempDir dir;
    std::vector<std::string> moved;
    for (int round = 0; round < 3; ++round) {
        // The round number makes the contents differ, so a kept file overwritten by a later round
        // would show.
        WriteBytes(dir / "save.db", "not a database " + std::to_string(round));
        std::string notice, error;
        // The returned store is a temporary and closes at the end of the statement, so the next
        // round can overwrite save.db.
        ASSERT_TRUE(SqliteStore::Open(dir.Path().string(), notice, error)) << error;
        auto at = notice.find("moved to ");
        ASSERT_NE(at, std::string::npos) << notice;
        // 9 is the length of "moved to ", so the piece runs from there up to ", starting".
        moved.push_back(notice.substr(at + 9, notice.find(", starting") - at - 9));
    }
    // The number is optional because the clock may move on to the next second between two rounds.
    EXPECT_TRUE(std::regex_match(moved[1], std::regex(".*Z(-\\d+)?"))) << moved[1];
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ReadBytes(moved[round]), "not a database " + std::to_string(round));
    }
}

}  // namespace
}  // namespace hl
