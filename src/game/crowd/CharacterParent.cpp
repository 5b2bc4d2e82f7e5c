/*
 * Turns track contacts, drags and upgrades into changes of one shared roster, held in charList,
 * bossCharList and characterCount. Growth goes through routines that wait a frame, fill the list
 * and then raise the count in one go; losses go through RemovePlayer, which shrinks both at once
 * and fails the level at zero. Both paths end by refreshing and punching the count label. A
 * separate endless routine compares member positions with the track's width and squeezes the
 * crowd, and new members are fitted to whatever squeeze is in force. Reaching the finish is
 * one-way: it detaches the crowd, stops that routine and restores the scales.
 */
#include "game/crowd/CharacterParent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/CharacterController.h"
#include "game/combat/PoolController.h"
#include "game/crowd/CameraMovement.h"
#include "game/crowd/DoorSystem.h"
#include "game/crowd/GateFeedback.h"
#include "game/crowd/PathFollower.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/LevelController.h"
#include "game/flow/RemoteConfigManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/StoredValues.h"
#include "game/level/GateRule.h"
#include "game/services/KestovaManager.h"
#include "game/services/SFXMenager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"

namespace hl {

namespace {

// A drag of 0.01 screen widths in a frame of 1/60 s moves the crowd 1500 * 0.01 / 60 = 0.25 units.
constexpr float kDragRateX = 1500;  // crowd units per screen width per second of frame time
constexpr float kDragRateZ = 1750;
// Limits of the crowd's local z, applied only when the remote setting for vertical movement is on.
constexpr float kMinZ = -5, kMaxZ = 15;
// Serves twice: a member this far out triggers the squeeze, and the crowd's own x reaches full
// squeeze at the same distance.
constexpr float kSqueezeDistance = 4;  // [units] from the centre line
constexpr int kSqueezeMinCount = 20;
// Radius of an unsqueezed member; a full squeeze takes 0.2 off it, and ResetScales puts it back.
constexpr float kAgentRadius = 0.4f;

// The member's own, kept by it: asked for every member every frame.
NavMeshAgent* AgentOf(CharacterController& c) {
    return c.Agent();
}

// Left alone when already so: a write would have its world matrix, and those below it, built
// again for nothing.
void SetLocalScaleIfChanged(Transform& t, const Vector3& s) {
    if (t.localScale() != s) t.SetLocalScale(s);
}

// Null without a main camera or when that camera has no CameraMovement, so callers test the
// result.
CameraMovement* MainCameraMovement() {
    Camera* camera = Camera::main();
    return camera ? camera->GetComponent<CameraMovement>() : nullptr;
}

// The stored level is used directly as the number of ordinary members to spawn.
int StoredManpowerLevel() {
    return StoredValues::UpgradeLevel(0);
}
// BossCharacterSpawn derives the number of bosses from this level, and BossSpawner the armour of
// the newest one.
int StoredBossLevel() {
    return StoredValues::UpgradeLevel(2);
}

}  // namespace

void CharacterParent::Awake() {
    instance = this;
}

// The remote flag is read first because it decides whether the squeeze routine runs at all. The
// handle is kept so that FinishReached can stop that routine.
void CharacterParent::Start() {
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance.get())
        isScalingSystemRemoteEnabled = remote->isScalingSystem;
    CharacterSpawn(StoredManpowerLevel(), true);
    BossCharacterSpawn();
    if (isScalingSystemRemoteEnabled) checkDistanceCor = StartRoutine(CheckDistanceScale());
}

// ---- track
// ---------------------------------------------------------------------------------

