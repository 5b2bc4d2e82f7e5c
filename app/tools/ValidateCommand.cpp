#include "ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StringTable.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/services/ServiceConfig.h"

namespace hl {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> JsonFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().lexically_normal().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Canonical(const std::string& file) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(file, ec);
    return ec ? file : p.string();
}

// Builds a scene file into a scene that never wakes: every value and reference is checked,
// nothing runs. Returns the template files it names.
std::vector<std::string> CheckScene(const std::string& file, DataErrors& errors) {
    std::unique_ptr<SceneDocument> doc = SceneDocument::Read(file, errors);
    if (!doc) return {};
    std::vector<std::string> templateFiles = doc->TemplateFiles();
    TemplateLibrary templates;
    if (!templates.Load(templateFiles, errors)) return templateFiles;
    Scene scene(true);
    LoadScene(scene, *doc, templates, errors);
    return templateFiles;
}

// Every scene and demo with the templates and levels it names, and every level besides.
void CheckScenesAndLevels(const fs::path& data, DataErrors& errors, int& files) {
    std::set<std::string> checkedLevels;
    std::vector<std::string> kit;  // the game scene's templates, for levels it does not list
    for (const char* folder : {"scenes", "demos"}) {
        for (const std::string& scene : JsonFiles(data / folder)) {
            ++files;
            for (const std::string& t : CheckScene(scene, errors)) {
                const std::string key = Canonical(t);
                if (key.find("/levels/") != std::string::npos)
                    checkedLevels.insert(key);
                else if (std::string(folder) == "scenes" &&
                         std::find(kit.begin(), kit.end(), t) == kit.end())
                    kit.push_back(t);
            }
        }
    }

    // A level no scene lists yet is still checked, against the game's templates.
    for (const std::string& level : JsonFiles(data / "levels")) {
        ++files;
        if (checkedLevels.count(Canonical(level))) continue;
        std::vector<std::string> list = kit;
        list.push_back(level);
        TemplateLibrary templates;
        DataErrors mine;
        templates.Load(list, mine);
        // Errors of the kit were reported with its scene already.
        for (DataError& e : mine)
            if (Canonical(e.file) == Canonical(level)) errors.push_back(std::move(e));
    }
}

}  // namespace

int RunValidate(const std::string& dataFolder, std::ostream& out, std::ostream& err) {
    TypeRegistry& registry = TypeRegistry::Get();
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);

    const fs::path data(dataFolder);
    DataErrors errors;
    int files = 0;

    // The texts first: the other files name theirs by key. Reading checks that every text has
    // every language.
    ++files;
    std::unique_ptr<StringTable> strings =
        StringTable::Read((data / "strings.json").string(), errors);
    ScopedStringTable installStrings(strings.get());

    if (strings)
        CheckScenesAndLevels(data, errors, files);
    else
        errors.push_back({data.string(), "",
                          "the scenes, templates and levels name their texts in strings.json "
                          "and are checked once it reads"});

    ++files;
    ServiceConfig config;
    ServiceConfig::Load((data / "services.json").string(), config, errors);

    // The same fault reached through two scenes is one fault.
    std::vector<std::string> lines;
    for (const DataError& e : errors) {
        std::string line = e.ToString();
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    if (!lines.empty()) {
        for (const std::string& line : lines) err << line << '\n';
        err << "validate: " << lines.size() << (lines.size() == 1 ? " error" : " errors")
            << " in the data under " << data.string() << '\n';
        return 2;
    }
    out << "validate: " << files << " data files checked, no errors\n";
    return 0;
}

}  // namespace hl
