/*
 * Converts JSON into typed values, either into raw field storage (Value) or into the Arg of a
 * method parameter (Argument). Both share the readers for numbers, enumerations and references,
 * and call themselves again for lists, records and calls. The innermost failing step sets the
 * message, and on the way out each enclosing level puts its own step in front of the pointer, so
 * the caller must hand in an empty pointer. With a null destination Value runs the same checks and
 * stores nothing, which lets a caller test a value before writing it.
 */
#include "platform/data/FieldReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/data/DataError.h"
#include "platform/data/StringTable.h"

namespace hl {

namespace {

std::string RefTypeName(const FieldType& t) {
    return TypeRegistry::Get().NameOf(t.refType);
}

std::string EnumNames(const EnumInfo& e) {
    std::string s;
    for (auto& [name, value] : e.values) s += (s.empty() ? "" : ", ") + name;
    return s;
}

// Gives the length of an array, so that a wrong count reads "expected an array of 3 numbers, got
// an array of 2" and not just "got an array".
std::string Shape(const Json& j) {
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    return DescribeJson(j);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leaves out untouched unless the whole string is good. "#FF8000" gives 255/255 = 1, 128/255 =
// about 0.502 and 0, while alpha keeps its preset 1.
bool ReadHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // The two accepted lengths bound the loop: 7 characters give three pairs and 9 give four, so
    // parts is not overrun and s[2 + i * 2] stays inside the string.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace

bool ReadInt(const Json& j, int& out, std::string& error) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    const auto outOfRange = [&] {
        error = j.dump() + " is out of range for an integer (-2147483648..2147483647)";
        return false;
    };
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        // Compared while still unsigned: as an int64_t, 18446744073709551615 would turn into -1
        // and pass the range check.
        if (u > static_cast<uint64_t>(hi)) return outOfRange();
        out = static_cast<int>(u);
        return true;
    }
    // Unsigned values also count as integers for the library, but they were handled above, so
    // signed ones arrive here.
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) return outOfRange();
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A NaN differs from itself and so fails here as well; an infinity equals its own floor
        // and is caught by the range check below.
        if (d != std::floor(d)) {
            error = "expected an integer, got " + j.dump();
            return false;
        }
        // Must come before the cast, since converting a double outside int's range is undefined.
        // Both limits are exact as doubles.
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return outOfRange();
        out = static_cast<int>(d);
        return true;
    }
    error = "expected an integer, got " + DescribeJson(j);
    return false;
}

bool ReadReal(const Json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number, got " + DescribeJson(j);
        return false;
    }
    const double d = j.get<double>();
    // Checked as a double, because narrowing a value beyond float's range is undefined. Integers
    // are accepted too, so 3 reads as 3.0f.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        error = j.dump() + " is out of range for a float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Leaves pointer_ alone: while it is empty, the fault belongs to the value being read, until the
// levels above add their steps.
bool FieldReader::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// For a fault in a direct part of the current value. It replaces the pointer, so it must be the
// first report of a failure; the levels above then use Below.
bool FieldReader::FailAt(const std::string& step, std::string message) {
    error_ = std::move(message);
    pointer_ = step;
    return false;
}

// Steps arrive from the inside out, hence the prepending: a fault at "/object" in the third call
// of an event becomes "/2/object". Returns false so that callers can report and leave in one
// statement.
bool FieldReader::Below(const std::string& step) {
    pointer_ = step + pointer_;
    return false;
}

