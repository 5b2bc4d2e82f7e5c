/*
 * Builds two cheaper versions of a mesh and keeps them by the mesh's address. LodOf goes through
 * Simplify, which merges vertices on a grid, and SpeckOf goes through Speck, which replaces the
 * shape with a diamond. Both cache a null when the cheaper mesh is not worth having and then hand
 * back the source itself, so callers can draw whatever they get. A source must stay unchanged and
 * in place once it has been passed in.
 */
#include "platform/render/gl/MeshLod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/render/gl/Frustum.h"

namespace hl {

namespace {

using Cell = std::array<int, 3>;

// Merges vertices by grid cell, then rebuilds the faces whose corners still lie in three different
// cells. With a radius of 1 the cells are 0.5 wide, so x = 0.2 falls in cell 0 and x = -0.2 in
// cell -1. The lower limit on the size avoids dividing by zero for a mesh with no extent.
MeshData Simplify(const MeshData& mesh) {
    const MeshBounds& b = BoundsOf(mesh);
    const float size = std::max(b.radius / 2.0f, 1e-3f);
    auto cellOf = [&](const Vector3& p) {
        return Cell{static_cast<int>(std::floor(p.x / size)),
                    static_cast<int>(std::floor(p.y / size)),
                    static_cast<int>(std::floor(p.z / size))};
    };
    // Each cell's vertices meet at their average.
    std::map<Cell, std::pair<Vector3, int>> cells;
    for (const MeshVertex& v : mesh.vertices) {
        auto& [sum, n] = cells[cellOf(v.position)];
        sum += v.position;
        ++n;
    }
    std::map<Cell, Vector3> at;
    for (const auto& [cell, sum] : cells) at[cell] = sum.first / static_cast<float>(sum.second);

    // One vertex per cell and colour, shared by the faces around it with their normals
    // averaged: seen this small the stand-in is shaded smooth, and far fewer vertices remain.
    using Key = std::pair<Cell, std::array<float, 4>>;
    std::map<Key, uint32_t> shared;
    MeshData out;
    // The index offered to the map is the one the next vertex will get, so it is right exactly
    // when the entry is fresh. The uv comes from the first vertex met in the cell with that
    // colour.
    auto vertex = [&](const Cell& c, const MeshVertex& from, const Vector3& faceNormal) {
        const Key key{c, {from.color.r, from.color.g, from.color.b, from.color.a}};
        auto [it, fresh] = shared.emplace(key, static_cast<uint32_t>(out.vertices.size()));
        if (fresh) out.vertices.push_back({at[c], Vector3(0), from.color, from.uv});
        // The face normal is not of unit length: it grows with the area, so large faces weigh more
        // in the average.
        out.vertices[it->second].normal += faceNormal;
        return it->second;
    };
    std::set<std::array<Cell, 3>> seen;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex* v[3] = {&mesh.vertices[mesh.indices[i]],
                                  &mesh.vertices[mesh.indices[i + 1]],
                                  &mesh.vertices[mesh.indices[i + 2]]};
        const Cell c[3] = {cellOf(v[0]->position), cellOf(v[1]->position), cellOf(v[2]->position)};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // collapsed
        // The same face met again (two faces folded onto one): once is enough.
        std::array<Cell, 3> key{c[0], c[1], c[2]};
        // Rotating the smallest cell to the front keeps the winding: (C, A, B) becomes (A, B, C),
        // but (C, B, A) becomes (A, C, B). A face and its reverse are therefore both kept. The
        // loop ends because the three cells are known to differ here.
        while (key[0] > key[1] || key[0] > key[2])
            std::rotate(key.begin(), key.begin() + 1, key.end());
        if (!seen.insert(key).second) continue;
        const Vector3 p[3] = {at[c[0]], at[c[1]], at[c[2]]};
        Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        // Three averages on one line span no area and give no usable normal.
        if (glm::length(n) < 1e-9f) continue;
        // Keep the original facing, and the original tie between winding and facing: the
        // collapse may have turned the face over.
        const Vector3 was = v[0]->normal + v[1]->normal + v[2]->normal;
        const Vector3 wound =
            glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        const bool woundAlong = glm::dot(wound, was) >= 0;
        const bool nowAlong = glm::dot(n, was) >= 0;
        if (!nowAlong) n = -n;
        const uint32_t a = vertex(c[0], *v[0], n), bb = vertex(c[1], *v[1], n),
                       cc = vertex(c[2], *v[2], n);
        // Swapping two corners reverses the winding. If the source wound against its normals and
        // the new face comes out along them, the swap makes it run against them again.
        if (woundAlong != nowAlong)
            out.indices.insert(out.indices.end(), {a, cc, bb});
        else
            out.indices.insert(out.indices.end(), {a, bb, cc});
    }
    for (MeshVertex& v : out.vertices) {
        const float len = glm::length(v.normal);
        // Opposed faces can cancel out in a shared vertex; pointing up avoids a division by zero.
        v.normal = len > 1e-9f ? v.normal / len : Vector3(0, 1, 0);
    }
    return out;
}

// Needs at least one vertex and three indices, which SpeckOf checks before calling.
MeshData Speck(const MeshData& mesh) {
    Vector3 lo = mesh.vertices[0].position, hi = lo;
    Vector4 colour(0);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        colour += Vector4(v.color.r, v.color.g, v.color.b, v.color.a);
    }
    colour /= static_cast<float>(mesh.vertices.size());
    const Vector3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    const Color col{colour.x, colour.y, colour.z, colour.w};
    // Wound like the source: its first face tells whether winding runs along the normals.
    const MeshVertex& a = mesh.vertices[mesh.indices[0]];
    const MeshVertex& b = mesh.vertices[mesh.indices[1]];
    const MeshVertex& d = mesh.vertices[mesh.indices[2]];
    const bool along = glm::dot(glm::cross(b.position - a.position, d.position - a.position),
                                a.normal + b.normal + d.normal) >= 0;
    const Vector3 axis[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    MeshData out;
    // One vertex at the middle of each side of the bounding box, in the order +x, -x, +y, -y, +z,
    // -z that the index loops below rely on.
    for (const Vector3& n : axis) out.vertices.push_back({c + n * h, n, col, {0, 0}});
    // The eight faces, each from one of +-x, one of +-y, one of +-z.
    for (uint32_t x : {0u, 1u})
        for (uint32_t y : {2u, 3u})
            for (uint32_t z : {4u, 5u}) {
                const Vector3 p0 = out.vertices[x].position, p1 = out.vertices[y].position,
                              p2 = out.vertices[z].position;
                // The sum of the three corners' offsets from the centre. For corners +x, +y, +z of
                // a unit diamond both this and the cross product are (1, 1, 1), so x, y, z already
                // winds outward.
                const Vector3 outward = p0 + p1 + p2 - 3.0f * c;
                const bool ccw = glm::dot(glm::cross(p1 - p0, p2 - p0), outward) >= 0;
                if (ccw == along)
                    out.indices.insert(out.indices.end(), {x, y, z});
                else
                    out.indices.insert(out.indices.end(), {x, z, y});
            }
    return out;
}

}  // namespace

