/*
 * Parses scene text into a JSON tree and changes values in it on request, before anything is built
 * from it. Read passes the file's bytes to FromText, so text from disk and from memory take the
 * same path. Parsing checks syntax but not shape, so the lookups test the kind of a value before
 * going into it. An override checks its names against the tree and the type registry and writes
 * last, so a refused one leaves the tree as it was.
 */
#include "platform/data/SceneDocument.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/TypeInfo.h"

namespace hl {

namespace {

bool NameIs(const Json& object, std::string_view name) {
    if (!object.is_object()) return false;
    const auto it = object.find("name");
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == name;
}

// The result points into the document itself, so a write through it changes the tree that is built
// later.
Json* Children(Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::unique_ptr<SceneDocument> SceneDocument::Read(const std::string& path, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "", std::string("cannot read the file: ") + std::strerror(errno)});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path, errors);
}

std::unique_ptr<SceneDocument> SceneDocument::FromText(std::string_view text, std::string fileName,
                                                       DataErrors& errors) {
    Json json;
    std::string error;
    if (!ParseJson(text, json, error)) {
        errors.push_back({fileName, "", error});
        return nullptr;
    }
    return std::unique_ptr<SceneDocument>(new SceneDocument(std::move(json), std::move(fileName)));
}

std::vector<std::string> SceneDocument::TemplateFiles() const {
    std::vector<std::string> out;
    if (!json_.is_object()) return out;
    const auto list = json_.find("templates");
    if (list == json_.end() || !list->is_array()) return out;
    const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    // Entries that are no strings are passed over here; CheckShape reports them at load. In
    // "scenes/a.json" the entry "../templates/x.json" joins to "scenes/../templates/x.json" and
    // normalizes to "templates/x.json".
    for (const Json& entry : *list)
        if (entry.is_string())
            out.push_back((folder / entry.get<std::string>()).lexically_normal().string());
    return out;
}

Json* SceneDocument::FindObject(std::string_view path) {
    Json* roots = Children(json_, "objects");
    if (!roots) return nullptr;
    if (path.find('/') == std::string_view::npos) {
        // A parent is tested before its children, and one root's whole subtree before the next
        // root: with roots A (child B) and B, the name "B" gives A's child.
        std::function<Json*(Json&)> walk = [&](Json& o) -> Json* {
            if (NameIs(o, path)) return &o;
            if (Json* kids = Children(o, "children"))
                for (Json& k : *kids)
                    if (Json* f = walk(k)) return f;
            return nullptr;
        };
        for (Json& r : *roots)
            if (Json* f = walk(r)) return f;
        return nullptr;
    }
    // A path: the first name is a root's, each next one a child's.
    std::function<Json*(Json&, std::string_view)> down = [&](Json& o,
                                                             std::string_view rest) -> Json* {
        // For "A/B/C" the root A is matched further down and this gets "B/C": head "B", tail "C",
        // then head "C" with an empty tail, which ends the walk at C.
        if (rest.empty()) return &o;
        const size_t slash = rest.find('/');
        const std::string_view head = rest.substr(0, slash);
        const std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
        if (Json* kids = Children(o, "children"))
            for (Json& k : *kids)
                if (NameIs(k, head)) return down(k, tail);
        return nullptr;
    };
    const size_t slash = path.find('/');
    for (Json& r : *roots)
        if (NameIs(r, path.substr(0, slash)))
            if (Json* f = down(r, path.substr(slash + 1))) return f;
    return nullptr;
}

bool SceneDocument::ApplyOverride(std::string_view assignment, DataErrors& errors) {
    const auto fail = [&](std::string message) {
        errors.push_back({"--set", std::string(assignment), std::move(message)});
        return false;
    };
    const char* form = "expected Object.Component.field=value";
    // The first "=" ends the target, and dots are searched from its right, so a value may hold
    // both and an object name may hold dots. "A/B.Light.range=2.5" has dot 3 and lastDot 9.
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) return fail(form);
    const std::string_view target = assignment.substr(0, eq);
    const std::string_view text = assignment.substr(eq + 1);
    const size_t lastDot = target.rfind('.');
    // A dot at 0 must be refused before the next search, whose start lastDot - 1 would wrap
    // around.
    if (lastDot == std::string_view::npos || lastDot == 0) return fail(form);
    const size_t dot = target.rfind('.', lastDot - 1);
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == lastDot ||
        lastDot + 1 == target.size())
        return fail(form);
    const std::string_view objectName = target.substr(0, dot);
    const std::string component(target.substr(dot + 1, lastDot - dot - 1));
    const std::string field(target.substr(lastDot + 1));

    Json* object = FindObject(objectName);
    if (!object) return fail("no object " + Quote(objectName) + " in " + file_);
    const TypeInfo* type = TypeRegistry::Get().Find(component);
    if (!type) return fail("unknown component type " + Quote(component));
    auto comps = object->find("components");
    // A template instance need not list the component: the write at the end creates the entry, and
    // "components" too when absent.
    const bool listed = comps != object->end() && comps->is_object() && comps->contains(component);
    if (!listed && !object->contains("template"))
        return fail(Quote(objectName) + " has no component " + component + " in " + file_);
    if (comps != object->end() && !comps->is_object())
        return fail("the components of " + Quote(objectName) + " are not an object in " + file_);
    if (listed && !(*comps)[component].is_object())
        return fail("the fields of " + component + " on " + Quote(objectName) +
                    " are not an object in " + file_);
    if (!type->FindField(field)) return fail("unknown field " + Quote(field) + " of " + component);

    Json value;
    std::string ignored;
    // Valid JSON keeps its type, so 2.5 becomes a number; a bare word like red does not parse and
    // is stored as a string.
    if (!ParseJson(text, value, ignored)) value = std::string(text);
    (*object)["components"][component][field] = std::move(value);
    return true;
}

}  // namespace hl
