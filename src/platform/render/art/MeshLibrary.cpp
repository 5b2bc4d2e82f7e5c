#include "platform/render/art/MeshLibrary.h"

#include "platform/render/art/BodyRig.h"
#include "platform/render/art/GearMeshes.h"
#include "platform/render/art/GunMeshes.h"
#include "platform/render/art/PrimitiveMeshes.h"
#include "platform/render/art/PropMeshes.h"

namespace hl {
namespace {

const MeshSet& Library() {
    static const MeshSet set = [] {
        MeshSet s;
        AddPrimitiveMeshes(s);
        AddBodyMeshes(s);
        AddGunMeshes(s);
        AddGearMeshes(s);
        AddPropMeshes(s);
        return s;
    }();
    return set;
}

}  // namespace

const MeshData* MeshLibrary::Find(std::string_view name) {
    const MeshSet& set = Library();
    const auto it = set.find(name);
    return it == set.end() ? nullptr : &it->second;
}

std::vector<std::string_view> MeshLibrary::Names() {
    std::vector<std::string_view> names;
    for (const auto& [name, mesh] : Library()) names.push_back(name);
    return names;
}

}  // namespace hl