const MeshData& SpeckOf(const MeshData& mesh) {
    static std::mutex lock;
    static std::unordered_map<const MeshData*, std::unique_ptr<MeshData>> cache;
    std::lock_guard guard(lock);
    auto it = cache.find(&mesh);
    if (it == cache.end()) {
        std::unique_ptr<MeshData> speck;
        // The diamond itself has 6 vertices, so a mesh with no more than that gains nothing.
        if (mesh.vertices.size() > 6 && mesh.indices.size() >= 3)
            speck = std::make_unique<MeshData>(Speck(mesh));
        it = cache.emplace(&mesh, std::move(speck)).first;
    }
    return it->second ? *it->second : mesh;
}

const MeshData& LodOf(const MeshData& mesh) {
    static std::mutex lock;
    static std::unordered_map<const MeshData*, std::unique_ptr<MeshData>> cache;
    std::lock_guard guard(lock);
    auto it = cache.find(&mesh);
    if (it == cache.end()) {
        std::unique_ptr<MeshData> lod;
        if (mesh.indices.size() / 3 > kLodMinTriangles) {
            // Simplify calls BoundsOf while this lock is held; that one has its own mutex and
            // never calls back here. Of a source with 300 indices, a result with 210 is kept and
            // one with 213 is dropped.
            lod = std::make_unique<MeshData>(Simplify(mesh));
            // Not worth a second mesh unless it saves a good part of the work.
            if (lod->indices.empty() || lod->indices.size() * 10 > mesh.indices.size() * 7)
                lod.reset();
        }
        it = cache.emplace(&mesh, std::move(lod)).first;
    }
    return it->second ? *it->second : mesh;
}

}  // namespace hl
