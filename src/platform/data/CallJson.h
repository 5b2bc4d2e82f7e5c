#pragma once
// Method arguments from JSON, for event lists and scripted calls.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/data/FieldJson.h"
#include "platform/data/Json.h"

namespace hl {

class Scene;

// One argument of a parameter's kind (Bool, Int, Real, Text, Enum, Ref); objects through
// resolveRef as for fields.
bool ArgFromJson(const FieldType& param, const Json& j, const RefResolver& resolveRef, Arg& out,
                 std::string& error);
Json ArgToJson(const FieldType& param, const Arg& arg);

// Arguments of a call from a JSON array (null: none) matched to m.params: numbers, booleans,
// texts, enumeration names, objects by path or name in the live scene.
bool ArgsFromJson(const MethodInfo& m, const Json& args, Scene& scene, std::vector<Arg>& out,
                  std::string& error);
// The overload of name taking as many parameters as args (a JSON array) has elements.
const MethodInfo* FindCallable(const TypeInfo& type, std::string_view name, const Json& args,
                               std::string& error);

}  // namespace hl
