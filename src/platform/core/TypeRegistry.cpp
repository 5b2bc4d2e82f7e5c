/*
 * Stores descriptions of component types and enumerations and finds them again by name or C++
 * type. The descriptions live in deques and the lookup maps hold plain pointers to them, which
 * stay valid because a deque does not move its elements when it grows at the end. Add and AddEnum
 * return a new or existing description for the caller to fill; a failed Find gives null.
 */
#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeInfo.h"

namespace hl {

// When two names share a value, the first listed is returned.
const std::string* EnumInfo::NameOf(int value) const {
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view n, int& out) const {
    for (auto& [name, v] : values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The pointers lead into methods and go stale when Add clears that vector on registering again.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
    std::vector<const MethodInfo*> out;
    for (auto& m : methods)
        if (m.name == n) out.push_back(&m);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    // Registering again replaces the description in place, so live components keep a valid one.
    if (auto it = byType_.find(type); it != byType_.end()) {
        TypeInfo& info = *it->second;
        info.fields.clear();
        info.methods.clear();
        info.executionOrder = 0;
        if (info.name != name) {
            // The old key has to go before info.name is overwritten, as it is looked up by that
            // name.
            byName_.erase(info.name);
            info.name = name;
            byName_[info.name] = &info;
        }
        return info;
    }
    TypeInfo& info = types_.emplace_back();
    info.name = std::move(name);
    info.cppType = type;
    byName_[info.name] = &info;
    byType_[type] = &info;
    return info;
}

EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index type) {
    // Unlike Add, a second registration changes nothing here: the existing name and values come
    // back as they are.
    if (auto it = enumsByType_.find(type); it != enumsByType_.end()) return *it->second;
    EnumInfo& info = enums_.emplace_back();
    info.name = std::move(name);
    enumsByType_[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enumsByType_.find(type);
    return it == enumsByType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (type == typeid(GameObject)) return "GameObject";
    if (const TypeInfo* t = Find(type)) return t->name;
    int status = 0;
    // The demangled text is allocated with malloc, hence the free below, which also accepts null.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string n = status == 0 && d ? d : type.name();
    std::free(d);
    // Drops the four characters of the prefix: "hl::Object" becomes "Object".
    if (n.rfind("hl::", 0) == 0) n = n.substr(4);
    return n;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(&t);
    return out;
}

}  // namespace hl
