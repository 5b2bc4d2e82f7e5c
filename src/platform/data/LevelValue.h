#pragma once
// A value that a level item gives a placed object: a text, a list, a template reference, or a
// value copied from the level file as written. Item kinds build these without seeing the data
// files' JSON type.
#include <memory>
#include <string>
#include <vector>

namespace hl {

class LevelValue {
  public:
    LevelValue();  // null
    LevelValue(const char* text);
    LevelValue(std::string text);
    static LevelValue List(const std::vector<LevelValue>& items);
    static LevelValue Texts(const std::vector<std::string>& texts);
    // {"template": name}: a reference to a loaded template.
    static LevelValue Template(const std::string& name);

    // Makes this value an object (when it is none) and sets key in it.
    LevelValue& Set(const std::string& key, const LevelValue& value);
    bool IsNull() const;

  private:
    friend struct LevelValueAccess;
    struct Data;
    std::shared_ptr<const Data> data_;
};

}  // namespace hl
