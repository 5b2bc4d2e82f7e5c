#pragma once
// Checks JSON against a field type and stores the value; the reading half of FieldJson.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/TypeInfo.h"
#include "platform/data/FieldJson.h"
#include "platform/data/Json.h"

namespace hl {

// Int: a JSON integer in int32 range, or a float with no fraction.
bool ReadInt(const Json& j, int& out, std::string& error);
// Real: any finite number within float range.
bool ReadReal(const Json& j, float& out, std::string& error);

// On failure, pointer holds the place of the faulty part below the given JSON ("/2/object",
// empty for the value itself) and error the reason.
class FieldReader {
  public:
    FieldReader(const RefResolver& resolve, std::string& pointer, std::string& error)
        : resolve_(resolve), pointer_(pointer), error_(error) {}

    // Stores into v unless v is null (then it only checks). A failure may leave v partly
    // written: check first when that matters.
    bool Value(const FieldType& t, void* v, const Json& j);
    // One argument of a method parameter (Bool, Int, Real, Text, Vec3, Enum, Ref, a List of
    // these, a Record as an object of its members, a Callback as a call without "argument").
    bool Argument(const FieldType& t, const Json& j, Arg& a);

  private:
    bool Fail(std::string message);
    bool FailAt(const std::string& step, std::string message);
    // A failure below: its pointer gets the step in front.
    bool Below(const std::string& step);

    // {"string": key}: the installed string table's text.
    bool TextByKey(void* v, const Json& j);
    bool Floats(float* out, const Json& j, size_t n, const char* what);
    bool ColorValue(void* v, const Json& j);
    bool EnumValue(const FieldType& t, const Json& j, int& out);
    bool Target(const FieldType& t, const Json& j, Object*& out);
    bool Elements(const FieldType& t, void* v, const Json& j);
    bool Calls(void* v, const Json& j);
    // With `passed`, a callback: its method takes one value of that type instead of an argument.
    bool Call(const Json& j, EventCall& call, const FieldType* passed = nullptr);
    bool Record(const FieldType& t, const Json& j, Arg& a);

    const RefResolver& resolve_;
    std::string& pointer_;
    std::string& error_;
};

}  // namespace hl
