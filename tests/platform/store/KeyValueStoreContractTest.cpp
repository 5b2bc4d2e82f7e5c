// The behaviour every KeyValueStore shares, run against each implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

namespace hl {
namespace {

using Type = KeyValueStore::Type;

// The factory is given the test's folder so that a store on disk can live there; the memory store
// ignores it.
struct Backend {
    std::string name;
    std::function<std::unique_ptr<KeyValueStore>(const test::TempDir&)> make;
};

class KeyValueStoreContractTest : public ::testing::TestWithParam<Backend> {
  protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty store of
    // its own.
    void SetUp() override { store = GetParam().make(dir); }
    // Declared before the store, so it is destroyed after it and the folder outlasts the open
    // database.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreContractTest, TypedReadsAndDefaults) {
    ASSERT_TRUE(store->SetInt("Gold", -42));
    ASSERT_TRUE(store->SetFloat("Speed", 1.25f));
    ASSERT_TRUE(store->SetString("Name", "Zed"));
    ASSERT_TRUE(store->SetString("Empty", ""));

    EXPECT_EQ(store->GetInt("Gold"), -42);
    // 1.25 is exact in binary, so plain equality is a fair check.
    EXPECT_EQ(store->GetFloat("Speed"), 1.25f);
    EXPECT_EQ(store->GetString("Name"), "Zed");
    EXPECT_TRUE(store->HasKey("Empty"));
    // An empty text is a stored value, not an absent one, so "unset" must not come back.
    EXPECT_EQ(store->GetString("Empty", "unset"), "");

    // Absent keys and reads of another type give the caller's default.
    EXPECT_FALSE(store->HasKey("Missing"));
    EXPECT_EQ(store->GetInt("Missing", 7), 7);
    EXPECT_EQ(store->GetFloat("Gold", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("Gold", "d"), "d");
    // Numbers are not converted between types: Speed holds 1.25, and reading it as an int gives
    // the default 3, not 1.
    EXPECT_EQ(store->GetInt("Speed", 3), 3);
    EXPECT_EQ(store->GetInt("Name", 4), 4);

    // A write replaces the type as well as the value.
    ASSERT_TRUE(store->SetString("Gold", "lots"));
    EXPECT_EQ(store->GetInt("Gold", -1), -1);
    EXPECT_EQ(store->GetString("Gold"), "lots");
}

TEST_P(KeyValueStoreContractTest, DeleteAndSortedEntries) {
    ASSERT_TRUE(store->SetInt("b", 2));
    ASSERT_TRUE(store->SetString("a", "x"));
    ASSERT_TRUE(store->SetFloat("C", 0.5f));
    ASSERT_TRUE(store->SetInt("gone", 1));
    ASSERT_TRUE(store->DeleteKey("gone"));
    // Deleting an absent key counts as success, because the key is gone either way.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("gone", -5), -5);

    // Entries are ordered by byte value, so "C" (67) comes before "a" (97) and "b" (98). An order
    // that ignored case would put it last.
    auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "C");
    EXPECT_EQ(entries[0].type, Type::Real);
    EXPECT_EQ(entries[0].realValue, 0.5f);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].textValue, "x");
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].intValue, 2);
}

TEST_P(KeyValueStoreContractTest, NonFiniteRealIsRefusedAndLeavesTheOldValue) {
    ASSERT_TRUE(store->SetFloat("R", 3.0f));
    EXPECT_FALSE(store->SetFloat("R", std::numeric_limits<float>::quiet_NaN()));
    // The error must name the key in quotes, so that the refused write can be found.
    EXPECT_NE(store->LastError().find("'R'"), std::string::npos) << store->LastError();
    EXPECT_FALSE(store->SetFloat("R", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(store->GetFloat("R"), 3.0f);
    EXPECT_TRUE(store->SetInt("I", 1));
    // A write that succeeds clears the error left by an earlier one.
    EXPECT_EQ(store->LastError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Backends, KeyValueStoreContractTest,
    ::testing::Values(Backend{"Memory",
                              [](const test::TempDir&) { return std::make_unique<MemoryStore>(); }},
                      Backend{"Sqlite",
                              [](const test::TempDir& dir) -> std::unique_ptr<KeyValueStore> {
                                  std::string notice, error;
                                  auto store =
                                      SqliteStore::Open(dir.Path().string(), notice, error);
                                  // EXPECT and not ASSERT, because ASSERT returns without a value
                                  // and this lambda has to return a store.
                                  EXPECT_TRUE(store) << error;
                                  return store;
                              }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hl
