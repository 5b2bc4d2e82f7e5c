/*
 * Sorts the instances of a frame into batches that share mesh, texture and blending. Batches
 * outlive Clear, so after the first frames Add mostly finds an existing one and appends to it.
 */
#include "platform/render/gl/RenderList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace hl {

// Batches keep their mesh pointers and places, so lastBatch_ stays usable and the meshes must
// outlive the list.
void RenderList::Clear() {
    for (MeshBatch& b : batches_) b.instances.clear();
    shadows_.clear();
    ribbons_.clear();
}

void RenderList::Add(const MeshData* mesh, const std::string& texture, bool transparent,
                     const MeshInstance& instance) {
    if (!mesh || mesh->indices.empty()) return;
    // Few distinct kinds (tens) against thousands of instances: a linear scan from the last hit
    // beats hashing the texture name every time.
    size_t& last = lastBatch_;
    // The index is 0 before any batch exists, so it is checked against the size first.
    if (last < batches_.size()) {
        MeshBatch& b = batches_[last];
        if (b.mesh == mesh && b.transparent == transparent && b.texture == texture) {
            b.instances.push_back(instance);
            return;
        }
    }
    for (size_t i = 0; i < batches_.size(); ++i) {
        MeshBatch& b = batches_[i];
        if (b.mesh == mesh && b.transparent == transparent && b.texture == texture) {
            b.instances.push_back(instance);
            last = i;
            return;
        }
    }
    MeshBatch b;
    b.mesh = mesh;
    b.texture = texture;
    b.transparent = transparent;
    b.instances.push_back(instance);
    // Keep opaque kinds ahead of transparent ones: they are drawn in this order.
    auto at = transparent ? batches_.end()
                          : std::find_if(batches_.begin(), batches_.end(),
                                         [](const MeshBatch& x) { return x.transparent; });
    // Taken before the insertion, which may invalidate the iterator; the new batch ends up at this
    // index. An opaque one moves the transparent batches up by one.
    last = static_cast<size_t>(at - batches_.begin());
    batches_.insert(at, std::move(b));
}

// The scale is the diameter: a radius of 0.55 gives 1.1 in x and z. Strength becomes the alpha of
// black.
void RenderList::AddBlobShadow(const Vector3& centre, float radius, float strength) {
    MeshInstance s;
    s.model = glm::translate(Matrix4(1.0f), centre) *
              glm::scale(Matrix4(1.0f), Vector3(radius * 2, 1, radius * 2));
    s.color = Vector4(0, 0, 0, strength);
    shadows_.push_back(s);
}

size_t RenderList::activeBatchCount() const {
    return static_cast<size_t>(std::count_if(
        batches_.begin(), batches_.end(), [](const MeshBatch& b) { return !b.instances.empty(); }));
}

size_t RenderList::instanceCount() const {
    size_t n = 0;
    for (const MeshBatch& b : batches_) n += b.instances.size();
    return n;
}

}  // namespace hl
