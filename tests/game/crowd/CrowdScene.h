#pragma once
// The crowd as the game scene carries it, with small member and boss templates, on a store in
// memory.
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
    // Loads the crowd with the given upgrade levels stored and runs its first frames.
    // remote: the scene's remote values, as JSON members ("isScalingSystem": true); objects:
    // more scene objects, as JSON list items.
    void LoadCrowd(int manpowerLevel = 1, int bossLevel = 1, const std::string& remote = "",
                   const std::string& objects = "") {
        store.SetInt("upgrade0_level", manpowerLevel);
        store.SetInt("upgrade2_level", bossLevel);
        ASSERT_TRUE(LoadTemplates({CrowdTemplatesFile()}));
        std::string json = kCrowdScene;
        json.replace(json.find("%REMOTE%"), 8, remote);
        json.replace(json.find("%OBJECTS%"), 9, objects.empty() ? "" : "," + objects);
        ASSERT_TRUE(Load(json));
        Step(3);
    }
    CharacterParent& crowd() { return Comp<CharacterParent>("PathFollower/CharacterParent"); }
    Transform& crowdT() { return Get("PathFollower/CharacterParent").transform(); }
};

}  // namespace hl::test
