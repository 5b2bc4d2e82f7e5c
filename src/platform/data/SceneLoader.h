#pragma once
// Builds a scene from a scene file:
//   {"templates": ["../templates/x.json"], "objects": [<object>, ...]}
// Everything is checked first: on any error nothing of the file stays in the scene and nothing
// of it has run. Otherwise every object exists, with its fields and references set (a template
// instance is a clone with the file's overrides applied), before any Awake; then the whole
// scene wakes (Awake and OnEnable of all before any Start).
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/TemplateLibrary.h"

namespace hl {

// References are paths of names from the file's root objects ("Spinner/Arm"), or
// {"template": "Name"} for a template of the library.
bool LoadScene(Scene& scene, const SceneDocument& doc, const TemplateLibrary& templates,
               DataErrors& errors);

}  // namespace hl
