#pragma once
// A scene file as read from disk, before anything is built from it: its JSON, the template
// files it names, and command-line overrides of its values.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace hl {

class SceneDocument {
  public:
    // Null with errors when the file cannot be read or is not valid JSON.
    static std::unique_ptr<SceneDocument> Read(const std::string& path, DataErrors& errors);
    static std::unique_ptr<SceneDocument> FromText(std::string_view text, std::string fileName,
                                                   DataErrors& errors);

    const std::string& file() const { return file_; }
    Json& json() { return json_; }
    const Json& json() const { return json_; }

    // The "templates" entries, relative to this file's folder.
    std::vector<std::string> TemplateFiles() const;

    // "Object.Component.field=value": Object is a path "A/B" from a root, or a bare name found
    // depth first; the value is JSON, or else plain text. The component must be listed on the
    // object in the file (or the object be a template instance, whose listed components
    // override the template's). The value's type is checked at load like any field.
    // Errors have the file "--set" and the assignment as pointer.
    bool ApplyOverride(std::string_view assignment, DataErrors& errors);

  private:
    SceneDocument(Json json, std::string file) : json_(std::move(json)), file_(std::move(file)) {}
    Json* FindObject(std::string_view pathOrName);

    Json json_;
    std::string file_;
};

}  // namespace hl