void CharacterParent::OnTriggerEnter(Collider& other) {
    GameObject* o = other.gameObject();
    Scene* scene = gameObject()->scene();
    if (o->CompareTag("Door") || o->CompareTag("Gun")) {
        // Reacts to each gate or pickup once, also to a group's gates met in one step.
        if (!other.enabled()) return;
        // All colliders of the object go, not just the one touched, so a second collider on it
        // cannot trigger the same gate again.
        for (Collider* c : o->GetComponents<Collider>()) c->SetEnabled(false);
        // Before the gate acts: the pulses of members it removes fall within the cooldown.
        if (KestovaManager* k = KestovaManager::instance.get())
            k->VibrationType(VibrateTypes::Medium);
        // The object's name carries the data: for a gun the number becomes the weapon index, for a
        // gate the name is read again as a rule. An unreadable name ends the handling here, with
        // the colliders already off.
        const std::optional<TrackName> name = ReadTrackName(o->name);
        if (!name) return;
        if (name->kind == "Gun") {
            scene->Destroy(o);
            if (SFXMenager* sfx = SFXMenager::instance) sfx->PlayPickupSound();
            SetFireSystem(name->n);
            return;
        }
        const std::optional<Gate> gate = ReadGate(o->name);
        if (!gate) return;
        const GateEffect effect = EffectOf(*gate);
        // Worked out before the gate acts, because a shrinking gate lowers characterCount
        // immediately. With 10 members and a halving gate the change is -5; computed afterwards
        // from 5 members it would come out wrong for the sound and the feedback.
        const int change = GateChange(characterCount, effect);
        MultiplierDoor(effect.amount, effect.isMultiply, o->GetComponentInParent<DoorSystem>());
        if (SFXMenager* sfx = SFXMenager::instance) {
            if (change > 0) sfx->PlayCorrectSound();
            if (change < 0) sfx->PlayFailSound();
        }
        if (GateFeedback* feedback = GateFeedback::instance)
            feedback->GateActed(*o, change, transform()->parent());
    } else if (o->CompareTag("Finish")) {
        FinishReached();
    } else if (o->CompareTag("Rotater")) {
        // The routine is started on the camera rather than on the crowd, so it belongs to the
        // object it moves.
        if (LevelController* level = LevelController::instance.get()) level->ChangeSpawner();
        if (CameraMovement* camera = MainCameraMovement())
            camera->StartRoutine(camera->CornerFollowSystem());
    } else if (o->CompareTag("MetalBallTrigger") || o->CompareTag("TruckTrigger")) {
        // The hazard is the first child of the trigger's parent, so the order of children in the
        // level matters here.
        Transform* parent = o->transform().parent();
        if (parent && parent->childCount() > 0) parent->GetChild(0)->gameObject()->SetActive(true);
    }
}

void CharacterParent::MultiplierDoor(float amount, bool isMultiply, DoorSystem* doorSystem) {
    // An "Add" of nothing changes nothing; any other gate refreshes the count, even by 0.
    if (isMultiply || amount > 0) {
        // The change is signed: 10 members times 2 gives +10 and starts a spawn, while 10 times
        // 0.5 gives -5 and removes five. Zero takes the spawning branch, which adds nobody but
        // still refreshes the label and the edges.
        const int k = GateChange(characterCount, {amount, isMultiply});
        if (k >= 0)
            StartRoutine(CharacterSpawner(k, false));
        else
            RemoveLatestMembers(-k);
    }
    if (doorSystem) doorSystem->SetDisable();
}

// Makes two passes over the roster, ordinary members first and bosses only if the amount is not
// yet used up. Empty references are skipped without being counted, and an amount above the roster
// size simply runs out of members.
void CharacterParent::RemoveLatestMembers(int amount) {
    Scene* scene = gameObject()->scene();
    for (bool bosses : {false, true}) {
        // From the back: an erased entry leaves the earlier indices in place.
        for (size_t i = charList.size(); i-- > 0 && amount > 0;) {
            CharacterController* c = charList[i].get();
            if (!c || c->isBoss != bosses) continue;
            --amount;
            if (bosses) {
                // A boss leaving through a gate brings no members in its place.
                c->isDie = true;
                // Taken off the roster by hand since Die is not called for a boss here;
                // RemovePlayer still fails the level if this was the last member.
                RemovePlayer(c);
                scene->Destroy(c->gameObject());
            } else {
                // The blood reference is hidden only for the duration of Die and then restored, so
                // the member still has it if it is used again.
                ObjectRef<GameObject> blood = c->bloodParticle;
                c->bloodParticle = nullptr;
                c->Die();
                c->bloodParticle = blood;
            }
        }
    }
}

