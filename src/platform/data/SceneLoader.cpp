/*
 * Turns a parsed scene file into live objects, all or nothing. The file's own keys are checked
 * first, while the scene is still untouched; then an ObjectBuilder makes the objects and resolves
 * their references between BeginLoad and EndLoad. The log gathers the errors of each stage and
 * decides whether the objects stay.
 */
#include "platform/data/SceneLoader.h"

#include "platform/data/ObjectBuilder.h"

namespace hl {

namespace {

// The file's own keys, before any object is built.
void CheckShape(const Json& root, const std::string& file, DataErrorLog& log) {
    if (!root.is_object()) {
        log.Add(file, "", "expected an object {\"objects\": [...]}, got " + DescribeJson(root));
        return;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "templates" && it.key() != "objects")
            log.Add(file, PointerKey(it.key()), "unknown key '" + it.key() + "'");
    if (const auto list = root.find("templates"); list != root.end()) {
        if (!list->is_array())
            log.Add(file, "/templates",
                    "expected an array of file names, got " + DescribeJson(*list));
        else
            for (size_t i = 0; i < list->size(); ++i)
                if (!(*list)[i].is_string())
                    log.Add(file, "/templates" + PointerIndex(i),
                            "expected a file name, got " + DescribeJson((*list)[i]));
    }
    if (const auto list = root.find("objects"); list != root.end() && !list->is_array())
        log.Add(file, "/objects", "expected an array of objects, got " + DescribeJson(*list));
}

}  // namespace

bool LoadScene(Scene& scene, const SceneDocument& doc, const TemplateLibrary& templates,
               DataErrors& errors) {
    DataErrorLog log(errors);
    const Json& root = doc.json();
    CheckShape(root, doc.file(), log);
    // Past this point "objects", when present, is known to be an array.
    if (log.any()) return false;
    const auto objects = root.find("objects");
    // A file without "objects" is a valid scene that adds nothing.
    if (objects == root.end()) return true;

    // Held back: no Awake runs until every object of the file exists and is set.
    scene.BeginLoad();
    ObjectBuilder builder(scene, log, &templates);
    builder.SetFile(doc.file(), true);
    for (size_t i = 0; i < objects->size() && !log.full(); ++i)
        builder.Build((*objects)[i], "/objects" + PointerIndex(i));
    builder.ResolveReferences(
        [&builder](std::string_view path) { return FindByPath(builder.roots(), path); });
    const bool ok = !log.any();
    // Must come before EndLoad, which lets the held objects wake: destroyed first, none of them
    // runs. EndLoad follows on failure too, to close BeginLoad.
    if (!ok) builder.DestroyAll();
    scene.EndLoad();
    return ok;
}

}  // namespace hl
