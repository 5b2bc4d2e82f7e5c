#pragma once
// What one frame draws, gathered on the CPU and grouped so that the GPU work is one instanced
// draw per mesh, texture and blending kind however many objects share them.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/art/MeshData.h"

namespace hl {

// One drawn copy of a mesh: 24 floats, laid out as the instance attributes of the world shader.
struct MeshInstance {
    Matrix4 model{1.0f};
    Vector4 color{1, 1, 1, 1};
    Vector4 uv{1, 1, 0, 0};  // texture scale (xy) and offset (zw)
};

struct MeshBatch {
    const MeshData* mesh = nullptr;
    std::string texture;  // empty: untextured
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

// A coloured vertex of an unlit ribbon (trails), drawn as a triangle list.
struct RibbonVertex {
    Vector3 position{0, 0, 0};
    Vector4 color{1, 1, 1, 1};
};

class RenderList {
  public:
    // Empties the batches but keeps them (and their memory) for the next frame.
    void Clear();
    void Add(const MeshData* mesh, const std::string& texture, bool transparent,
             const MeshInstance& instance);
    // A soft round shadow on the ground under a character: centre and radius in world units.
    void AddBlobShadow(const Vector3& centre, float radius, float strength);

    // Opaque batches first, then transparent ones; empty batches are skipped by the drawer.
    const std::vector<MeshBatch>& batches() const { return batches_; }
    const std::vector<MeshInstance>& shadows() const { return shadows_; }
    std::vector<RibbonVertex>& ribbons() { return ribbons_; }
    const std::vector<RibbonVertex>& ribbons() const { return ribbons_; }

    // Batches holding at least one instance: the instanced draws this frame needs.
    size_t activeBatchCount() const;
    size_t instanceCount() const;

  private:
    std::vector<MeshBatch> batches_;
    std::vector<MeshInstance> shadows_;
    std::vector<RibbonVertex> ribbons_;
    size_t lastBatch_ = 0;  // where the previous Add landed
};

}  // namespace hl