// Several finish contacts may arrive, so the flag lets the sequence run once. Steering stops
// through isMoving before anything is detached.
void CharacterParent::FinishReached() {
    if (isFinished_) return;
    isFinished_ = true;
    isMoving = false;
    if (parentRB) parentRB->SetKinematic(true);
    // The crowd hangs under the path follower, whose object is deactivated just below, so it is
    // detached first.
    transform()->SetParent(nullptr, true);
    if (countCanvas) countCanvas->SetActive(false);
    if (PathFollower* follower = PathFollower::instance.get())
        follower->gameObject()->SetActive(false);
    if (CameraMovement* camera = MainCameraMovement()) camera->SetFinishMove();
    if (EnemySpawner* spawner = EnemySpawner::instance.get()) spawner->SetFinishSettings();
    LevelController* level = LevelController::instance.get();
    // Members are dealt out to the finish points in turn: with 3 points, members 0, 3 and 6 share
    // the first. The test for an empty list also keeps the modulo from dividing by zero.
    if (level && !level->finishTs.empty()) {
        const size_t points = level->finishTs.size();
        size_t n = std::min(charList.size(), static_cast<size_t>(std::max(characterCount, 0)));
        for (size_t i = 0; i < n; ++i)
            if (CharacterController* c = charList[i].get())
                c->FinishMovement(level->finishTs[i % points].get());
    }
    if (isScalingSystemRemoteEnabled) {
        // Stopped before the reset, otherwise its next step could squeeze the crowd again.
        StopRoutine(checkDistanceCor);
        ResetScales();
    }
}

// ---- movement
// ------------------------------------------------------------------------------

void CharacterParent::StartMovement() {
    // Set first because steering and CheckReunion return early while it is false. Members that
    // join later are started by the routine that adds them, not here.
    isMoving = true;
    if (PathFollower* follower = PathFollower::instance.get()) follower->isMove = true;
    size_t n = std::min(charList.size(), static_cast<size_t>(std::max(characterCount, 0)));
    for (size_t i = 0; i < n; ++i)
        if (CharacterController* c = charList[i].get()) c->StartSystem(activeGunIndex, true);
}

void CharacterParent::SetHorizontalMovement(float deltaX, float deltaY) {
    if (!isMoving) return;
    Transform& t = *transform();
    Vector3 p = t.localPosition();
    float dt = Time::deltaTime;
    p.x += dt * deltaX * kDragRateX;
    RemoteConfigManager* remote = RemoteConfigManager::Instance.get();
    if (remote && remote->verticalMovement)
        p.z = math::Clamp(p.z + dt * deltaY * kDragRateZ, kMinZ, kMaxZ);
    // A missing edge marker falls back to the current x, which leaves that side unlimited.
    // Otherwise the marker's distance is shortened by edgeRate: a marker at 5 with a rate of 0.7
    // stops the crowd's centre at 3.5.
    float left = leftEdgeT ? leftEdgeT->localPosition().x * edgeRate : p.x;
    float right = rightEdgeT ? rightEdgeT->localPosition().x * edgeRate : p.x;
    p.x = std::max(left, std::min(p.x, right));
    t.SetLocalPosition(p);
}

// The bigger the crowd, the closer its centre must stay to the middle. At 60 members the rate is
// 0.7 with squeezing and about 0.44 without; it bottoms out at 120 members and at 91 respectively.
// Squeezing allows the wider range because the crowd itself gets narrower.
void CharacterParent::ReCalculateEdges() {
    float n = static_cast<float>(characterCount);
    if (isScalingSystemRemoteEnabled)
        edgeRate = math::Clamp(0.9f - n / 300.0f, 0.5f, 0.9f);
    else
        edgeRate = math::Clamp(0.9f - n / 130.0f, 0.2f, 0.9f);
}

Transform* CharacterParent::GetClosestCharacter(Vector3 originPos) {
    Transform* best = nullptr;
    float bestDistance = 0;
    size_t n = std::min(charList.size(), static_cast<size_t>(std::max(characterCount, 0)));
    for (size_t i = 0; i < n; ++i) {
        CharacterController* c = charList[i].get();
        if (!c) continue;
        float d = glm::length(c->transform()->position() - originPos);
        // The strict comparison keeps the earlier member on a tie; best doubles as the marker that
        // no distance has been recorded yet.
        if (!best || d < bestDistance) {
            best = c->transform();
            bestDistance = d;
        }
    }
    return best;
}

