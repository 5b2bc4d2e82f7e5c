#include "game/level/LevelKinds.h"

#include "game/level/CollectableKind.h"
#include "game/level/GatesKind.h"
#include "game/level/PickupKind.h"
#include "game/level/PropKind.h"
#include "game/level/SetPieceKinds.h"
#include "game/level/SpawnerKind.h"

namespace hl {

namespace {

constexpr const char* kEnemyFinish = "EnemyFinishPoint";

void NameTheTrack(LevelContext& level) {
    LevelValue refs;
    refs.Set("enemySpawners", LevelValue::Texts(level.GroupPaths(kSpawnersGroup)));
    refs.Set("finishTs", LevelValue::Texts(level.FinishPointPaths()));
    refs.Set("levelGrounds", LevelValue::Texts(level.GroundPaths()));
    refs.Set("enemyFinishT", level.FinishMarkPath(kEnemyFinish));
    refs.Set("path", level.CentreLinePath());
    level.SetRootComponent("LevelController", refs);
}

}  // namespace

void RegisterLevelKinds(LevelKindRegistry& kinds) {
    // The order of the kinds is that of the groups in the level and of the kinds in messages.
    RegisterGatesKind(kinds);
    RegisterPickupKind(kinds);
    RegisterCollectableKind(kinds);
    RegisterSpawnerKind(kinds);
    RegisterPropKind(kinds);
    RegisterSetPieceKinds(kinds);
    // Where the zombies gather at the finish, 5 units short of the area's end by default.
    kinds.AddFinishMark({"enemyFinish", kEnemyFinish, "EnemyFinish", 5});
    kinds.AddLevelHook("LevelController", NameTheTrack);
}

}  // namespace hl
