#include "platform/render/art/MeshLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/render/art/PrimitiveMeshes.h"

namespace hl {
namespace {

struct Library {
    std::mutex mutex;
    std::vector<MeshLibrary::Source> sources{AddPrimitiveMeshes};
    size_t built = 0;                 // sources whose meshes are in `set`
    std::atomic<bool> pending{true};  // a source is not built yet
    MeshSet set;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// Lookups take no lock once every source is built: the renderer asks for every mesh it draws.
const MeshSet& Built() {
    Library& l = TheLibrary();
    if (l.pending.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(l.mutex);
        while (l.built < l.sources.size()) l.sources[l.built++](l.set);
        l.pending.store(false, std::memory_order_release);
    }
    return l.set;
}

}  // namespace

void MeshLibrary::Register(Source source) {
    Library& l = TheLibrary();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (std::find(l.sources.begin(), l.sources.end(), source) != l.sources.end()) return;
    l.sources.push_back(source);
    l.pending.store(true, std::memory_order_release);
}

const MeshData* MeshLibrary::Find(std::string_view name) {
    const MeshSet& set = Built();
    const auto it = set.find(name);
    return it == set.end() ? nullptr : &it->second;
}

std::vector<std::string_view> MeshLibrary::Names() {
    std::vector<std::string_view> names;
    for (const auto& [name, mesh] : Built()) names.push_back(name);
    return names;
}

}  // namespace hl