// ---- roster
// --------------------------------------------------------------------------------

void CharacterParent::CharacterSpawn(int amount, bool fromUpgrade) {
    StartRoutine(CharacterSpawner(amount, fromUpgrade));
}

// Prefers a pooled member over a new clone. A pooled one may still carry its old pose, so position
// and rotation are reset before it is activated.
GameObject* CharacterParent::TakeMember() {
    PoolController* pool = PoolController::instance.get();
    if (GameObject* go = pool ? pool->GetCharacter() : nullptr) {
        Transform& t = go->transform();
        t.SetLocalPosition(Vector3(0));
        t.SetLocalRotation(math::Identity());
        go->SetActive(true);
        return go;
    }
    // The stored choice may not match the templates at hand, so a bad index or an empty slot
    // yields null and the caller skips that member.
    int a = SaveStore::GetInt(SaveKeys::SelectedCharacterItem, 0);
    if (a < 0 || a >= static_cast<int>(charPrefabs.size()) || !charPrefabs[a]) return nullptr;
    return gameObject()->scene()->Instantiate(*charPrefabs[a], characterCollector.get());
}

// Called before the newcomer enters charList, so that the front entry is a member that already has
// the current radius. The scale cancels the collector's: at 0.25 the member gets 4, which keeps
// its own width at 1. The zero test avoids a division by zero.
void CharacterParent::FitToSqueeze(CharacterController& member) {
    if (!isScalingActive) return;
    if (!charList.empty() && charList.front()) {
        NavMeshAgent* first = AgentOf(*charList.front());
        NavMeshAgent* agent = AgentOf(member);
        if (first && agent) agent->radius = first->radius;
    }
    float sx = characterCollector ? characterCollector->localScale().x : 1;
    member.transform()->SetLocalScale(Vector3(sx != 0 ? 1 / sx : 1, 1, 1));
}

Routine CharacterParent::CharacterSpawner(int spawnAmount, bool fromUpgrade) {
    // The frame's delay means callers see the old count right after starting this, even when the
    // amount is fixed.
    co_await NextFrame();
    int added = 0;
    // Counted as the routine runs: several may have been started in one frame.
    spawnAmount = std::min(spawnAmount, RoomLeft());
    for (int i = 0; i < spawnAmount; ++i) {
        GameObject* go = TakeMember();
        CharacterController* member = go ? go->GetComponent<CharacterController>() : nullptr;
        if (!member) continue;
        // A tiny random offset keeps members that start at the same spot from coinciding exactly.
        go->transform().Translate(Random::onUnitSphere() * 0.05f);
        if (!fromUpgrade) member->StartSystem(activeGunIndex, false);
        FitToSqueeze(*member);
        charList.emplace_back(member);
        ++added;
    }
    // Raised by the members actually added, since a failed TakeMember is skipped. There is no wait
    // between the room check and this line, so another spawner cannot use the same room.
    characterCount += added;
    RefreshCountLabel();
    PunchCountLabel();
    ReCalculateEdges();
}

void CharacterParent::BossCharacterSpawn() {
    // Integer division gives one boss for every three levels: levels 2 to 4 give one, level 5
    // gives two.
    StartRoutine(BossSpawner((StoredBossLevel() + 1) / 3));
}

Routine CharacterParent::BossSpawner(int spawnAmount) {
    co_await NextFrame();
    int added = 0;
    spawnAmount = std::min(spawnAmount, RoomLeft());
    for (int i = 0; i < spawnAmount; ++i) {
        if (!bossCharacter) break;
        GameObject* go =
            gameObject()->scene()->Instantiate(*bossCharacter, characterCollector.get());
        CharacterController* boss = go->GetComponent<CharacterController>();
        if (!boss) continue;
        go->transform().Translate((Vector3(0, 0, 1) + Random::onUnitSphere()) * 0.1f);
        FitToSqueeze(*boss);
        // Every boss but the newest wears full armour; the newest shows the level's
        // stage within its group of three.
        int level = StoredBossLevel();
        // At level 5 two bosses are due: the first gets stage 2, the newest 6 % 3 = 0. Level 20 is
        // a special case, as 21 % 3 would put its newest boss at 0 instead of 2.
        int stage = (level == 20 || i < spawnAmount - 1) ? 2 : (level + 1) % 3;
        boss->SetBossStatus(stage);
        charList.emplace_back(boss);
        bossCharList.emplace_back(boss);
        ++added;
    }
    characterCount += added;
    RefreshCountLabel();
    PunchCountLabel();
    ReCalculateEdges();
}

