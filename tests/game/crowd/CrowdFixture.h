#pragma once
// A test scene with every game type registered.
#include <string_view>

#include "game/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "support/SceneFixture.h"

namespace hl::test {

class CrowdFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterGameTypes(TypeRegistry::Get());
    }
    GameObject& Get(std::string_view path) {
        GameObject* go = scene.Find(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        return *go;
    }
    template <class T>
    T& Comp(std::string_view path) {
        T* c = Get(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
};

}  // namespace hl::test
