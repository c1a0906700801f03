#pragma once
// A body made of rigid parts, each following one bone of a skeleton and drawn with one of the
// renderer's material slots. This is how the character's "skinned" body is drawn: the body mesh of a
// cloth is one of these, its parts using slot 0 (skin), 1 (hair) or 2 (cloth).
//
// Content file:
//   {"parts": [
//     {"bone": "Hips/Spine/Head", "shape": "sphere", "radius": 0.12, "position": [0, 0.1, 0], "slot": 0},
//     {"bone": "Hips", "mesh": "meshes/shorts.json", "rotation": [0, 90, 0], "scale": [1, 1, 1], "slot": 2}
//   ]}
// "bone" is a path below the renderer's root bone ("" or "." is the root itself); position, rotation
// and scale place the part in its bone's space.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace salto {

struct SkinnedMeshPart {
    std::string bone;
    MeshShape shape;
    AssetRef<Mesh> meshFile;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    int slot = 0;
    // What is drawn: the mesh file, or for a shape a mesh that LocalMatrix() sizes. Boxes, spheres and
    // cylinders scale one shared unit shape, so a body's parts draw in few batches.
    std::shared_ptr<const Mesh> mesh;
    Vector3 meshScale{1};

    // The part's pose in its bone's space, including meshScale.
    Matrix4 LocalMatrix() const;
    void Reflect(Reflector& r);
};

class SkinnedMesh {
public:
    SkinnedMesh() = default;
    explicit SkinnedMesh(std::vector<SkinnedMeshPart> parts);

    const std::vector<SkinnedMeshPart>& parts() const { return _parts; }
    // Number of material slots the parts use (the highest slot + 1).
    int slotCount() const;

    void Reflect(Reflector& r);

private:
    void BuildMeshes();
    std::vector<SkinnedMeshPart> _parts;
};

}  // namespace salto
