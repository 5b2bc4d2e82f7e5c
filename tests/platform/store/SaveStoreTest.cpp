/*
 * Checks that the static SaveStore calls reach the store given to Use, and that with none
 * installed reads give the caller's default while writes and deletes report failure.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"

namespace hl {
namespace {

class SaveStoreTest : public ::testing::Test {
  protected:
    // The installed pointer outlives a test, while the store it points to may be a local of the
    // test body, so it is cleared before the next test runs.
    void TearDown() override { SaveStore::Use(nullptr); }
};

TEST_F(SaveStoreTest, WithoutAStoreReadsDefaultAndWritesFail) {
    SaveStore::Use(nullptr);
    EXPECT_EQ(SaveStore::Get(), nullptr);
    EXPECT_FALSE(SaveStore::SetInt("Gold", 1));
    EXPECT_FALSE(SaveStore::SetFloat("R", 1));
    EXPECT_FALSE(SaveStore::SetString("S", "x"));
    EXPECT_FALSE(SaveStore::DeleteKey("Gold"));
    EXPECT_FALSE(SaveStore::HasKey("Gold"));
    EXPECT_EQ(SaveStore::GetInt("Gold", 4), 4);
    EXPECT_EQ(SaveStore::GetFloat("R", 0.5f), 0.5f);
    EXPECT_EQ(SaveStore::GetString("S", "d"), "d");
    // Returns nothing to check; it has to do no harm without a store.
    SaveStore::Save();
}

TEST_F(SaveStoreTest, ForwardsToTheInstalledStore) {
    MemoryStore store;
    SaveStore::Use(&store);
    EXPECT_EQ(SaveStore::Get(), &store);
    EXPECT_TRUE(SaveStore::SetInt("Gold", 9));
    EXPECT_TRUE(SaveStore::SetFloat("R", 0.25f));
    EXPECT_TRUE(SaveStore::SetString("S", "x"));
    // Read from the store itself, to show that the write was passed on.
    EXPECT_EQ(store.GetInt("Gold"), 9);
    EXPECT_EQ(SaveStore::GetFloat("R"), 0.25f);
    EXPECT_EQ(SaveStore::GetString("S"), "x");
    EXPECT_TRUE(SaveStore::DeleteKey("Gold"));
    EXPECT_FALSE(store.HasKey("Gold"));
    EXPECT_EQ(SaveStore::GetInt("Gold", -1), -1);
}

}  // namespace
}  // namespace hl
