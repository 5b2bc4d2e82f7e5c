/*
 * Turns JSON descriptions of objects into game objects in a scene. Build makes an object, from a
 * template or plain, then sets its pose, components and children, calling itself for each child.
 * Fields that refer to other objects are set aside in deferred_, and ResolveReferences fills them
 * in once the objects they name exist. Faults go to a shared log and mostly do not stop the work,
 * so the log, not the returned pointer, tells whether a build succeeded. Once the log is full, the
 * loops end early.
 */
#include "platform/data/ObjectBuilder.h"

#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"
#include "platform/data/FieldJson.h"
#include "platform/data/FieldReader.h"
#include "platform/data/TemplateLibrary.h"

namespace hl {

namespace {

// A key that Build learns to read must be added here too, or it is reported as unknown.
bool IsObjectKey(std::string_view k) {
    return k == "name" || k == "template" || k == "active" || k == "tag" || k == "layer" ||
           k == "position" || k == "rotation" || k == "scale" || k == "components" ||
           k == "children";
}

}  // namespace

// True for "/a", "a/" and "a//b"; false for "a" and for an empty path. The search for a slash
// comes first, so front and back are not called on an empty view.
bool HasEmptyName(std::string_view path) {
    return path.find('/') != std::string_view::npos &&
           (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos);
}

// For "A/B/C" the root must be named A, and "B/C" is looked up below it. Roots may share a name:
// when one lacks the rest of the path, the search goes on to the next.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    if (HasEmptyName(path)) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Returns null only when the log is already full or j is not an object. After any other fault the
// object is still made, so that its remaining keys are checked in the same pass.
GameObject* ObjectBuilder::Build(const Json& j, const std::string& ptr, Transform* parent,
                                 int depth) {
    if (log_.full()) return nullptr;
    if (!j.is_object()) {
        Error(ptr, "expected an object, got " + DescribeJson(j));
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key()))
            Error(ptr + PointerKey(it.key()), "unknown key " + Quote(it.key()));

    std::string name;
    const auto nameIt = j.find("name");
    if (nameIt == j.end())
        Error(ptr, "missing \"name\"");
    else if (!nameIt->is_string())
        Error(ptr + "/name", "expected a string, got " + DescribeJson(*nameIt));
    else if ((name = nameIt->get<std::string>()).find('/') != std::string::npos)
        Error(ptr + "/name", "a name cannot contain '/' (it separates the names of a path)");

    // When the template cannot be used, go stays null and a plain object takes its place, which
    // lets the components and children below still be read. Without a template library each
    // template name is unknown.
    GameObject* go = nullptr;
    if (const auto t = j.find("template"); t != j.end()) {
        const std::string at = ptr + "/template";
        if (!allowInstances_)
            Error(at, "a template cannot hold an instance of another; refer to it from a field");
        else if (!t->is_string())
            Error(at, "expected a template name, got " + DescribeJson(*t));
        else if (GameObject* src = templates_ ? templates_->Find(t->get<std::string>()) : nullptr)
            go = scene_.Instantiate(*src, parent, false);
        else
            Error(at, "unknown template " + Quote(t->get<std::string>()));
    }
    if (go)
        go->name = name;
    else
        go = scene_.CreateGameObject(name, parent);
    // Only objects without a parent are listed; DestroyAll works from this list.
    if (!parent) roots_.push_back(go);

    if (const auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            go->SetActive(it->get<bool>());
        else
            Error(ptr + "/active", "expected true or false, got " + DescribeJson(*it));
    }
    if (const auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            go->tag = it->get<std::string>();
        else
            Error(ptr + "/tag", "expected a string, got " + DescribeJson(*it));
    }
    if (const auto it = j.find("layer"); it != j.end()) Layer(*go, *it, ptr + "/layer");

    // The pose is local to the parent; a template instance keeps what it does not set.
    std::string sub, why;
    Transform& tr = go->transform();
    if (const auto it = j.find("position"); it != j.end()) {
        // Starts from the present value and is written back only if the JSON reads, so a fault
        // leaves the pose as it was.
        Vector3 p = tr.localPosition();
        if (FieldFromJson(FieldTypeOf<Vector3>(), &p, *it, {}, sub, why))
            tr.SetLocalPosition(p);
        else
            Error(ptr + "/position" + sub, why);
    }
    if (const auto it = j.find("rotation"); it != j.end()) {
        Quaternion q = tr.localRotation();
        if (FieldFromJson(FieldTypeOf<Quaternion>(), &q, *it, {}, sub, why))
            tr.SetLocalRotation(q);
        else
            Error(ptr + "/rotation" + sub, why);
    }
    if (const auto it = j.find("scale"); it != j.end()) {
        Vector3 s = tr.localScale();
        if (FieldFromJson(FieldTypeOf<Vector3>(), &s, *it, {}, sub, why))
            tr.SetLocalScale(s);
        else
            Error(ptr + "/scale" + sub, why);
    }

    if (const auto it = j.find("components"); it != j.end())
        Components(*go, *it, ptr + "/components");

