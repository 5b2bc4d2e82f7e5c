#pragma once
// Registration of component types, their fields and methods:
//
//   registry.Type<Spinner>("Spinner").Order(0)
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target)
//       .Method("Spin", &Spinner::Spin);
//
// Field types: bool, int, float, std::string, Vector2/3/4, Quaternion, Color, registered enums,
// ObjectRef<GameObject | Transform | component>, EventList, and std::vector / std::array of these.
#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace hl {

namespace detail {

template <class T>
void CopyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<ObjectRef<T>> : std::true_type {
    using Target = T;
};

template <class T>
Object* OnObject(GameObject& go) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &go;
    else if constexpr (std::is_same_v<T, Transform>)
        return &go.transform();
    else
        return go.GetComponent<T>();
}

template <class T>
FieldType MakeRefType() {
    FieldType t;
    t.kind = FieldKind::Ref;
    t.cppType = typeid(ObjectRef<T>);
    t.copy = &CopyValue<ObjectRefBase>;
    t.refType = typeid(T);
    t.accepts = [](Object* o) { return o == nullptr || dynamic_cast<T*>(o) != nullptr; };
    t.onObject = &OnObject<T>;
    return t;
}

template <class T>
FieldType MakeFieldType();

}  // namespace detail

// The shared description of a C++ field type.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

namespace detail {

template <class T>
FieldType MakeFieldType() {
    FieldType t;
    t.cppType = typeid(T);
    t.copy = &CopyValue<T>;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Real;
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        t.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        t.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        t.kind = FieldKind::Vec4;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        t.kind = FieldKind::Quat;
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<T, EventList>) {
        t.kind = FieldKind::Event;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enumerations in fields must be int-sized");
        t.kind = FieldKind::Enum;
        t.enumType = typeid(T);
    } else if constexpr (IsRef<T>::value) {
        t = MakeRefType<typename IsRef<T>::Target>();
    } else if constexpr (std::is_pointer_v<T>) {
        // Method parameters: GameObject*, Transform* or a component pointer.
        t = MakeRefType<std::remove_cv_t<std::remove_pointer_t<T>>>();
        t.cppType = typeid(T);
        t.copy = nullptr;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (IsArray<T>::value) {
        using E = typename T::value_type;
        t.kind = FieldKind::Array;
        t.element = &FieldTypeOf<E>();
        t.fixedSize = std::tuple_size_v<T>;
        t.size = [](const void*) { return std::tuple_size_v<T>; };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be registered");
    }
    return t;
}

template <class P>
decltype(auto) ArgAs(const Arg& a) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, bool>)
        return a.b;
    else if constexpr (std::is_same_v<T, int>)
        return a.i;
    else if constexpr (std::is_same_v<T, float>)
        return a.f;
    else if constexpr (std::is_same_v<T, std::string>)
        return (a.s);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(a.i);
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(a.ref.GetObject());
    else
        static_assert(sizeof(T) == 0, "this parameter type cannot be called from data");
}

template <class C, class B, class R, class... A, size_t... I>
void CallWith(C& c, R (B::*m)(A...), const std::vector<Arg>& args, std::index_sequence<I...>) {
    (c.*m)(ArgAs<A>(args[I])...);
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

    // B is T or a base of T, so a type may list fields it inherits.
    template <class M, class B>
    TypeBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<M>();
        f.ptr = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class B, class... A>
    TypeBuilder& Method(std::string name, R (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>, "the method must belong to the type or a base");
        MethodInfo m;
        m.name = std::move(name);
        m.params = {&FieldTypeOf<std::remove_cvref_t<A>>()...};
        m.invoke = [method](Component& c, const std::vector<Arg>& args) {
            if (args.size() < sizeof...(A)) return;
            detail::CallWith(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Type(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_same_v<T, Transform>) {
        const TypeInfo* self = &info;
        info.create = [self]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            c->type_ = self;
            c->wantsUpdate_ = detail::OverridesUpdate<T>();
            return c;
        };
    }
    return TypeBuilder<T>(info);
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo& info = AddEnum(std::move(name), typeid(E));
    info.values.clear();
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
}

}  // namespace hl
