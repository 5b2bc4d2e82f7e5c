#pragma once
// A test scene with every game type registered.
#include <string_view>

#include "game/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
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

// The same with the save store in memory, in use for the whole test.
class CrowdStoreFixture : public CrowdFixture {
  protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        SaveStore::Use(&store);
    }
    void TearDown() override {
        CrowdFixture::TearDown();
        SaveStore::Use(nullptr);
    }
    MemoryStore store;
};

}  // namespace hl::test