// The casts are unchecked: v must point at storage of the very type that t.kind stands for. Single
// values are read into a local first and stored only on success; list and array elements are
// written one after another.
bool FieldReader::Value(const FieldType& t, void* v, const Json& j) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return Fail("expected true or false, got " + DescribeJson(j));
            if (v) *static_cast<bool*>(v) = j.get<bool>();
            return true;
        case FieldKind::Int: {
            int i = 0;
            if (!ReadInt(j, i, error_)) return false;
            if (v) *static_cast<int*>(v) = i;
            return true;
        }
        case FieldKind::Real: {
            float f = 0;
            if (!ReadReal(j, f, error_)) return false;
            if (v) *static_cast<float*>(v) = f;
            return true;
        }
        case FieldKind::Text:
            if (j.is_object()) return TextByKey(v, j);
            if (!j.is_string())
                return Fail("expected a string or {\"string\": key}, got " + DescribeJson(j));
            if (v) *static_cast<std::string*>(v) = j.get<std::string>();
            return true;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            const size_t n = t.kind == FieldKind::Vec2 ? 2 : t.kind == FieldKind::Vec3 ? 3 : 4;
            float f[4] = {0, 0, 0, 0};
            // Reads into the local array even when only checking, so the component checks are the
            // same with and without a destination.
            if (!Floats(f, j, n, "")) return false;
            if (v && n == 2) *static_cast<Vector2*>(v) = Vector2(f[0], f[1]);
            if (v && n == 3) *static_cast<Vector3*>(v) = Vector3(f[0], f[1], f[2]);
            if (v && n == 4) *static_cast<Vector4*>(v) = Vector4(f[0], f[1], f[2], f[3]);
            return true;
        }
        case FieldKind::Quat: {
            float f[3] = {0, 0, 0};
            if (!Floats(f, j, 3, " (Euler degrees)")) return false;
            if (v) *static_cast<Quaternion*>(v) = math::Euler(Vector3(f[0], f[1], f[2]));
            return true;
        }
        case FieldKind::Color:
            return ColorValue(v, j);
        case FieldKind::Enum: {
            int i = 0;
            if (!EnumValue(t, j, i)) return false;
            // Copies the bytes because the storage holds some enumeration type, which may not be
            // written through an int pointer.
            if (v) std::memcpy(v, &i, sizeof i);  // registered enumerations are int-sized
            return true;
        }
        case FieldKind::Ref: {
            Object* o = nullptr;
            if (!Target(t, j, o)) return false;
            // A JSON null arrives here as a null o and is stored like any other target, so it
            // replaces the field's former reference.
            if (v) *static_cast<ObjectRefBase*>(v) = ObjectRefBase(o);
            return true;
        }
        case FieldKind::List:
        case FieldKind::Array:
            return Elements(t, v, j);
        case FieldKind::Event:
            return Calls(v, j);
        case FieldKind::Record:  // parameters only, never fields
        case FieldKind::Callback:
            break;
    }
    return Fail("this field kind cannot be read from data");
}

// Fills the member of Arg that belongs to the parameter's kind. Kinds with no case here, such as
// Quat, Color or Event, are refused even though Value can read them as fields.
bool FieldReader::Argument(const FieldType& t, const Json& j, Arg& a) {
    switch (t.kind) {
        case FieldKind::Bool:
            return Value(t, &a.b, j);
        case FieldKind::Int:
            return Value(t, &a.i, j);
        case FieldKind::Real:
            return Value(t, &a.f, j);
        case FieldKind::Text:
            return Value(t, &a.s, j);
        case FieldKind::Enum:
            // Goes straight to EnumValue because a.i is a plain int and needs no byte copy.
            return EnumValue(t, j, a.i);
        case FieldKind::Vec3:
            // Writes directly into a.v, so a bad third number leaves the first two already stored;
            // the argument must not be used after a failure.
            return Floats(a.v, j, 3, "");
        case FieldKind::Ref: {
            Object* o = nullptr;
            if (!Target(t, j, o)) return false;
            a.ref = ObjectRefBase(o);
            return true;
        }
        case FieldKind::List: {
            if (!j.is_array()) return Fail("expected an array, got " + DescribeJson(j));
            // Collected apart and moved in at the end, so a faulty element leaves a.items as it
            // was.
            std::vector<Arg> items(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                if (!Argument(*t.element, j[i], items[i])) return Below(PointerIndex(i));
            a.items = std::move(items);
            return true;
        }
        case FieldKind::Record:
            return Record(t, j, a);
        case FieldKind::Callback: {
            auto call = std::make_shared<EventCall>();
            // For a callback t.element is the type of the value passed back. Handing it to Call
            // forbids the "argument" key and makes the method's parameter match that type's kind.
            if (!Call(j, *call, t.element)) return false;
            a.call = std::move(call);
            return true;
        }
        default:
            return Fail("a parameter of this kind cannot be given in data");
    }
}

// Yields one item per declared member, in declared order whatever the order in the JSON, so items
// can be matched to members by position. With members a and optional b, {"a": 1} gives two items,
// the second marked as not given.
bool FieldReader::Record(const FieldType& t, const Json& j, Arg& a) {
    std::string names;
    for (const RecordMember& m : t.members) names += (names.empty() ? "" : ", ") + m.name;
    if (!j.is_object()) return Fail("expected an object of " + names + ", got " + DescribeJson(j));
    // Unknown keys are looked for before missing members, so a misspelled name is reported as the
    // unknown key it is, at its own place.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const RecordMember& m : t.members) known |= m.name == it.key();
        if (!known)
            return FailAt(PointerKey(it.key()),
                          "unknown key " + Quote(it.key()) + " (expected " + names + ")");
    }
    std::vector<Arg> items(t.members.size());
    for (size_t i = 0; i < t.members.size(); ++i) {
        const RecordMember& m = t.members[i];
        const auto value = j.find(m.name);
        // Only an absent key counts as omitted. A key present with null goes on to Argument, which
        // accepts it for a reference but refuses it for a number.
        if (value == j.end()) {
            // Reported at the record itself, since a missing member has no place of its own to
            // point to.
            if (!m.optional) return Fail("missing " + Quote(m.name));
            items[i].given = false;
            continue;
        }
        if (!Argument(*m.type, *value, items[i])) return Below(PointerKey(m.name));
    }
    a.items = std::move(items);
    return true;
}

