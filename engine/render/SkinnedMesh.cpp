/*
 * Describes a body as rigid parts and gives each one a mesh to draw. Both ways of filling the part
 * list, the constructor and reading through Reflect, end in BuildMeshes, which uses the part's
 * mesh file or else a unit shape together with the meshScale that LocalMatrix applies.
 */
#include "engine/render/SkinnedMesh.h"

#include <algorithm>

#include "engine/assets/Reflect.h"

namespace salto {

// Scale acts first, then rotation, then translation, so scaling follows the part's own axes.
Matrix4 SkinnedMeshPart::LocalMatrix() const {
    return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale * meshScale);
}

void SkinnedMeshPart::Reflect(Reflector& r) {
    r.Field("bone", bone);
    shape.ReflectFields(r);
    r.Field("mesh", meshFile);
    r.Field("position", position);
    r.Field("rotation", rotation);
    r.Field("scale", scale);
    r.Field("slot", slot);
    r.Check(shape.kind != MeshShapeKind::None || meshFile, "shape", "a part needs a shape or a mesh file");
    r.Check(shape.kind == MeshShapeKind::None || !meshFile, "mesh", "give a part either a shape or a mesh file, not both");
    r.Check(slot >= 0, "slot", "material slots are numbered from 0");
}

SkinnedMesh::SkinnedMesh(std::vector<SkinnedMeshPart> parts) : _parts(std::move(parts)) { BuildMeshes(); }

int SkinnedMesh::slotCount() const {
    int n = 0;
    // Slots 0 and 2 alone give 3; no parts give 0.
    for (const SkinnedMeshPart& p : _parts) n = std::max(n, p.slot + 1);
    return n;
}

void SkinnedMesh::Reflect(Reflector& r) {
    r.Required("parts", _parts);
    if (r.mode() == Reflector::Mode::Read) BuildMeshes();
}

void SkinnedMesh::BuildMeshes() {
    for (SkinnedMeshPart& p : _parts) {
        // Parts that already have a mesh keep it.
        if (p.mesh) continue;
        if (p.meshFile) {
            p.mesh = p.meshFile;
            continue;
        }
        p.mesh = Mesh::Unit(p.shape, p.meshScale);
    }
}

}  // namespace salto
