/*
 * Loads template files in two stages, reading every file before building any object, so that a bad
 * file stops the load before the asset scene is touched. Plain templates are built first and their
 * references resolved; level files are then expanded into object descriptions and built as
 * templates too. Both kinds land in `byName_` and `fileOf_`, which Find and the duplicate checks
 * read. One error anywhere takes back what the call added, and only a clean run marks its files as
 * loaded.
 */
#include "platform/data/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/data/LevelBuilder.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/SceneDocument.h"

namespace hl {

namespace {

// Gives different spellings of one path the same key, so "a/../b.json" and "b.json" count as one
// file. Parts of the path that don't exist are allowed; if the lookup itself fails, the path is
// made absolute and tidied as text only.
std::string Canonical(const std::string& file) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
    if (ec) p = std::filesystem::absolute(file, ec).lexically_normal();
    return p.string();
}

}  // namespace

TemplateLibrary::TemplateLibrary() : assets_(std::make_unique<Scene>(true)) {}

TemplateLibrary::~TemplateLibrary() = default;

// Splits at the first slash: "Zombie/Body" looks up "Zombie" and then searches for "Body" below
// its transform, where any further slashes are left to Transform::Find. Without a slash,
// `substr(0, npos)` is the whole name and the template root is returned. An unknown template or
// part gives null.
GameObject* TemplateLibrary::Find(std::string_view name) const {
    if (HasEmptyName(name)) return nullptr;
    const size_t slash = name.find('/');
    const auto it = byName_.find(name.substr(0, slash));
    if (it == byName_.end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    Transform* t = it->second->transform().Find(name.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

bool TemplateLibrary::Load(const std::vector<std::string>& files, DataErrors& errors) {
    DataErrorLog log(errors);
    std::vector<std::unique_ptr<SceneDocument>> docs;
    // Compact levels, built after the other templates: their pieces are instances of those.
    std::vector<std::unique_ptr<SceneDocument>> levelDocs;
    std::vector<std::string> keys;
    bool unreadable = false;  // a file that is not JSON, or not a template list
    for (const std::string& file : files) {
        std::string key = Canonical(file);
        // `loaded_` covers earlier calls and `keys` this one, as nothing enters `loaded_` before
        // the end. A file listed twice would otherwise report its own templates as duplicates.
        if (loaded_.count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        std::unique_ptr<SceneDocument> doc = SceneDocument::Read(file, errors);
        if (!doc) {
            unreadable = true;
            continue;
        }
        const Json& root = doc->json();
        if (IsLevelFile(root)) {
            levelDocs.push_back(std::move(doc));
            keys.push_back(std::move(key));
            continue;
        }
        // Errors may already hold entries from other files, so this file is judged by whether the
        // count grows from here.
        const size_t before = errors.size();
        if (!root.is_object()) {
            log.Add(file, "",
                    "expected an object {\"templates\": [...]}, got " + DescribeJson(root));
            unreadable = true;
            continue;
        }
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "templates")
                log.Add(file, PointerKey(it.key()), "unknown key '" + it.key() + "'");
        const auto list = root.find("templates");
        if (list == root.end())
            log.Add(file, "", "missing \"templates\"");
        else if (!list->is_array())
            log.Add(file, "/templates", "expected an array of objects, got " + DescribeJson(*list));
        if (errors.size() > before) unreadable = true;
        keys.push_back(std::move(key));
        docs.push_back(std::move(doc));
    }
    // Every file has been looked at by now, so one run reports the faults of them all. No object
    // or name exists yet, so there is nothing to undo.
    if (unreadable) return false;
    const size_t readErrors = errors.size();
    bool templatesFailed = false;

    ObjectBuilder builder(*assets_, log, this);
    std::vector<std::string> added;
    for (const auto& doc : docs) {
        builder.SetFile(doc->file(), false);
        const Json& list = doc->json()["templates"];
        for (size_t i = 0; i < list.size() && !log.full(); ++i) {
            const std::string at = "/templates" + PointerIndex(i);
            GameObject* t = builder.Build(list[i], at);
            if (!t) continue;
            // `fileOf_` holds the templates of earlier calls as well as those registered a few
            // lines below, so a clash is found within a file, between files and between calls. The
            // first definition keeps the name.
            if (auto it = fileOf_.find(t->name); it != fileOf_.end()) {
                log.Add(doc->file(), at + "/name",
                        "template '" + t->name + "' is already defined in " + it->second);
                continue;
            }
            byName_[t->name] = t;
            fileOf_[t->name] = doc->file();
            added.push_back(t->name);
        }
    }
    // Waits until every plain template is registered, so a reference may point to a template
    // further down the list or in a later file.
    builder.ResolveReferences([this](std::string_view path) { return Find(path); });
    templatesFailed = errors.size() > readErrors;

    // Levels are built even after faults of their own items, to find the rest of them; not
    // after faults of the other templates, of which their pieces are instances.
    ObjectBuilder levelBuilder(*assets_, log, this);
    std::vector<std::unique_ptr<LevelExpansion>> levels;  // alive until references resolve
    // Tells an unknown path (-1) from an object that exists but has no children (0).
    const auto childCount = [this](const std::string& path) {
        const GameObject* go = Find(path);
        return go ? static_cast<int>(go->transform().childCount()) : -1;
    };
    if (!templatesFailed) {
        for (const auto& doc : levelDocs) {
            const std::string& file = doc->file();
            auto level = std::make_unique<LevelExpansion>();
            ExpandLevel(doc->json(), file, *level, log, childCount);
            if (level->object.is_null()) continue;
            // Taken after ExpandLevel, so the pointers of errors logged during the expansion are
            // left as they are; only those from building, overriding and resolving are translated
            // below.
            const size_t first = errors.size();
            levelBuilder.SetFile(file, true);
            GameObject* t = levelBuilder.Build(level->object, "");
            // Values for parts of the pieces' templates, deeper than the pieces' roots.
            for (size_t i = 0; t && i < level->childValues.size(); ++i) {
                const LevelExpansion::ChildValues& cv = level->childValues[i];
                const std::string at = LevelExpansion::ChildPointer(i);
                if (Transform* part = t->transform().Find(cv.path))
                    levelBuilder.Override(*part->gameObject(), cv.components, at);
                else
                    log.Add(file, at, "no part " + Quote(cv.path) + " in the level");
            }
            if (t) {
                if (auto it = fileOf_.find(t->name); it != fileOf_.end()) {
                    log.Add(file, "/level",
                            "template '" + t->name + "' is already defined in " + it->second);
                } else {
                    byName_[t->name] = t;
                    fileOf_[t->name] = file;
                    added.push_back(t->name);
                }
            }
            // Has to run before the loop below, so that errors in references are translated to the
            // level's own items too.
            levelBuilder.ResolveReferences([this](std::string_view path) { return Find(path); });
            // Name the level's own items rather than the objects made from them.
            for (size_t i = first; i < errors.size(); ++i)
                if (errors[i].file == file)
                    errors[i].pointer = level->SourcePointer(errors[i].pointer);
            levels.push_back(std::move(level));
        }
    }
    // The names go before the objects, so the maps don't keep pointers to destroyed objects.
    // Levels are destroyed before the templates their pieces were made from, the reverse of the
    // building order.
    if (log.any()) {
        for (const std::string& name : added) {
            byName_.erase(name);
            fileOf_.erase(name);
        }
        levelBuilder.DestroyAll();
        builder.DestroyAll();
        return false;
    }
    // Reached only without errors, so a file that failed can be loaded again by a later call.
    loaded_.insert(keys.begin(), keys.end());
    return true;
}

}  // namespace hl