void CharacterParent::SetBossUpgrade(int upgradeLevel) {
    // Going to level 5 with one boss, 1 < 2 spawns a second; going on to level 6, two are already
    // there and the newest moves to stage 7 % 3 = 1.
    if (static_cast<int>(bossCharList.size()) < (upgradeLevel + 1) / 3) {
        StartRoutine(BossSpawner(1));
    } else if (!bossCharList.empty() && bossCharList.back()) {
        bossCharList.back()->SetBossStatus((upgradeLevel + 1) % 3);
    }
}

void CharacterParent::RemovePlayer(CharacterController* charController) {
    if (!charController) return;
    auto same = [charController](const ObjectRef<CharacterController>& r) {
        return r.get() == charController;
    };
    auto it = std::find_if(charList.begin(), charList.end(), same);
    // A member that already left must not be counted out twice.
    if (it == charList.end()) return;
    // Removed by pointer, preserving the joining order that RemoveLatestMembers relies on. The
    // edges are not recalculated here; that waits for the next spawn or reunion.
    charList.erase(it);
    if (charController->isBoss) std::erase_if(bossCharList, same);
    characterCount -= 1;
    if (characterCount <= 0) {
        isMoving = false;
        if (parentRB) parentRB->SetKinematic(true);
        if (LevelController* level = LevelController::instance.get()) level->LevelFail();
    }
    RefreshCountLabel();
    PunchCountLabel();
}

void CharacterParent::RefreshCountLabel() {
    if (countText) countText->text = std::to_string(characterCount);
    if (countCanvas) {
        // A boss lifts the label by one more unit: 40 members with a boss put it at 3 + 2 + 1 = 6.
        float b = bossCharList.empty() ? 0.0f : 1.0f;
        countCanvas->transform().SetLocalPosition(
            Vector3(0, 3 + static_cast<float>(characterCount) / 20.0f + b, 0));
    }
}

void CharacterParent::PunchCountLabel() {
    Transform* label = countText     ? countText->transform()
                       : countCanvas ? &countCanvas->transform()
                                     : nullptr;
    if (!label) return;
    // The running punch is killed and the scale reset first, otherwise quick successive changes
    // would punch from a half-grown label.
    Tween::Kill(label, false);
    label->SetLocalScale(Vector3(1));
    Tween::PunchScale(*label, Vector3(0.25f), 0.25f, 1, 0.1f);
}

void CharacterParent::CheckReunion() {
    if (isReunion || !isMoving) return;
    isReunion = true;
    StartRoutine(ReunionRoutine());
}

// Larger crowds wait longer before regrouping, 45 members half a second. The list is walked afresh
// after each wait, so members that joined or left meanwhile are handled correctly, and isReunion
// blocks a second run until the end.
Routine CharacterParent::ReunionRoutine() {
    co_await Wait(static_cast<float>(characterCount) / 90.0f);
    for (auto& c : charList)
        if (c) c->Reunion(true);
    co_await Wait(1);
    for (auto& c : charList)
        if (c) c->Reunion(false);
    isReunion = false;
    ReCalculateEdges();
}

// Starting at x0 = 1 the span is 3, so x = 2.5 gives 1.5 / 3 = 0.5. Absolute values make both
// sides of the track behave alike.
float CharacterParent::SqueezeFactor(float x, float x0) {
    float span = kSqueezeDistance - std::fabs(x0);
    // Started right at the squeeze distance: already fully squeezed.
    if (span == 0) return 1;
    return math::Clamp(std::fabs((std::fabs(x) - std::fabs(x0)) / span), 0, 1);
}

