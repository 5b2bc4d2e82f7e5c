/*
 * Converts the arguments of method calls between JSON and Arg values, guided by the parameter
 * types of a MethodInfo. FindCallable picks an overload by argument count, ArgsFromJson checks the
 * count for itself and converts each element through ArgFromJson, and ArgToJson goes the other
 * way. Failed reads and lookups return false or null with a message in error, and out is written
 * only once everything has converted.
 */
#include "platform/data/CallJson.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldReader.h"

namespace hl {

bool ArgFromJson(const FieldType& param, const Json& j, const RefResolver& resolveRef, Arg& out,
                 std::string& error) {
    std::string pointer;
    error.clear();
    FieldReader reader(resolveRef, pointer, error);
    Arg a;
    if (!reader.Argument(param, j, a)) {
        if (!pointer.empty()) error = pointer + ": " + error;  // a member or an element
        return false;
    }
    out = std::move(a);
    return true;
}

Json ArgToJson(const FieldType& param, const Arg& arg) {
    switch (param.kind) {
        case FieldKind::Bool:
            return arg.b;
        case FieldKind::Int:
            return arg.i;
        case FieldKind::Real:
            return FloatToJson(arg.f);
        case FieldKind::Text:
            return ValidUtf8(arg.s);
        case FieldKind::Enum:
            // FieldToJson reads the enumeration as an int from the given address, which is how Arg
            // keeps it.
            return FieldToJson(param, &arg.i);
        case FieldKind::Vec3:
            return Json::array(
                {FloatToJson(arg.v[0]), FloatToJson(arg.v[1]), FloatToJson(arg.v[2])});
        case FieldKind::Ref:
            return RefToJson(arg.ref.GetObject());
        case FieldKind::List: {
            Json out = Json::array();
            for (const Arg& item : arg.items) out.push_back(ArgToJson(*param.element, item));
            return out;
        }
        // Kinds without a case, such as Quat and Record, are written as null.
        default:
            return nullptr;
    }
}

bool ArgsFromJson(const MethodInfo& m, const Json& args, Scene& scene, std::vector<Arg>& out,
                  std::string& error) {
    const Json none = Json::array();
    // Both choices are existing objects, so list is a reference and no JSON is copied; null counts
    // as a call without arguments.
    const Json& list = args.is_null() ? none : args;
    if (!list.is_array()) {
        error = "expected an array of arguments, got " + DescribeJson(args);
        return false;
    }
    if (list.size() != m.params.size()) {
        error = m.name + " takes " + std::to_string(m.params.size()) + " argument(s), got " +
                std::to_string(list.size());
        return false;
    }
    const RefResolver find = [&scene](const Json& ref, std::string& why) -> Object* {
        if (!ref.is_string()) {
            why = "expected an object's path or name, got " + DescribeJson(ref);
            return nullptr;
        }
        GameObject* go = scene.Find(ref.get<std::string>());
        if (!go) why = "no object " + Quote(ref.get<std::string>()) + " in the scene";
        return go;
    };
    std::vector<Arg> values(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::string why;
        if (!ArgFromJson(*m.params[i], list[i], find, values[i], why)) {
            // Counted from one for the reader: the element at index 0 is reported as argument 1.
            error = "argument " + std::to_string(i + 1) + ": " + why;
            return false;
        }
    }
    out = std::move(values);
    return true;
}

const MethodInfo* FindCallable(const TypeInfo& type, std::string_view name, const Json& args,
                               std::string& error) {
    const auto methods = type.FindMethods(name);
    if (methods.empty()) {
        error = "unknown method " + Quote(name) + " of " + type.name;
        return nullptr;
    }
    if (!args.is_null() && !args.is_array()) {
        error = "expected an array of arguments, got " + DescribeJson(args);
        return nullptr;
    }
    const size_t n = args.is_array() ? args.size() : 0;
    std::string counts;
    for (const MethodInfo* m : methods) {
        // Only the count decides: of two overloads with equally many parameters the first listed
        // wins, whatever the argument types.
        if (m->params.size() == n) return m;
        // With overloads of 1 and 2 parameters and 3 arguments, the message ends in "takes 1 or 2
        // argument(s), not 3".
        counts += (counts.empty() ? "" : " or ") + std::to_string(m->params.size());
    }
    error = "method " + Quote(name) + " of " + type.name + " takes " + counts +
            " argument(s), not " + std::to_string(n);
    return nullptr;
}

}  // namespace hl
