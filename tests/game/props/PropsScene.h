#pragma once
// A trap test scene: the game's world with the real trap templates.
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/CharacterController.h"
#include "game/enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/GameWorldFixture.h"

namespace hl::test {

class PropsScene : public GameWorldFixture {
  protected:
    bool LoadProps(std::string_view objects = "") { return LoadWorld({"props.json"}, 1, objects); }

    // A template placed as a level places it: at a point, turned by yaw degrees about up.
    GameObject& Place(std::string_view name, const Vector3& at = Vector3(0, 0, 0), float yaw = 0) {
        GameObject* t = templates.Find(name);
        if (!t) ADD_FAILURE() << "no template " << name;
        return *scene.Instantiate(*t, at, math::Euler(Vector3(0, yaw, 0)));
    }
    CharacterController& Member(const Vector3& at) {
        return *Place("Character0", at).GetComponent<CharacterController>();
    }
    // A zombie running along its facing (yaw) at `speed`, through its first frame.
    Enemy& Zombie(const Vector3& at, float yaw = 180, float speed = 4) {
        Enemy& e = *Place("ZombieNormal", at, yaw).GetComponent<Enemy>();
        Step();
        e.SetDefaults(3, speed, false, true);
        return e;
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    template <class T>
    T& Comp(GameObject& root, std::string_view path) {
        Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
        if (!t) ADD_FAILURE() << "no object " << path << " under " << root.name;
        T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
        if (!c) ADD_FAILURE() << "no component on " << path;
        return *c;
    }
    static Transform& Child(GameObject& root, std::string_view path) {
        Transform* t = root.transform().Find(path);
        if (!t) ADD_FAILURE() << "no object " << path << " under " << root.name;
        return *t;
    }
};

// Counts objects with a tag as they appear, frame by frame, though they are destroyed later.
class AppearanceCounter {
  public:
    AppearanceCounter(Scene& scene, std::string tag) : scene_(scene), tag_(std::move(tag)) {}
    // Call once per frame; returns how many appeared since the last call.
    int Update() {
        std::vector<ObjectRef<GameObject>> now;
        int appeared = 0;
        for (GameObject* go : scene_.FindGameObjectsWithTag(tag_)) {
            bool known = false;
            for (auto& seen : seen_) known = known || seen.get() == go;
            if (!known) ++appeared;
            now.emplace_back(go);
        }
        seen_ = std::move(now);
        total += appeared;
        return appeared;
    }
    int total = 0;

  private:
    Scene& scene_;
    std::string tag_;
    std::vector<ObjectRef<GameObject>> seen_;
};

}  // namespace hl::test
