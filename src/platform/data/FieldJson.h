#pragma once
// Field values to and from JSON, in the formats of the data files:
//   Bool true/false; Int a JSON integer in int32 range (3.0 accepted); Real a finite number in
//   float range; Text a string, or {"string": key} for the installed string table's text
//   (StringTable.h); Vec2/3/4 arrays of numbers; Quat [x, y, z] Euler degrees;
//   Color [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)"; Enum the value's name; Ref null, a path of
//   names or {"template": "Name"}; Event [{"object", "component", "method", "argument"?}];
//   List any length; Array exactly N elements.
#include <functional>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/data/Json.h"

namespace hl {

// Turns a reference's JSON (never null) into its target GameObject (or directly the target
// object); on failure returns null and sets error.
using RefResolver = std::function<Object*(const Json& ref, std::string& error)>;

// The dump format. A reference is its target's path (for a component, its object's path), a
// template's as {"template": path}; Quat as Euler degrees; Color as [r, g, b, a].
Json FieldToJson(const FieldType& type, const void* value);

// Sets *value from j; on error leaves *value as it was and says why. resolveRef may be empty
// when the type holds no references.
bool FieldFromJson(const FieldType& type, void* value, const Json& j, const RefResolver& resolveRef,
                   std::string& error);
// The same, with the JSON pointer of the faulty part below j ("/2/object") apart from the
// message, for loaders that report exact places.
bool FieldFromJson(const FieldType& type, void* value, const Json& j, const RefResolver& resolveRef,
                   std::string& pointer, std::string& error);

// True when values of the type point at objects (references, event lists, or lists of them),
// so they can be set only once every object of a file exists.
bool NeedsObjects(const FieldType& type);

// Floats written as the shortest text that reads back as the same float (0.1f -> 0.1).
Json FloatToJson(float f);

// The reference format above for any object: path, {"template": path} or null.
Json RefToJson(const Object* target);

}  // namespace hl

// Method arguments (ArgsFromJson, FindCallable) belong with field values.
#include "platform/data/CallJson.h"
