#pragma once
// Templates (prefabs) read from template files: {"templates": [<object>, ...]}, each root a
// template named by its "name". They live in an asset scene, never activated nor woken, and
// are cloned into the game scene by Instantiate or by scene files ("template": "Name").
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/data/DataError.h"

namespace hl {

class TemplateLibrary {
  public:
    TemplateLibrary();
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Reads the files (a file loaded before is skipped). References in them are paths starting
    // at a template's name, or {"template": name}, and resolve across all templates once every
    // file is read. On any error nothing of these files is kept.
    bool Load(const std::vector<std::string>& files, DataErrors& errors);

    // A template by name, or an object inside one by a path from its name ("Zombie/Body").
    GameObject* Find(std::string_view name) const;
    Scene& assets() { return *assets_; }
    const Scene& assets() const { return *assets_; }

  private:
    std::unique_ptr<Scene> assets_;
    std::map<std::string, GameObject*, std::less<>> byName_;
    std::map<std::string, std::string, std::less<>> fileOf_;  // template name -> its file
    std::set<std::string> loaded_;                            // canonical paths
};

}  // namespace hl
