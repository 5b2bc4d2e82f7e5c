#pragma once
// The crowd as the game scene carries it, with small member and boss templates, on a store in
// memory.
#include <algorithm>
#include <string>

#include "CrowdFixture.h"
#include "game/combat/CharacterController.h"
#include "game/crowd/CharacterParent.h"
#include "game/flow/RemoteConfigManager.h"

namespace hl::test {

inline std::string CrowdTemplatesFile() {
    return std::string(HORDELINE_SOURCE_DIR) + "/tests/game/crowd/data/crowd_templates.json";
}

// Edge markers at x = -5 and +5 beside the crowd, under the carrier.
inline constexpr const char* kCrowdScene = R"({"objects": [
  {"name": "RemoteConfigManager", "components": {"RemoteConfigManager": {%REMOTE%}}},
  {"name": "PathFollower", "components": {"PathFollower": {}}, "children": [
    {"name": "CharacterParent", "components": {
       "RigidBody": {"useGravity": false},
       "BoxCollider": {"isTrigger": true, "size": [3, 2, 3]},
       "CharacterParent": {
         "parentRB": "PathFollower/CharacterParent",
         "leftEdgeT": "PathFollower/LeftEdge", "rightEdgeT": "PathFollower/RightEdge",
         "charPrefabs": [{"template": "Member"}], "bossCharacter": {"template": "Boss"},
         "countCanvas": "PathFollower/CharacterParent/CountCanvas",
         "characterCollector": "PathFollower/CharacterParent/Collector",
         "countText": "PathFollower/CharacterParent/CountCanvas/Count"}},
     "children": [
       {"name": "Collector"},
       {"name": "CountCanvas", "children": [{"name": "Count", "components": {"TextMesh": {}}}]}]},
    {"name": "LeftEdge", "position": [-5, 0, 0]},
    {"name": "RightEdge", "position": [5, 0, 0]}]}%OBJECTS%
]})";

class CrowdScene : public CrowdStoreFixture {
  protected:
    // Loads the crowd with `members` ordinary members from the start and the boss upgrade level
    // stored, and runs its first frames. remote: the scene's remote values, as JSON members
    // ("isScalingSystem": true); objects: more scene objects, as JSON list items.
    void LoadCrowd(int members = 1, int bossLevel = 1, const std::string& remote = "",
                   const std::string& objects = "") {
        // The manpower level gives 1 to 20 members; past it they join as the upgrade adds them,
        // and a crowd of none starts where the selected set has no template to clone.
        store.SetInt("upgrade0_level", std::clamp(members, 1, 20));
        store.SetInt("upgrade2_level", bossLevel);
        if (members == 0) store.SetInt("SelectedCharacterItem", -1);
        ASSERT_TRUE(LoadTemplates({CrowdTemplatesFile()}));
        std::string json = kCrowdScene;
        json.replace(json.find("%REMOTE%"), 8, remote);
        json.replace(json.find("%OBJECTS%"), 9, objects.empty() ? "" : "," + objects);
        ASSERT_TRUE(Load(json));
        if (members > 20) crowd().CharacterSpawn(members - 20, true);
        Step(3);
        store.DeleteKey("SelectedCharacterItem");
    }
    CharacterParent& crowd() { return Comp<CharacterParent>("PathFollower/CharacterParent"); }
    Transform& crowdT() { return Get("PathFollower/CharacterParent").transform(); }
};

}  // namespace hl::test
