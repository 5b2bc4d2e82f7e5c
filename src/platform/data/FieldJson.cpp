/*
 * Writes field values to JSON and reads them back, driven by FieldType. FieldToJson switches on
 * the kind and calls itself for the elements of lists and arrays; an event's argument goes through
 * ArgToJson, which in turn uses FieldToJson for enumerations. Reading is left to FieldReader, run
 * once to check and once to write. The value pointers are untyped, so the FieldType passed must
 * describe the object really stored there.
 */
#include "platform/data/FieldJson.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/data/FieldReader.h"

namespace hl {

namespace {

Json EulerToJson(const Quaternion& q) {
    const Vector3 e = math::EulerAngles(q);
    Json out = Json::array();
    for (int i = 0; i < 3; ++i) {
        // Rounded so that authored angles read back as written, not as 89.99999.
        double a = std::round(static_cast<double>(e[i]) * 1e4) / 1e4;
        // Rounding can reach a full turn: 359.99999 becomes 360 and is written as 0.
        if (a >= 360) a -= 360;
        out.push_back(FloatToJson(static_cast<float>(a)));
    }
    return out;
}

template <class V>
Json FloatsToJson(const V& v, int n) {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(FloatToJson(v[i]));
    return out;
}

// The parameter type of a one-argument call, to write its argument back.
const FieldType* CallParam(const EventCall& call) {
    const TypeInfo* type = TypeRegistry::Get().Find(call.component);
    if (!type) return nullptr;
    // The first overload with one parameter is taken; the result is null when the component type
    // or such a method is not registered.
    for (const MethodInfo* m : type->FindMethods(call.method))
        if (m->params.size() == 1) return m->params[0];
    return nullptr;
}

}  // namespace

Json FloatToJson(float f) {
    // JSON has no NaN or infinity, so they are written as null.
    if (!std::isfinite(f)) return nullptr;
    if (f == 0) return 0.0;  // no "-0.0" in dumps
    char buf[64];
    // to_chars gives the shortest text that reads back as the same float, and parsing that as a
    // double keeps dumps short: 0.1f becomes 0.1, where a plain cast would give about
    // 0.10000000149.
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, written.ptr, d);
    return d;
}

Json RefToJson(const Object* target) {
    // Casting null gives null, so an empty reference falls through to the null result. A component
    // is written as the path of its object.
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(target)) go = c->gameObject();
    if (!go) return nullptr;
    const std::string path = ValidUtf8(go->Path());
    // Objects of an assets scene are wrapped, so that their path can be told from one in a live
    // scene.
    if (go->scene() && go->scene()->isAssets()) return Json{{"template", path}};
    return path;
}

Json FieldToJson(const FieldType& t, const void* v) {
    switch (t.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v);
        case FieldKind::Int:
            return *static_cast<const int*>(v);
        case FieldKind::Real:
            return FloatToJson(*static_cast<const float*>(v));
        case FieldKind::Text:
            return ValidUtf8(*static_cast<const std::string*>(v));
        case FieldKind::Vec2:
            return FloatsToJson(*static_cast<const Vector2*>(v), 2);
        case FieldKind::Vec3:
            return FloatsToJson(*static_cast<const Vector3*>(v), 3);
        case FieldKind::Vec4:
            return FloatsToJson(*static_cast<const Vector4*>(v), 4);
        case FieldKind::Quat:
            return EulerToJson(*static_cast<const Quaternion*>(v));
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(v);
            return Json{FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)};
        }
        case FieldKind::Enum: {
            int i = 0;
            // Copies as many bytes as an int has, so the enumeration must be at least that wide.
            std::memcpy(&i, v, sizeof i);
            const EnumInfo* e = TypeRegistry::Get().FindEnum(t.enumType);
            const std::string* name = e ? e->NameOf(i) : nullptr;
            // An unregistered enumeration, or a value without a name, is written as its number.
            return name ? Json(*name) : Json(i);
        }
        case FieldKind::Ref:
            return RefToJson(static_cast<const ObjectRefBase*>(v)->GetObject());
        case FieldKind::List:
        case FieldKind::Array: {
            Json out = Json::array();
            const size_t n = t.size(v);
            for (size_t i = 0; i < n; ++i)
                out.push_back(FieldToJson(*t.element, t.at(const_cast<void*>(v), i)));
            return out;
        }
        case FieldKind::Event: {
            Json out = Json::array();
            for (const EventCall& call : static_cast<const EventList*>(v)->calls) {
                Json c = {{"object", RefToJson(call.target.get())},
                          {"component", ValidUtf8(call.component)},
                          {"method", ValidUtf8(call.method)}};
                if (call.hasArgument) {
                    // An argument whose parameter type is not found is still written, as null; the
                    // key is missing only when the call has no argument.
                    const FieldType* param = CallParam(call);
                    c["argument"] = param ? ArgToJson(*param, call.argument) : Json();
                }
                out.push_back(std::move(c));
            }
            return out;
        }
        case FieldKind::Record:  // parameters only, never fields
        case FieldKind::Callback:
            break;
    }
    return nullptr;
}

bool FieldFromJson(const FieldType& type, void* value, const Json& j, const RefResolver& resolveRef,
                   std::string& pointer, std::string& error) {
    pointer.clear();
    error.clear();
    FieldReader reader(resolveRef, pointer, error);
    // Check everything before writing anything, so a bad value changes nothing.
    return reader.Value(type, nullptr, j) && reader.Value(type, value, j);
}

bool FieldFromJson(const FieldType& type, void* value, const Json& j, const RefResolver& resolveRef,
                   std::string& error) {
    std::string pointer;
    if (FieldFromJson(type, value, j, resolveRef, pointer, error)) return true;
    if (!pointer.empty()) error = pointer + ": " + error;
    return false;
}

// Looks through nested lists and arrays, so a list of references answers true.
bool NeedsObjects(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Ref:
        case FieldKind::Event:
            return true;
        case FieldKind::List:
        case FieldKind::Array:
            return NeedsObjects(*type.element);
        default:
            return false;
    }
}

}  // namespace hl
