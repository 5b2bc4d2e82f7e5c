#pragma once
#include <vector>

#include "game/level/LevelBounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace hl {

class CharacterController;
class Collider;
class DoorSystem;
class RigidBody;
class TextMesh;

// The player's crowd: a child of the path follower, steered sideways within edges that narrow
// as it grows. Owns the members (spawned from the pool or the selected character template, plus
// bosses from the boss upgrade), shows their count, regroups them, squeezes a large crowd that
// presses against the track's side and passes weapon and character-set changes to every member.
class CharacterParent final : public Component {
  public:
    static inline ObjectRef<CharacterParent> instance;
    // Members at most, however they join: more would not leave the window playable.
    static constexpr int kMaxCrowd = hl::kMaxCrowd;
    // The cap in force; only a stress benchmark raises it past kMaxCrowd.
    int crowdLimit = kMaxCrowd;

    // --- movement
    ObjectRef<RigidBody> parentRB;  // carries the crowd's trigger volume
    ObjectRef<Transform>
        leftEdgeT;  // siblings of the crowd: local x = limits of a crowd of no size
    ObjectRef<Transform> rightEdgeT;
    bool isMoving = false;  // steering and regrouping work only while running
    float edgeRate = 1;     // share of the markers' distance the crowd may use

    // --- roster
    std::vector<ObjectRef<GameObject>> charPrefabs;  // one template per character set
    ObjectRef<GameObject> bossCharacter;
    ObjectRef<GameObject> countCanvas;        // the count label's container, a child of this
    ObjectRef<Transform> characterCollector;  // members are created under it; squeezed in x
    ObjectRef<TextMesh> countText;
    int activeGunIndex = 0;
    int characterCount = 0;
    std::vector<ObjectRef<CharacterController>> charList;      // in order of joining
    std::vector<ObjectRef<CharacterController>> bossCharList;  // each also in charList
    Vector3 scalingStartPos{0, 0, 0};  // local position when the squeeze began
    bool isReunion = false;
    bool isScalingActive = false;
    bool isScalingSystemRemoteEnabled = false;
    RoutineHandle checkDistanceCor;  // the squeeze routine; the finish stops it

    void Awake() override;
    void Start() override;
    // Gates, weapon pickups, the finish line, corners and hazard triggers on the track.
    void OnTriggerEnter(Collider& other) override;

    // --- track
    // A gate: the crowd becomes trunc(count * amount) (isMultiply) or count + trunc(amount)
    // members; a shrinking gate lets the latest ordinary members go first, bosses last.
    void MultiplierDoor(float amount, bool isMultiply, DoorSystem* doorSystem);

    // --- movement
    void StartMovement();
    // Fractions of the screen dragged since the last event; (0, 0) just re-applies the limits.
    void SetHorizontalMovement(float deltaX, float deltaY);
    void ReCalculateEdges();
    // Nearest of the members to originPos (the earlier one on a tie), or null with none.
    Transform* GetClosestCharacter(Vector3 originPos);

    // --- roster
    void CharacterSpawn(int amount, bool fromUpgrade);
    // One frame later adds spawnAmount members; fromUpgrade false starts them at once.
    Routine CharacterSpawner(int spawnAmount, bool fromUpgrade);
    // Bosses due for the stored boss upgrade: (level + 1) / 3.
    void BossCharacterSpawn();
    Routine BossSpawner(int spawnAmount);
    // The boss upgrade rose to upgradeLevel (already stored): a new boss or more armour.
    void SetBossUpgrade(int upgradeLevel);
    // A member died: it leaves the roster; the last one fails the level.
    void RemovePlayer(CharacterController* charController);
    void CheckReunion();
    void SetFireSystem(int value);
    void StopFireSystem();
    void ChangeWeaponSet(int gunIndex);
    void ChangeCharacterSet();
    void AddCollectableChar(GameObject* go);
    void ResetScales();

    // Squeeze factor t in [0, 1] for crowd local x when the squeeze began at x0: 0 at x0, 1 at
    // 4 units from the centre line (also when x0 itself was at 4).
    static float SqueezeFactor(float x, float x0);

  private:
    Routine CheckDistanceScale();
    Routine ReunionRoutine();
    void RefreshCountLabel();
    void PunchCountLabel();
    // The pool's member made ready, or a clone of the selected set's template; null with neither.
    GameObject* TakeMember();
    void FitToSqueeze(CharacterController& member);
    void FinishReached();
    // Members leave as on death but without blood or replacements: latest ordinary ones first.
    void RemoveLatestMembers(int amount);
    // Members that may still join before the crowd is full.
    int RoomLeft() const;

    bool crossedLastStep_ = false;
    bool isFinished_ = false;
};

}  // namespace hl
