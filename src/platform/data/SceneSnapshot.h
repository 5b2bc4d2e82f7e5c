#pragma once
// A scene file built once, its objects kept unwoken in an asset scene of their own: each load
// after the first copies them (as Instantiate does) instead of building from the document
// again. A copy is what a build gives when the build made every object and component in the
// order a copy makes them (depth first, each object's components before its children): a file
// with a template instance that gains a component is built every time.
#include <memory>

#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/TemplateLibrary.h"

namespace hl {

class SceneSnapshot {
  public:
    // doc and templates must outlive the snapshot.
    SceneSnapshot(const SceneDocument& doc, const TemplateLibrary& templates);
    ~SceneSnapshot();
    SceneSnapshot(const SceneSnapshot&) = delete;
    SceneSnapshot& operator=(const SceneSnapshot&) = delete;

    // As LoadScene(scene, doc, templates, errors).
    bool Load(Scene& scene, DataErrors& errors);
    // Whether loads copy the kept objects (known after the first load that succeeded).
    bool copies() const { return copies_; }

  private:
    const SceneDocument& doc_;
    const TemplateLibrary& templates_;
    std::unique_ptr<Scene> kept_;
    bool copies_ = false;
};

}  // namespace hl
