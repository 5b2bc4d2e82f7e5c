/*
 * Turns member pointers and function pointers into FieldInfo and MethodInfo records, through which
 * data can reach a component's fields and call its methods without knowing its C++ type.
 * TypeRegistry::Type adds the type and returns a TypeBuilder, whose Field and Method calls append
 * to that type's TypeInfo. FieldTypeOf maps a C++ type to one shared FieldType, and lists and
 * arrays point to that of their elements. On a call, ArgAs unpacks the Args into parameters, and
 * Finish starts a returned Routine or packs the result with ToArg. A type outside the supported
 * set stops the build at a static_assert.
 */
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
// A static member may be registered as a field too: every component of the type shows it.
//
// Methods may be members or static functions. Parameters: bool, int, float, std::string,
// Vector3, registered enums, object pointers and ObjectRefs, std::vector of these, structs with a
// RecordParam specialisation, and std::function<void(V)> callbacks. A method returning Routine is
// started on its component; any other result is handed back to the caller.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace hl {

namespace detail {

// Both pointers must address a live T, since the casts are unchecked. For a std::vector this is
// its own assignment, so the elements are copied too.
template <class T>
void CopyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

// The primary templates answer false and the specialisations true. They match the exact type, so
// const and references must be stripped before asking.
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
struct IsCallback : std::false_type {};
// Value drops const and the reference: std::function<void(const std::string&)> gives std::string.
template <class V>
struct IsCallback<std::function<void(V)>> : std::true_type {
    using Value = std::remove_cvref_t<V>;
};

// Maps a GameObject to the T that goes with it, behind one signature for all reference types.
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
    // Copies through the base, so one function serves every target type. This needs ObjectRef<T>
    // to keep its whole state in ObjectRefBase.
    t.copy = &CopyValue<ObjectRefBase>;
    t.refType = typeid(T);
    // Null is accepted, so a reference can be cleared; an object of another type is refused.
    t.accepts = [](Object* o) { return o == nullptr || dynamic_cast<T*>(o) != nullptr; };
    t.onObject = &OnObject<T>;
    return t;
}

// Declared ahead because FieldTypeOf calls it, while its definition calls FieldTypeOf for
// elements.
template <class T>
FieldType MakeFieldType();

}  // namespace detail

// A struct passed whole to a method: specialise with
//   static std::vector<RecordMember> Members();  // in the order From reads them
//   static T From(const Arg& a);                  // a.items[i] is member i
template <class T>
struct RecordParam;
// Tests for Members alone; a missing From shows up when ArgAs is instantiated for the type.
template <class T>
concept IsRecordParam = requires {
    RecordParam<T>::Members();
};

