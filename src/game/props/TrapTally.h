#pragma once
// What a level's traps and set-pieces did, for the balance tools: the zombies and crowd members
// each trap caught, and the zombies the packs, bridges and trucks let loose and the crowd shot.
// It exists only once a tool has asked for it (Scene::System<TrapTally>()); the game reports to
// it when it is there and does nothing otherwise. Cleared with the scene.
#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hl {

class Enemy;

class TrapTally final : public SceneSystem {
  public:
    enum class SetPiece : int { Pack = 0, Bridge = 1, Truck = 2 };
    static constexpr int kSetPieceCount = 3;

    struct Trap {
        ObjectRef<GameObject> root;
        std::string kind;  // as a level names it: pit, firewall, firegun, ball, obstacle
        std::string name;
        int zombies = 0;  // caught: dropped, burnt or crushed
        int members = 0;  // crowd members it killed
    };

    // The tally of the scene `go` lives in, when a tool keeps one.
    static TrapTally* Of(const GameObject& go);

    // Whether `go` is the root of a trap: the outermost object with a pit, a fire wall or gun, a
    // moving obstacle or a metal ball (a ball trap's root holds the ball).
    static bool IsTrapRoot(const GameObject& go);
    // The level item kind of a trap root; empty for anything else.
    static std::string KindOf(const GameObject& root);

    // A shot of a fire gun: what it burns or kills counts for the gun's trap.
    void Fired(GameObject& shot, GameObject& gun);
    // `part` (a pit, a fire shot, a ball, an obstacle) caught a zombie or killed a member.
    void ZombieCaught(GameObject& part);
    void MemberLost(GameObject& part);
    // A set-piece let `zombie` loose at the crowd.
    void Released(SetPiece piece, Enemy& zombie);
    // `zombie` died; `shot` when the crowd's fire killed it (or the truck it rode).
    void ZombieDied(const Enemy& zombie, bool shot);

    // Every trap of the scene with what it did, in hierarchy order.
    std::vector<Trap> Traps(const Scene& scene) const;
    int released(SetPiece piece) const { return released_[static_cast<size_t>(piece)]; }
    int killed(SetPiece piece) const { return killed_[static_cast<size_t>(piece)]; }

    void Clear(Scene&) override;

  private:
    Trap* TrapOf(GameObject& part);

    std::vector<Trap> caught_;
    std::vector<std::pair<ObjectRef<GameObject>, ObjectRef<GameObject>>> shots_;  // shot, gun
    std::vector<std::pair<ObjectRef<Enemy>, SetPiece>> loose_;
    std::array<int, kSetPieceCount> released_{};
    std::array<int, kSetPieceCount> killed_{};
};

}  // namespace hl
