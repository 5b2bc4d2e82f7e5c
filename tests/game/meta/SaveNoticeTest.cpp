// The game scene's notice that progress cannot be saved: there while the store holds values
// whose writes failed, gone once a retry has saved them, and the game plays on with what it
// wrote meanwhile.
#include <gtest/gtest.h>

#include "game/flow/SaveKeys.h"
#include "game/meta/SaveNotice.h"
#include "game/meta/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "support/GameServicesFixture.h"
#include "support/HeldWriteLock.h"

namespace hl::test {
namespace {

class SaveNoticeTest : public GameServicesFixture {
  protected:
    GameObject* Notice() { return scene.Find("Canvas/SaveNotice/Notice"); }
};

TEST_F(SaveNoticeTest, ShownWhileValuesAreUnsavedAndGoneOnceARetrySavesThem) {
    ASSERT_TRUE(store->SetInt("upgrade0_level", 1));  // the file exists before it is locked
    auto lock = std::make_unique<HeldWriteLock>(store->Path());
    ASSERT_TRUE(lock->held()) << lock->error();

    LoadShippedScene(3);  // a first run: its defaults cannot be saved
    ASSERT_TRUE(Notice());
    EXPECT_TRUE(Notice()->activeSelf());
    EXPECT_EQ(scene.Find("Canvas/SaveNotice/Notice/Label")->GetComponent<Text>()->text,
              "进度无法保存");
    EXPECT_GT(store->UnsavedCount(), 0u);
    EXPECT_EQ(SaveStore::GetString(SaveKeys::WeaponItem(0)), SaveKeys::StatusSelected);

    lock.reset();
    UIManager::Instance->UpdateGoldText(false, 5);  // the game's next write
    Step();
    EXPECT_FALSE(Notice()->activeSelf());
    EXPECT_EQ(store->UnsavedCount(), 0u);
    std::string notice, error;
    auto onDisk = SqliteStore::Open(dir.Path().string(), notice, error);
    ASSERT_TRUE(onDisk) << error;
    EXPECT_EQ(onDisk->GetInt(SaveKeys::GoldCounter), 5);
    EXPECT_EQ(onDisk->GetString(SaveKeys::WeaponItem(0)), SaveKeys::StatusSelected);
    EXPECT_TRUE(onDisk->HasKey(SaveKeys::LevelCounter));
}

}  // namespace
}  // namespace hl::test