// The shared description of a C++ field type.
template <class T>
const FieldType& FieldTypeOf() {
    // Built on first use and kept until the program ends, so its address can be stored in fields,
    // parameters and elements. A record that asked for its own description inside Members would
    // re-enter this initialisation, which is undefined.
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

namespace detail {

// The first matching branch decides, and nested types recurse through FieldTypeOf.
// std::vector<std::array<int, 3>> becomes a List whose element is an Array of fixedSize 3, whose
// element is an Int.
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
        // Enum values travel as int, in Arg::i and in EnumInfo, so code handling the field as an
        // int would overrun a smaller enum.
        static_assert(sizeof(T) == sizeof(int), "enumerations in fields must be int-sized");
        t.kind = FieldKind::Enum;
        t.enumType = typeid(T);
    } else if constexpr (IsRef<T>::value) {
        // Replaces the whole description, including the cppType and copy set above.
        t = MakeRefType<typename IsRef<T>::Target>();
    } else if constexpr (IsRecordParam<T>) {
        t.kind = FieldKind::Record;
        t.members = RecordParam<T>::Members();
    } else if constexpr (IsCallback<T>::value) {
        t.kind = FieldKind::Callback;
        // Describes the value handed to the callback, not the callback itself.
        t.element = &FieldTypeOf<typename IsCallback<T>::Value>();
    } else if constexpr (std::is_pointer_v<T>) {
        // Method parameters: GameObject*, Transform* or a component pointer.
        t = MakeRefType<std::remove_cv_t<std::remove_pointer_t<T>>>();
        // MakeRefType described an ObjectRef, so the pointer's own type is put back. Its copy
        // function expects an ObjectRefBase and must not see a raw pointer. As Scene::CopyTree
        // calls copy on each registered field, raw pointers belong in method parameters, not in
        // fields.
        t.cppType = typeid(T);
        t.copy = nullptr;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
        // The index is not checked, and the address holds only until the vector is resized.
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (IsArray<T>::value) {
        using E = typename T::value_type;
        t.kind = FieldKind::Array;
        t.element = &FieldTypeOf<E>();
        t.fixedSize = std::tuple_size_v<T>;
        // The length is part of the type, so the value is not looked at, and no resize is set for
        // arrays.
        t.size = [](const void*) { return std::tuple_size_v<T>; };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else {
        // The condition depends on T so that it fails only when this branch is instantiated; a
        // plain false could reject the template itself.
        static_assert(sizeof(T) == 0, "this field type cannot be registered");
    }
    return t;
}

// A value as an Arg: for results and for the value passed to a callback.
template <class T>
Arg ToArg(const T& value) {
    // One slot is filled, chosen by T, so the reader must know the kind to read the same slot
    // back. An enum goes into i as its integer value.
    Arg a;
    if constexpr (std::is_same_v<T, bool>)
        a.b = value;
    else if constexpr (std::is_same_v<T, int>)
        a.i = value;
    else if constexpr (std::is_same_v<T, float>)
        a.f = value;
    else if constexpr (std::is_same_v<T, std::string>)
        a.s = value;
    else if constexpr (std::is_same_v<T, Vector3>) {
        a.v[0] = value.x;
        a.v[1] = value.y;
        a.v[2] = value.z;
    } else if constexpr (std::is_enum_v<T>)
        a.i = static_cast<int>(value);
    else if constexpr (std::is_pointer_v<T>)
        a.ref = ObjectRefBase(value);
    else if constexpr (IsRef<T>::value)
        a.ref = value;
    else
        static_assert(sizeof(T) == 0, "this type cannot be returned to data");
    return a;
}

// The parentheses around a.s make decltype(auto) yield a reference into the Arg, so a string is
// not copied here and lasts only as long as the Arg; the other branches return values. The object
// casts are unchecked: the object must already be of the wanted type, as FieldType::accepts tests.
// Null stays null.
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
    else if constexpr (std::is_same_v<T, Vector3>)
        return Vector3(a.v[0], a.v[1], a.v[2]);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(a.i);
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(a.ref.GetObject());
    else if constexpr (IsRef<T>::value)
        return T(static_cast<typename IsRef<T>::Target*>(a.ref.GetObject()));
    else if constexpr (IsVector<T>::value) {
        // Converts item by item: items with i of 4 and 7 give a std::vector<int> of {4, 7}, and no
        // items give an empty vector.
        T out;
        out.reserve(a.items.size());
        for (const Arg& item : a.items) out.push_back(ArgAs<typename T::value_type>(item));
        return out;
    } else if constexpr (IsRecordParam<T>)
        return RecordParam<T>::From(a);
    else if constexpr (IsCallback<T>::value) {
        using V = typename IsCallback<T>::Value;
        // The callback shares ownership of the call, so the method may keep it and invoke it after
        // the Args are gone. Without a call it does nothing.
        std::shared_ptr<const EventCall> call = a.call;
        return T([call](V value) {
            if (call) call->InvokeWith(ToArg<V>(value), FieldTypeOf<V>().kind);
        });
    } else
        static_assert(sizeof(T) == 0, "this parameter type cannot be called from data");
}

// Runs a call of a method returning R: a routine starts on the component, a value comes back.
template <class R, class Call>
Arg Finish(Component& c, Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else if constexpr (std::is_same_v<R, Routine>) {
        // For a coroutine, call() only creates the suspended frame. The body runs under
        // StartRoutine, which makes it the current routine that its waits need.
        c.StartRoutine(call());
        return {};
    } else {
        return ToArg<std::remove_cvref_t<R>>(call());
    }
}

template <class R, class... A, class F, size_t... I>
Arg CallWith(Component& c, F&& f, const std::vector<Arg>& args, std::index_sequence<I...>) {
    return Finish<R>(c, [&]() -> R { return f(ArgAs<A>(args[I])...); });
}

// A void method sets neither isRoutine nor result.
template <class R>
void DescribeResult(MethodInfo& m) {
    if constexpr (std::is_same_v<R, Routine>)
        m.isRoutine = true;
    else if constexpr (!std::is_void_v<R>)
        m.result = &FieldTypeOf<std::remove_cvref_t<R>>();
}

}  // namespace detail

