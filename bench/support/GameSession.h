#pragma once
// The game's own scene as the headless host runs it, for the benchmarks: a save store in a
// temporary folder, the services of a headless run, data/scenes/game.json loaded and reloaded
// into the next level whenever the game asks, and fixed 1/60 s frames.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hl {

class Scene;

class GameSession {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the scene to play `level` (1-based, through the stored level counter) with chance
    // seeded by `seed`. False with a message when anything fails to load.
    bool Open(int level, uint64_t seed, std::string& error);

    Scene& scene();
    size_t objectCount() const;
    // One headless frame.
    void Frame();
    // Runs frames (Frame() unless `frame` is given) until the level is ready and starts it as
    // the start button does; false when it does not become ready within a minute of game time.
    bool StartLevel(const std::function<void()>& frame = {});
    // Adds members, as upgrades and gates do, until the crowd has `count`, past the game's cap
    // if need be (done on the frame after the call).
    void GrowCrowd(int count);
    // Wins the level now: the next reload plays the level after it.
    void EndLevel();
    // Asks for the scene's reload, then runs frames until it has reloaded; false after a minute
    // without.
    bool FinishLevel(const std::function<void()>& frame = {});

    // What is alive now (a walk over the scene, not to be timed).
    int members() const;
    int zombies() const;
    int bullets() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
