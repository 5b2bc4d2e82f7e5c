#pragma once
// Reflection of component types: their fields (for data files, cloning and state dumps) and
// their callable methods (for event lists and scenarios). The templates that fill these tables
// live in Reflect.h; this header carries no library types so every layer may include it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"

namespace hl {

class Component;
class GameObject;
struct EventCall;
struct FieldType;

// Record and Callback occur only as method parameters: a record is a struct passed whole (a
// JSON object of its members), a callback a method called back with one value.
enum class FieldKind {
    Bool,
    Int,
    Real,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    Ref,
    List,
    Array,
    Event,
    Record,
    Callback
};

struct RecordMember {
    std::string name;
    const FieldType* type = nullptr;
    bool optional = false;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& out) const;
};

// How to handle one C++ field type without knowing it: copy it, and for references, lists and
// arrays, look inside it.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::type_index cppType = typeid(void);
    void (*copy)(void* dst, const void* src) = nullptr;
    // Ref: the referenced type's name for messages ("GameObject", "Transform", a component type).
    std::type_index refType = typeid(void);
    bool (*accepts)(Object*) = nullptr;
    // The object of the referenced type carried by a GameObject: itself, its Transform, or its
    // first component of the type; null when it has none.
    Object* (*onObject)(GameObject&) = nullptr;
    // Enum: the enumeration's type, looked up in the registry.
    std::type_index enumType = typeid(void);
    // List (std::vector) and Array (std::array).
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    size_t fixedSize = 0;
    // Record: its members, in order. Callback: `element` is the type of the value passed back.
    std::vector<RecordMember> members;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(Component&)> ptr;
};

// One argument of a method call, or its result; the member read depends on the kind.
struct Arg {
    bool b = false;
    int i = 0;
    float f = 0;
    float v[3] = {0, 0, 0};  // Vec3
    std::string s;
    ObjectRefBase ref;
    std::vector<Arg> items;                 // List: the elements; Record: one per member, in order
    bool given = true;                      // false for an optional record member left out
    std::shared_ptr<const EventCall> call;  // Callback: the method called back
};

struct MethodInfo {
    std::string name;
    std::vector<const FieldType*> params;
    // What the method returns: null when nothing, or when it is a routine (which the call
    // starts on its component).
    const FieldType* result = nullptr;
    bool isRoutine = false;
    std::function<Arg(Component&, const std::vector<Arg>&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    // Lower runs Start first; equal orders keep creation order.
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // null: cannot be added from data
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view name) const;
    // Every overload of the name.
    std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers a component type; see Reflect.h for the builder.
    template <class T>
    TypeBuilder<T> Type(std::string name);
    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // A readable name of any type a reference may name.
    std::string NameOf(std::type_index type) const;
    std::vector<const TypeInfo*> Types() const;

    TypeInfo& Add(std::string name, std::type_index type);
    EnumInfo& AddEnum(std::string name, std::type_index type);

private:
    std::deque<TypeInfo> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::deque<EnumInfo> enums_;
    std::map<std::type_index, EnumInfo*> enumsByType_;
};

// Registers the engine's own component types, from every platform subsystem.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace hl
