/*
 * Ties the names used in data files to the end-of-path rules and to the path component's two
 * editable fields; changing one of these strings breaks data that still uses the old name.
 */
#include "platform/path/PathTypes.h"

#include "platform/core/Reflect.h"
#include "platform/path/PathCreator.h"
#include "platform/path/SplinePath.h"

namespace hl {

void RegisterPathTypes(TypeRegistry& registry) {
    registry.Enum<EndOfPathInstruction>("EndOfPathInstruction",
                                        {{"Loop", EndOfPathInstruction::Loop},
                                         {"Reverse", EndOfPathInstruction::Reverse},
                                         {"Stop", EndOfPathInstruction::Stop}});
    registry.Type<PathCreator>("PathCreator")
        .Field("points", &PathCreator::points)
        .Field("closed", &PathCreator::closed);
}

}  // namespace hl