// The object must hold "string" and nothing else. The text is copied at reading time, so the field
// keeps no link to the table, and a mere check needs an installed table as well.
bool FieldReader::TextByKey(void* v, const Json& j) {
    const auto key = j.find("string");
    if (j.size() != 1 || key == j.end() || !key->is_string())
        return Fail("expected a string or {\"string\": key}, got " + DescribeJson(j));
    const StringTable* table = StringTable::Installed();
    if (!table) return FailAt("/string", "no string table is loaded to look the text up in");
    const std::string* text = table->Find(key->get_ref<const std::string&>());
    if (!text)
        return FailAt("/string", "no text '" + key->get<std::string>() + "' in " + table->file());
    if (v) *static_cast<std::string*>(v) = *text;
    return true;
}

// On failure the numbers before the faulty one are already in out. The length test comes first, so
// out needs room for exactly n floats.
bool FieldReader::Floats(float* out, const Json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        return Fail("expected an array of " + std::to_string(n) + " numbers" + what + ", got " +
                    Shape(j));
    for (size_t i = 0; i < n; ++i)
        if (!ReadReal(j[i], out[i], error_)) return Below(PointerIndex(i));
    return true;
}

bool FieldReader::ColorValue(void* v, const Json& j) {
    Color c;
    if (j.is_string()) {
        if (!ReadHexColor(j.get<std::string>(), c))
            return Fail("expected a color \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                        j.get<std::string>() + "\"");
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!ReadReal(j[i], parts[i], error_)) return Below(PointerIndex(i));
            // Only the array form needs this test: a pair of hex digits is at most 255 and so
            // cannot exceed 1 after the division.
            if (parts[i] < 0 || parts[i] > 1)
                return FailAt(PointerIndex(i),
                              "color component " + j[i].dump() + " is out of range 0..1");
        }
        c = Color{parts[0], parts[1], parts[2], parts[3]};
    } else {
        return Fail("expected a color [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + Shape(j));
    }
    if (v) *static_cast<Color*>(v) = c;
    return true;
}

// Takes names only; the underlying number is refused even when it belongs to a registered value.
bool FieldReader::EnumValue(const FieldType& t, const Json& j, int& out) {
    const EnumInfo* e = TypeRegistry::Get().FindEnum(t.enumType);
    if (!e) return Fail("this enumeration is not registered");
    if (!j.is_string())
        return Fail("expected one of " + EnumNames(*e) + ", got " + DescribeJson(j));
    const std::string name = j.get<std::string>();
    if (!e->ValueOf(name, out))
        return Fail("unknown " + e->name + " " + Quote(name) + "; expected one of " +
                    EnumNames(*e));
    return true;
}

// The object a reference names, of the referenced type: for a component type, that component
// on the named object.
bool FieldReader::Target(const FieldType& t, const Json& j, Object*& out) {
    out = nullptr;
    // Tested before the resolver, so null can be read even where no resolver was supplied.
    if (j.is_null()) return true;
    if (!resolve_) return Fail("references cannot be resolved here");
    std::string why;
    Object* o = resolve_(j, why);
    // The message, not the null result, marks a failure. A null object without a message is taken
    // as a null reference.
    if (!why.empty()) return Fail(why);
    if (!o) return true;
    // A path names a GameObject while the field may want one of its components; onObject fetches
    // that component. Without onObject the GameObject itself is the candidate.
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        Object* on = t.onObject ? t.onObject(*go) : go;
        if (!on) return Fail(Quote(go->Path()) + " has no component " + RefTypeName(t));
        o = on;
    }
    // Also covers a resolver that returned the target directly, where no component lookup has
    // vouched for the type.
    if (t.accepts && !t.accepts(o)) return Fail("the reference is not a " + RefTypeName(t));
    out = o;
    return true;
}

