#pragma once
// Triangle geometry on the CPU: positions, normals and texture coordinates, indexed. Triangles wind
// counter-clockwise seen from outside in a right-handed frame (normal = (b - a) x (c - a)); the
// renderer accounts for its view that looks along +z.
//
// Built procedurally from a MeshShape, or loaded from a content file:
//   {"shape": "capsule", "radius": 0.2, "height": 1}
//   {"vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "uvs": [[u, v], ...],
//    "triangles": [i0, i1, i2, ...]}          (normals and uvs optional)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Math.h"
#include "engine/render/MeshShape.h"

namespace salto {

struct MeshVertex {
    Vector3 position{0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0};
};

class Mesh {
public:
    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    // Unique for the life of the process, so GPU copies can be keyed by it.
    std::uint64_t id() const { return _id; }
    const std::vector<MeshVertex>& vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }
    std::size_t triangleCount() const { return _indices.size() / 3; }
    const Vector3& boundsMin() const { return _boundsMin; }
    const Vector3& boundsMax() const { return _boundsMax; }

    // A new mesh of the shape; an empty one for MeshShapeKind::None.
    static std::shared_ptr<const Mesh> Build(const MeshShape& shape);
    // The same, shared: equal shapes give the same mesh.
    static std::shared_ptr<const Mesh> Procedural(const MeshShape& shape);
    // One shared mesh per kind that `scale` sizes to the shape (boxes, spheres and cylinders), so
    // shapes of many sizes draw in one batch; other shapes are Procedural at scale 1 (a capsule's
    // caps stay round only at their own size, a box's texture in metres only at its own).
    static std::shared_ptr<const Mesh> Unit(const MeshShape& shape, Vector3& scale);

private:
    void ComputeBounds();

    std::uint64_t _id;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Vector3 _boundsMin{0};
    Vector3 _boundsMax{0};
};

template <>
struct AssetLoader<Mesh> {
    static std::shared_ptr<Mesh> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