Routine CharacterParent::CheckDistanceScale() {
    for (;;) {
        bool crossed = false;
        if (characterCount >= kSqueezeMinCount) {
            Transform* follower = transform()->parent();
            for (auto& c : charList) {
                if (!c) continue;
                Vector3 world = c->transform()->position();
                Vector3 p = follower ? follower->InverseTransformPoint(world) : world;
                if (std::fabs(p.x) >= kSqueezeDistance) {
                    // Recorded only on the first step of a squeeze; repeating it would move the
                    // starting point along with the crowd and hold the factor at 0.
                    if (!crossedLastStep_) scalingStartPos = transform()->localPosition();
                    crossed = true;
                    break;
                }
            }
        }
        isScalingActive = crossed;
        crossedLastStep_ = crossed;
        if (isScalingActive) {
            float t = SqueezeFactor(transform()->localPosition().x, scalingStartPos.x);
            // At t = 0.5 the collector shrinks to 0.625 in x, members are stretched by 1.6 to keep
            // their shape, and the radius drops to 0.3. At t = 1 these are 0.25, 4 and 0.2, so sx
            // stays above zero for the division below.
            float sx = 1 - 0.75f * t;
            if (characterCollector) SetLocalScaleIfChanged(*characterCollector, Vector3(sx, 1, 1));
            for (auto& c : charList) {
                if (!c) continue;
                if (NavMeshAgent* agent = AgentOf(*c)) agent->radius = kAgentRadius - 0.2f * t;
                SetLocalScaleIfChanged(*c->transform(), Vector3(1 / sx, 1, 1));
            }
        } else {
            ResetScales();
        }
        co_await Wait(0.01f);
    }
}

void CharacterParent::ResetScales() {
    if (characterCollector) SetLocalScaleIfChanged(*characterCollector, Vector3(1));
    for (auto& c : charList) {
        if (!c) continue;
        SetLocalScaleIfChanged(*c->transform(), Vector3(1));
        if (NavMeshAgent* agent = AgentOf(*c)) agent->radius = kAgentRadius;
    }
}

void CharacterParent::SetFireSystem(int value) {
    if (value == activeGunIndex) return;
    // Stored as well as passed on, because members joining later are started with this index.
    activeGunIndex = value;
    for (auto& c : charList)
        if (c) c->SetFireSystem(value, true);
}

void CharacterParent::StopFireSystem() {
    for (auto& c : charList)
        if (c) c->StopFireSystem();
}

// Unlike SetFireSystem, this passes the index on even when it is unchanged, and sets the members'
// default gun.
void CharacterParent::ChangeWeaponSet(int gunIndex) {
    activeGunIndex = gunIndex;
    for (auto& c : charList)
        if (c) c->SetDefaultGun(gunIndex);
}

void CharacterParent::ChangeCharacterSet() {
    Scene* scene = gameObject()->scene();
    size_t n = std::min(charList.size(), static_cast<size_t>(std::max(characterCount, 0)));
    for (size_t i = 0; i < n; ++i)
        if (charList[i]) scene->Destroy(charList[i]->gameObject());
    for (auto& b : bossCharList)
        if (b) scene->Destroy(b->gameObject());
    // Members are dropped directly rather than through RemovePlayer, which would fail the level at
    // zero. The count must be 0 before the spawners run, since RoomLeft is computed from it; until
    // the next frame the crowd is empty.
    charList.clear();
    bossCharList.clear();
    characterCount = 0;
    // Members of the old set must not come back from the pool.
    if (PoolController* pool = PoolController::instance.get()) pool->characterPool.clear();
    CharacterSpawn(StoredManpowerLevel(), true);
    BossCharacterSpawn();
}

// Clamped at zero, so a crowd already above the limit yields no room rather than a negative
// amount.
int CharacterParent::RoomLeft() const {
    return std::max(crowdLimit - characterCount, 0);
}

// Adds an existing character at once, without the frame's delay of the spawners. CheckReunion does
// nothing unless the crowd is moving.
void CharacterParent::AddCollectableChar(GameObject* go) {
    CharacterController* member = go ? go->GetComponent<CharacterController>() : nullptr;
    // A full crowd leaves the character where it stands.
    if (!member || RoomLeft() == 0) return;
    go->transform().SetParent(transform(), true);
    member->StartSystem(activeGunIndex, false);
    FitToSqueeze(*member);
    charList.emplace_back(member);
    CheckReunion();
    characterCount += 1;
    RefreshCountLabel();
    PunchCountLabel();
}

}  // namespace hl
