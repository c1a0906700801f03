/*
 * Fills a renderer from content and keeps the class-wide list of enabled renderers and the static
 * scenery version. Reflect reads into locals first, then passes the mesh or shape to SetMesh or
 * SetShape, which set the mesh, drawn mesh and scale together.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace salto {

SALTO_REGISTER_COMPONENT(MeshRenderer);

// The list is shared by the class, so this does nothing once its capacity reaches 256.
MeshRenderer::MeshRenderer() { _all.reserve(256); }

void MeshRenderer::Reflect(Reflector& r) {
    MeshShape shape;
    shape.ReflectFields(r);
    AssetRef<Mesh> meshFile;
    r.Field("mesh", meshFile);
    r.Field("material", _material);
    Color color{1, 1, 1, 1};
    bool hasColor = false;
    AssetRef<Sprite> texture;
    if (r.mode() == Reflector::Mode::ListFields) {
        r.Field("color", color);
        r.Field("texture", texture);
    } else if (r.mode() == Reflector::Mode::Read) {
        // Both are read only to build an own material, so note whether they were given.
        Color before = color;
        r.Field("color", color);
        r.Field("texture", texture);
        // White given explicitly equals the default and does not count as given; a texture alone
        // does.
        hasColor = !(color == before) || texture != nullptr;
    }
    r.Field("castShadows", _castShadows);
    r.Field("receiveShadows", _receiveShadows);
    if (r.mode() != Reflector::Mode::Read) return;
    r.Check(!(meshFile && shape.kind != MeshShapeKind::None), "mesh", "give either a shape or a mesh file, not both");
    r.Check(!(_material && hasColor), "color", "a renderer with a material file takes its colour from that material");
    if (meshFile) SetMesh(meshFile);
    else if (shape.kind != MeshShapeKind::None) SetShape(shape);
    if (!_material && hasColor) {
        auto own = std::make_shared<Material>(color);
        own->SetTexture(texture);
        _material = own;
    }
}

void MeshRenderer::SetShape(const MeshShape& shape) {
    _mesh = Mesh::Procedural(shape);
    // Unit also fills _drawnScale, so the drawn mesh and its scale must change together.
    _drawnMesh = Mesh::Unit(shape, _drawnScale);
    StaticChanged();
}

void MeshRenderer::StaticChanged() {
    // Without an object, or on a moving one, the version stays as it is.
    if (gameObject() && gameObject()->isStatic()) ++_staticVersion;
}

void MeshRenderer::OnEnable() {
    // The search keeps a renderer from being listed twice.
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
    StaticChanged();
}

void MeshRenderer::OnDisable() {
    _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end());
    StaticChanged();
}

}  // namespace salto
