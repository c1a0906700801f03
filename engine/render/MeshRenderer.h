#pragma once
// Draws one mesh with one material at its object's transform. The mesh is a procedural shape
// ("shape": "box", "size": [1, 2, 1]) or a mesh file ("mesh": "meshes/rock.json"); the material a
// material file ("material": "materials/snow.json") or, for quick scenery, an own material made from
// "color" and "texture".
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace salto {

class MeshRenderer : public Component {
public:
    MeshRenderer();

    const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) {
        _mesh = std::move(mesh);
        _drawnMesh = _mesh;
        _drawnScale = Vector3(1);
        StaticChanged();
    }
    // A procedural shape, as content's "shape" gives it: mesh() is the shape at its size.
    void SetShape(const MeshShape& shape);
    // What the renderer draws: for a shape its kind's shared unit mesh scaled by drawnScale
    // (moving shapes of many sizes then draw in one batch), else mesh() itself.
    const std::shared_ptr<const Mesh>& drawnMesh() const { return _drawnMesh; }
    const Vector3& drawnScale() const { return _drawnScale; }
    const AssetRef<Material>& sharedMaterial() const { return _material; }
    // Null draws in the default white material.
    void SetSharedMaterial(AssetRef<Material> material) {
        _material = std::move(material);
        StaticChanged();
    }
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) {
        _castShadows = cast;
        StaticChanged();
    }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) {
        _receiveShadows = receive;
        StaticChanged();
    }

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& all() { return _all; }
    // Bumped whenever a renderer on a static object is enabled, disabled or changed: the renderer
    // merges static scenery again when it changes.
    static std::uint32_t staticVersion() { return _staticVersion; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StaticChanged();

    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const Mesh> _drawnMesh;
    Vector3 _drawnScale{1};
    AssetRef<Material> _material;
    bool _castShadows = true;
    bool _receiveShadows = true;

    static inline std::vector<MeshRenderer*> _all;
    static inline std::uint32_t _staticVersion = 0;
};

}  // namespace salto
