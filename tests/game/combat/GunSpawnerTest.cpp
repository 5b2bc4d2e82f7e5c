/*
 * Runs the pickup row against a real SQLite store in a temporary directory. Each test writes
 * weapon statuses and flags into the store, loads the row into a cleared scene, steps it and reads
 * back the children tagged Gun. The store outlives the scene, so flags written while one level
 * runs decide what the next level places.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/combat/GunSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteStore.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

// The game's pickup row (three places) in a level of its own, on a real store.
class GunSpawnerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
        dir = std::make_unique<TempDir>();
        std::string notice, error;
        store = SqliteStore::Open(dir->Path().string(), notice, error);
        ASSERT_TRUE(store) << error;
        SaveStore::Use(store.get());
    }
    // The global pointer is cleared before the store it points to is destroyed, so it never
    // dangles. The directory goes last because the open database lives in it.
    void TearDown() override {
        SceneFixture::TearDown();
        SaveStore::Use(nullptr);
        store.reset();
        dir.reset();
    }

    // Unlocked weapons, each either already offered on the track (seen) or never offered.
    void Unlock(int index, bool seen, const char* status = "Obtained") {
        // Status and flag are separate keys: WeaponItem_2 holds the text, and NewStatus_2 is
        // written only for a seen weapon. An unseen one therefore has no flag at all, rather than
        // a stored 0.
        store->SetString("WeaponItem_" + std::to_string(index), status);
        if (seen) store->SetInt("NewStatus_" + std::to_string(index), 1);
    }

    // Loads the level (a fresh scene each time, as a level load is) and runs its first half
    // second: the pickups are out by then.
    void PlayLevel() {
        scene.Clear();
        const std::string data = std::string(HORDELINE_SOURCE_DIR) + "/data/templates/";
        if (!loaded) {
            ASSERT_TRUE(LoadTemplates({data + "zombies.json", data + "setpieces.json"}));
            loaded = true;
        }
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Row", "template": "WeaponPickups"}]})"));
        Step(30);
    }

    // A copy of what one pickup looked like, so it stays valid after the scene is cleared for the
    // next level.
    struct Placed {
        std::string name;
        Vector3 position;
        bool marker;
    };
    // Pickups come in child order, which the tests match with Place(0), Place(1) and so on. The
    // marker is the pickup's first child, and its active flag says whether it shows.
    std::vector<Placed> Pickups() const {
        std::vector<Placed> out;
        for (Transform* child : scene.Find("Row")->transform().children()) {
            GameObject& go = *child->gameObject();
            if (!go.CompareTag("Gun")) continue;
            out.push_back({go.name, child->position(),
                           go.transform().GetChild(0)->gameObject()->activeSelf()});
        }
        return out;
    }
    Vector3 Place(int k) const {
        return scene.Find("Row/Place" + std::to_string(k))->transform().position();
    }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<SqliteStore> store;
    bool loaded = false;
};

TEST_F(GunSpawnerTest, NothingUnlockedPlacesNothingAndWaitsAQuarterSecond) {
    PlayLevel();
    EXPECT_TRUE(Pickups().empty());

    Unlock(2, true);
    // Loaded by hand because PlayLevel would step 30 frames and run past the wait under test. The
    // templates are still there from the call above.
    scene.Clear();
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Row", "template": "WeaponPickups"}]})"));
    Step(14);  // 0.233 s
    EXPECT_TRUE(Pickups().empty());
    // 16 frames make 0.267 s, just past the quarter second that 14 frames fall short of.
    Step(2);
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups()[0].name, "Gun_2");
}

TEST_F(GunSpawnerTest, SeenWeaponsFillThePlacesAtRandomWithoutRepeats) {
    // Three weapons fill the three places; of five, three are drawn.
    for (const std::vector<int>& weapons : {std::vector<int>{1, 4, 8}, {0, 3, 5, 7, 9}}) {
        SCOPED_TRACE(std::to_string(weapons.size()) + " unlocked");
        // Gives the second weapon list an empty store; otherwise 1, 4 and 8 would still be
        // unlocked beside the five.
        TearDown();
        SetUp();
        std::set<std::string> unlocked;
        for (int i : weapons) {
            Unlock(i, true);
            // With this flag already 1 the pickup comes without its marker, as the marker check
            // below expects.
            store->SetInt("Gun_" + std::to_string(i) + "NewStatus", 1);
            unlocked.insert("Gun_" + std::to_string(i));
        }
        // Seen but locked: it is not in the unlocked set, so a Gun_2 on the track fails the test.
        Unlock(2, true, "Locked");
        std::set<std::string> everPlaced;
        std::set<std::string> firsts;
        // Twelve levels make a chance failure unlikely: in an even draw of three from five, one
        // weapon misses a level with chance 2/5 and all twelve with about 0.00002.
        for (int run = 0; run < 12; ++run) {
            PlayLevel();
            const std::vector<Placed> placed = Pickups();
            ASSERT_EQ(placed.size(), 3u);
            std::set<std::string> names;
            for (size_t k = 0; k < placed.size(); ++k) {
                EXPECT_TRUE(unlocked.count(placed[k].name)) << placed[k].name;
                EXPECT_FALSE(placed[k].marker) << placed[k].name;
                EXPECT_NEAR(glm::distance(placed[k].position, Place(static_cast<int>(k))), 0,
                            1e-4f);
                names.insert(placed[k].name);
            }
            EXPECT_EQ(names.size(), 3u);
            everPlaced.insert(names.begin(), names.end());
            firsts.insert(placed[0].name);
        }
        EXPECT_EQ(everPlaced, unlocked);  // the draw reaches every weapon
        EXPECT_GT(firsts.size(), 1u);     // and the order is drawn too
    }
}

TEST_F(GunSpawnerTest, ANewWeaponComesFirstWithItsMarkerThenJoinsTheDraw) {
    Unlock(1, true);
    store->SetInt("Gun_1NewStatus", 1);
    // A status of Unlocked counts like Obtained, and the missing NewStatus_6 makes the weapon new.
    Unlock(6, false, "Unlocked");
    PlayLevel();
    std::vector<Placed> placed = Pickups();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].name, "Gun_6");
    EXPECT_TRUE(placed[0].marker);
    EXPECT_NEAR(glm::distance(placed[0].position, Place(0)), 0, 1e-4f);
    EXPECT_EQ(placed[1].name, "Gun_1");
    EXPECT_FALSE(placed[1].marker);
    EXPECT_EQ(store->GetInt("NewStatus_6", 0), 1);
    EXPECT_EQ(store->GetInt("Gun_6NewStatus", 0), 1);

    // The next level: an ordinary pick, its marker spent; the third place stays empty.
    PlayLevel();
    placed = Pickups();
    ASSERT_EQ(placed.size(), 2u);
    std::set<std::string> names;
    for (const Placed& p : placed) {
        EXPECT_FALSE(p.marker) << p.name;
        names.insert(p.name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Gun_1", "Gun_6"}));
}

// Both flags are spent though only Gun_8 gets a pickup, so Gun_2 is no longer new on the next
// level even though it was not shown on this one.
TEST_F(GunSpawnerTest, OfSeveralNewWeaponsAllAreSpentAndOnlyTheLastIsPlaced) {
    Unlock(2, false);
    Unlock(8, false);
    PlayLevel();
    const std::vector<Placed> placed = Pickups();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].name, "Gun_8");
    EXPECT_TRUE(placed[0].marker);
    EXPECT_EQ(store->GetInt("NewStatus_2", 0), 1);
    EXPECT_EQ(store->GetInt("NewStatus_8", 0), 1);
}

}  // namespace
}  // namespace hl::test