    if (const auto it = j.find("children"); it != j.end()) {
        const std::string at = ptr + "/children";
        // The children would stand at depth + 1, which must stay below kMaxDepth; this bounds the
        // recursion on deeply nested data.
        if (!it->is_array())
            Error(at, "expected an array of objects, got " + DescribeJson(*it));
        else if (depth + 1 >= kMaxDepth)
            Error(at, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        else
            for (size_t i = 0; i < it->size() && !log_.full(); ++i)
                Build((*it)[i], at + PointerIndex(i), &tr, depth + 1);
    }
    return go;
}

// Takes a name or a whole number from 0 to 31. On a fault the object keeps the layer it had.
void ObjectBuilder::Layer(GameObject& go, const Json& j, const std::string& ptr) {
    if (j.is_string()) {
        const int layer = LayerMask::NameToLayer(j.get<std::string>());
        if (layer < 0)
            Error(ptr, "unknown layer " + Quote(j.get<std::string>()));
        else
            go.layer = layer;
        return;
    }
    if (!j.is_number()) {
        Error(ptr, "expected a layer name or number, got " + DescribeJson(j));
        return;
    }
    int layer = 0;
    std::string why;
    if (!ReadInt(j, layer, why))
        Error(ptr, why);
    else if (layer < 0 || layer > 31)
        Error(ptr, "layer " + std::to_string(layer) + " is out of range 0..31");
    else
        go.layer = layer;
}

void ObjectBuilder::Components(GameObject& go, const Json& j, const std::string& ptr) {
    if (!j.is_object()) {
        Error(ptr, "expected an object of component types, got " + DescribeJson(j));
        return;
    }
    for (auto it = j.begin(); it != j.end() && !log_.full(); ++it) {
        const std::string& typeName = it.key();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            Error(ptr + PointerKey(typeName), "unknown component type " + Quote(typeName));
            continue;
        }
        // A template instance already has the template's components: the file overrides them.
        Component* c = nullptr;
        // Compares the exact type and takes the first match, so with several components of one
        // type only the first is overridden.
        for (const auto& have : go.components())
            if (have->type() == type) {
                c = have.get();
                break;
            }
        if (!c) {
            // Only adding needs create: a type without it can still have its fields set when the
            // template brought the component.
            if (!type->create) {
                Error(ptr + PointerKey(typeName),
                      "component type " + Quote(typeName) + " cannot be added from data");
                continue;
            }
            c = go.AddComponent(*type);
        }
        Fields(*c, *type, it.value(), ptr, typeName);
    }
}

// ptr and typeKey come separately so that the full pointer is joined only when it is needed.
void ObjectBuilder::Fields(Component& c, const TypeInfo& type, const Json& j,
                           const std::string& ptr, std::string_view typeKey) {
    if (!j.is_object()) {
        Error(ptr + PointerKey(typeKey), "expected an object of fields, got " + DescribeJson(j));
        return;
    }
    // Pointers are spelled out only for a message or a reference: a scene has thousands of
    // fields, nearly all of them fine.
    std::string sub, why;
    for (auto it = j.begin(); it != j.end() && !log_.full(); ++it) {
        const auto at = [&] { return ptr + PointerKey(typeKey) + PointerKey(it.key()); };
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            Error(at(), "unknown field " + Quote(it.key()) + " of " + type.name);
            continue;
        }
        if (NeedsObjects(*f->type)) {
            // The object referred to may come later in the data, so the field waits. The entry
            // keeps the addresses of the component and of the JSON value, so both must stay in
            // place until ResolveReferences has run. The pointer text is spelled out now because
            // the iterator is gone by then.
            deferred_.push_back({file_, &c, f, &it.value(), at()});
            continue;
        }
        if (!FieldFromJson(*f->type, f->ptr(c), it.value(), {}, sub, why)) Error(at() + sub, why);
    }
}

// Call it once the objects that paths may name are built. findPath decides where a path is looked
// up; template references go to the template library instead.
void ObjectBuilder::ResolveReferences(
    const std::function<GameObject*(std::string_view path)>& findPath) {
    const RefResolver resolve = [&](const Json& ref, std::string& error) -> Object* {
        if (ref.is_string()) {
            const std::string& path = ref.get_ref<const std::string&>();
            GameObject* go = findPath(path);
            if (!go) error = "no object at " + Quote(path);
            return go;
        }
        // The object must hold "template" and nothing else; an extra key falls through to the
        // error below.
        if (ref.is_object() && ref.size() == 1) {
            const auto name = ref.find("template");
            if (name != ref.end() && name->is_string()) {
                GameObject* t = templates_ ? templates_->Find(name->get<std::string>()) : nullptr;
                if (!t) error = "unknown template " + Quote(name->get<std::string>());
                // The field gets the template itself, not an instance of it.
                return t;
            }
        }
        error = "expected a path, {\"template\": name} or null, got " + DescribeJson(ref);
        return nullptr;
    };
    for (const Deferred& d : deferred_) {
        if (log_.full()) break;
        std::string sub, why;
        // The fault is logged under the file stored with the entry, since deferred fields may come
        // from several files.
        if (!FieldFromJson(*d.field->type, d.field->ptr(*d.component), *d.value, resolve, sub, why))
            log_.Add(d.file, d.pointer + sub, why);
    }
    // Cleared even when a full log ended the loop early, so no entry outlives this call.
    deferred_.clear();
}

// The deferred entries go as well, because they point at components of the objects just destroyed.
void ObjectBuilder::DestroyAll() {
    for (GameObject* r : roots_) scene_.DestroyImmediate(r);
    roots_.clear();
    deferred_.clear();
}

}  // namespace hl
