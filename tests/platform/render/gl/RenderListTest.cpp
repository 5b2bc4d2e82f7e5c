#include <gtest/gtest.h>

#include "platform/render/art/MeshLibrary.h"
#include "platform/render/gl/RenderList.h"

namespace hl {
namespace {

TEST(RenderListTest, OneBatchPerMeshTextureAndBlendingOpaqueFirst) {
    const MeshData* cube = MeshLibrary::Find("Cube");
    const MeshData* sphere = MeshLibrary::Find("Sphere");
    ASSERT_TRUE(cube && sphere);
    RenderList list;
    const MeshInstance one;
    list.Add(cube, "", true, one);  // a transparent kind first: still drawn after the opaque
    for (int i = 0; i < 3; ++i) {
        list.Add(cube, "", false, one);
        list.Add(sphere, "", false, one);
        list.Add(cube, "ground", false, one);
    }
    list.Add(nullptr, "", false, one);  // an unknown mesh adds nothing
    ASSERT_EQ(list.activeBatchCount(), 4u);
    EXPECT_EQ(list.instanceCount(), 10u);
    const auto& b = list.batches();
    for (size_t i = 0; i + 1 < b.size(); ++i)
        EXPECT_FALSE(b[i].transparent && !b[i + 1].transparent) << "batch " << i;
    EXPECT_TRUE(b.back().transparent);

    // A new frame keeps the kinds but none of their instances.
    list.Clear();
    EXPECT_EQ(list.activeBatchCount(), 0u);
    list.Add(sphere, "", false, one);
    EXPECT_EQ(list.activeBatchCount(), 1u);
    EXPECT_EQ(list.batches().size(), 4u);
}

}  // namespace
}  // namespace hl
