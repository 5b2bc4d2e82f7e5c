#pragma once
// Builds GameObjects from the object form shared by scene and template files:
//   {"name", "template"?, "active", "tag", "layer", "position", "rotation", "scale",
//    "components": {"Type": {"field": value}}, "children": [...]}
// in two passes: objects, components and plain fields first, then references and event
// lists, once every object of the load exists. The caller holds activation back meanwhile, so
// nothing runs while building, and destroys what was built when errors were found.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace hl {

class TemplateLibrary;

class ObjectBuilder {
  public:
    // Deeper hierarchies are refused: no real scene comes near, and walks stay shallow.
    static constexpr int kMaxDepth = 64;

    ObjectBuilder(Scene& scene, DataErrorLog& log, const TemplateLibrary* templates)
        : scene_(scene), log_(log), templates_(templates) {}

    // The file the next objects come from; whether they may be template instances.
    void SetFile(const std::string& file, bool allowInstances) {
        file_ = file;
        allowInstances_ = allowInstances;
    }
    // One object and its children from j (at pointer in the file); null when j is no object.
    GameObject* Build(const Json& j, const std::string& pointer, Transform* parent = nullptr,
                      int depth = 0);
    // Sets components of an object built before (a part of a template instance) as a file's
    // "components" would; references among them resolve with the second pass.
    void Override(GameObject& go, const Json& components, const std::string& pointer) {
        Components(go, components, pointer);
    }
    // Second pass. findPath turns a path of names into an object of the load (or null);
    // {"template": name} names a template of the library.
    void ResolveReferences(const std::function<GameObject*(std::string_view path)>& findPath);

    const std::vector<GameObject*>& roots() const { return roots_; }
    void DestroyAll();

  private:
    struct Deferred {
        std::string file;
        Component* component;
        const FieldInfo* field;
        const Json* value;
        std::string pointer;
    };

    void Error(const std::string& pointer, std::string message) {
        log_.Add(file_, pointer, std::move(message));
    }
    void Components(GameObject& go, const Json& j, const std::string& pointer);
    // The fields of c from j, at pointer + the key typeKey.
    void Fields(Component& c, const TypeInfo& type, const Json& j, const std::string& pointer,
                std::string_view typeKey);
    void Layer(GameObject& go, const Json& j, const std::string& pointer);

    Scene& scene_;
    DataErrorLog& log_;
    const TemplateLibrary* templates_;
    std::string file_;
    bool allowInstances_ = true;
    std::vector<GameObject*> roots_;
    std::vector<Deferred> deferred_;
};

// The object at a path of names from one of roots ("Spinner/Arm"; a bare name is a root).
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path);
// "A/", "/A" and "A//B": a path with a missing name, which names nothing.
bool HasEmptyName(std::string_view path);

}  // namespace hl