// Refers to the registry's TypeInfo and does not own it. Entries keep the order of the calls, and
// a name given twice makes two entries.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Lower values start first: Scene::RunPendingStarts puts -10 before 0.
    TypeBuilder& Order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

    // B is T or a base of T, so a type may list fields it inherits.
    template <class M, class B>
    TypeBuilder& Field(std::string name, M B::*member) {
        // The address of an inherited member names the base that declares it, so B can differ from
        // T without the caller saying so.
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<M>();
        // The cast is unchecked: the component passed in must be a T.
        f.ptr = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A static member shared by every component of the type.
    template <class M>
    TypeBuilder& Field(std::string name, M* shared) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<M>();
        // The same address for any component, so a write through one shows in all, and cloning
        // assigns the value to itself.
        f.ptr = [shared](Component&) -> void* { return shared; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Matches non-const member functions; a const one has a different pointer type.
    template <class R, class B, class... A>
    TypeBuilder& Method(std::string name, R (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>, "the method must belong to the type or a base");
        return Add<R, A...>(std::move(name), [method](Component& c, auto&&... a) -> R {
            return (static_cast<T&>(c).*method)(std::forward<decltype(a)>(a)...);
        });
    }

    // A static function, called on behalf of any component of the type.
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (*function)(A...)) {
        return Add<R, A...>(std::move(name), [function](Component&, auto&&... a) -> R {
            return function(std::forward<decltype(a)>(a)...);
        });
    }

private:
    template <class R, class... A, class F>
    TypeBuilder& Add(std::string name, F call) {
        MethodInfo m;
        m.name = std::move(name);
        // Parameters are stripped first, so const std::string& and std::string share one
        // description.
        m.params = {&FieldTypeOf<std::remove_cvref_t<A>>()...};
        detail::DescribeResult<R>(m);
        m.invoke = [call](Component& c, const std::vector<Arg>& args) -> Arg {
            // With too few arguments the method is not called and an empty Arg comes back; surplus
            // arguments are ignored.
            if (args.size() < sizeof...(A)) return {};
            auto bound = [&](auto&&... a) -> R { return call(c, std::forward<decltype(a)>(a)...); };
            return detail::CallWith<R, A...>(c, bound, args, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Type(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::move(name), typeid(T));
    // Types without a usable default constructor get no factory here, and Scene::CopyTree aborts
    // on a component that has none. Transform is left out because CopyTree fills the one its
    // GameObject already has.
    if constexpr (std::is_default_constructible_v<T> && !std::is_same_v<T, Transform>) {
        // The factory and its components keep this pointer, so the TypeInfo must stay at its
        // address.
        const TypeInfo* self = &info;
        info.create = [self]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            c->type_ = self;
            // Asked here, while T is still known; the caller gets a plain Component.
            c->wantsUpdate_ = detail::OverridesUpdate<T>();
            return c;
        };
    }
    return TypeBuilder<T>(info);
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo& info = AddEnum(std::move(name), typeid(E));
    // Replaces earlier values instead of appending to them.
    info.values.clear();
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
}

}  // namespace hl