bool FieldReader::Elements(const FieldType& t, void* v, const Json& j) {
    if (!j.is_array()) return Fail("expected an array, got " + DescribeJson(j));
    if (t.kind == FieldKind::Array && j.size() != t.fixedSize)
        return Fail("expected an array of " + std::to_string(t.fixedSize) + ", got " + Shape(j));
    // Resized once and before the loop, because t.at needs the slots to exist. A later faulty
    // element therefore leaves the list already resized and partly overwritten.
    if (v && t.resize) t.resize(v, j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!Value(*t.element, v ? t.at(v, i) : nullptr, j[i])) return Below(PointerIndex(i));
    return true;
}

// Builds the complete list before replacing the old one, so a faulty call leaves the event
// unchanged. An empty array is valid and clears it.
bool FieldReader::Calls(void* v, const Json& j) {
    if (!j.is_array()) return Fail("expected an array of calls, got " + DescribeJson(j));
    std::vector<EventCall> calls(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!Call(j[i], calls[i])) return Below(PointerIndex(i));
    if (v) static_cast<EventList*>(v)->calls = std::move(calls);
    return true;
}

// Each check relies on the ones before it: the component is looked up on the resolved object, the
// method on the component's type, and the argument is read by the chosen method's parameter. A
// failure may leave call half filled, so callers pass one they can throw away.
bool FieldReader::Call(const Json& j, EventCall& call, const FieldType* passed) {
    if (!j.is_object())
        return Fail("expected a call {\"object\", \"component\", \"method\"}, got " +
                    DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "method" &&
            (it.key() != "argument" || passed))
            return FailAt(PointerKey(it.key()), "unknown key " + Quote(it.key()) + " of a call");
    const auto obj = j.find("object"), comp = j.find("component"), meth = j.find("method");
    if (obj == j.end()) return Fail("missing \"object\"");
    if (comp == j.end()) return Fail("missing \"component\"");
    if (meth == j.end()) return Fail("missing \"method\"");

    Object* o = nullptr;
    // Reading the target as an ObjectRef<GameObject> is what the static_cast below counts on.
    if (!Target(FieldTypeOf<ObjectRef<GameObject>>(), *obj, o)) return Below("/object");
    auto* go = static_cast<GameObject*>(o);
    // Target lets null through, which suits a reference field, but a call has nothing to act on
    // without an object.
    if (!go) return FailAt("/object", "a call needs an object");

    if (!comp->is_string())
        return FailAt("/component", "expected a string, got " + DescribeJson(*comp));
    const std::string typeName = comp->get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) return FailAt("/component", "unknown component type " + Quote(typeName));
    if (!go->GetComponent(typeName))
        return FailAt("/component", Quote(go->Path()) + " has no component " + typeName);

    if (!meth->is_string())
        return FailAt("/method", "expected a string, got " + DescribeJson(*meth));
    const std::string name = meth->get<std::string>();
    const auto methods = type->FindMethods(name);
    if (methods.empty())
        return FailAt("/method", "unknown method " + Quote(name) + " of " + typeName);
    call.target = go;
    call.component = typeName;
    call.method = name;
    if (passed) {  // a callback: the method takes the value passed back
        // Any overload will do that has exactly one parameter of the same kind as the value passed
        // back.
        for (const MethodInfo* candidate : methods)
            if (candidate->params.size() == 1 && candidate->params[0]->kind == passed->kind)
                return true;
        return FailAt("/method", "method " + Quote(name) + " of " + typeName +
                                     " does not take the one value called back");
    }
    const auto arg = j.find("argument");
    const size_t argc = arg != j.end() ? 1 : 0;
    const MethodInfo* m = nullptr;
    // Overloads are told apart by the number of parameters alone; where several have the same
    // count, the last one decides how the argument is read.
    for (const MethodInfo* candidate : methods)
        if (candidate->params.size() == argc) m = candidate;
    if (!m) {
        bool takesNone = false, takesOne = false;
        for (const MethodInfo* candidate : methods) {
            takesNone |= candidate->params.empty();
            takesOne |= candidate->params.size() == 1;
        }
        // Names the nearest mismatch: an argument given to f() "takes no argument", none given to
        // f(int) "needs an argument", and if f(int, int) is all there is, the last text applies.
        const char* why = argc && takesNone   ? "takes no argument"
                          : !argc && takesOne ? "needs an argument"
                                              : "takes more than the one argument of a call";
        return FailAt("/method", "method " + Quote(name) + " of " + typeName + " " + why);
    }
    call.hasArgument = argc == 1;
    // Read only now, because the JSON of an argument has no meaning until the overload has fixed
    // its type.
    if (argc && !Argument(*m->params[0], *arg, call.argument)) return Below("/argument");
    return true;
}

}  // namespace hl
