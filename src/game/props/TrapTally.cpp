/*
 * Credits catches and deaths to traps and set-pieces. A reported part is traced to its outermost
 * trap, by way of the gun if it is a recorded shot, and counted in caught_, which gains an entry
 * on a trap's first report. Zombies let loose wait in loose_ until their first death, which may
 * raise killed_. Traps walks the scene and merges in the counts, so a trap without a catch shows
 * zeros.
 */
#include "game/props/TrapTally.h"

#include <algorithm>

#include "game/enemies/Enemy.h"
#include "game/props/FirewallGun.h"
#include "game/props/FirewallSystem.h"
#include "game/props/MetalBall.h"
#include "game/props/MovingObstacle.h"
#include "game/props/PoolSystem.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {

// Looks at direct children only; a ball nested deeper does not make this object a trap.
bool HasBallChild(const GameObject& go) {
    const Transform& t = go.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject()->GetComponent<MetalBall>()) return true;
    return false;
}

bool IsTrap(const GameObject& go) {
    return go.GetComponent<PoolSystem>() || go.GetComponent<FirewallSystem>() ||
           go.GetComponent<FirewallGun>() || go.GetComponent<MovingObstacle>() ||
           go.GetComponent<MetalBall>() || HasBallChild(go);
}

// The outermost trap `go` belongs to, or null.
GameObject* OutermostTrap(const GameObject& go) {
    GameObject* found = nullptr;
    // Goes on past the first match, so a gun below a FirewallSystem yields the system's object.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (IsTrap(*t->gameObject())) found = t->gameObject();
    return found;
}

}  // namespace

TrapTally* TrapTally::Of(const GameObject& go) {
    Scene* scene = go.scene();
    return scene ? scene->FindSystem<TrapTally>() : nullptr;
}

bool TrapTally::IsTrapRoot(const GameObject& go) {
    return OutermostTrap(go) == &go;
}

std::string TrapTally::KindOf(const GameObject& root) {
    // The first match wins: an object with both a FirewallSystem and a FirewallGun is a
    // "firewall".
    if (root.GetComponent<PoolSystem>()) return "pit";
    if (root.GetComponent<FirewallSystem>()) return "firewall";
    if (root.GetComponent<FirewallGun>()) return "firegun";
    if (root.GetComponent<MovingObstacle>()) return "obstacle";
    if (root.GetComponent<MetalBall>() || HasBallChild(root)) return "ball";
    return "";
}

TrapTally::Trap* TrapTally::TrapOf(GameObject& part) {
    GameObject* from = &part;
    // If the gun is gone, the search starts from the shot itself.
    for (const auto& [shot, gun] : shots_)
        if (shot.get() == &part && gun.get()) from = gun.get();
    GameObject* root = OutermostTrap(*from);
    if (!root) return nullptr;
    for (Trap& t : caught_)
        if (t.root.get() == root) return &t;
    caught_.push_back({root, KindOf(*root), root->name, 0, 0});
    // Points into caught_, so a later push_back may invalidate it; callers use it at once.
    return &caught_.back();
}

void TrapTally::Fired(GameObject& shot, GameObject& gun) {
    // Forgets destroyed shots on each new one, which keeps the list from growing through a level.
    std::erase_if(shots_, [](const auto& s) { return !s.first.get(); });
    shots_.emplace_back(&shot, &gun);
}

void TrapTally::ZombieCaught(GameObject& part) {
    if (Trap* t = TrapOf(part)) ++t->zombies;
}

void TrapTally::MemberLost(GameObject& part) {
    if (Trap* t = TrapOf(part)) ++t->members;
}

void TrapTally::Released(SetPiece piece, Enemy& zombie) {
    // The enum value is the array index, so a new SetPiece must also raise kSetPieceCount.
    ++released_[static_cast<size_t>(piece)];
    loose_.emplace_back(&zombie, piece);
}

void TrapTally::ZombieDied(const Enemy& zombie, bool shot) {
    // Its first death only: a pooled zombie comes back as a spawner's.
    const auto it = std::find_if(loose_.begin(), loose_.end(),
                                 [&](const auto& l) { return l.first.get() == &zombie; });
    if (it == loose_.end()) return;
    if (shot) ++killed_[static_cast<size_t>(it->second)];
    // Erased whatever the cause, so a zombie lost to a trap is not counted as shot later.
    loose_.erase(it);
}

std::vector<TrapTally::Trap> TrapTally::Traps(const Scene& scene) const {
    std::vector<Trap> traps;
    scene.ForEachObject([&](GameObject& go) {
        if (!IsTrapRoot(go)) return;
        Trap t{&go, KindOf(go), go.name, 0, 0};
        for (const Trap& c : caught_)
            if (c.root.get() == &go) {
                t.zombies = c.zombies;
                t.members = c.members;
            }
        traps.push_back(std::move(t));
    });
    return traps;
}

void TrapTally::Clear(Scene&) {
    caught_.clear();
    shots_.clear();
    loose_.clear();
    released_ = {};
    killed_ = {};
}

}  // namespace hl
