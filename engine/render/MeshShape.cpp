/*
 * Reads a shape's parameters from content, checks them and fills in defaults. A size of zero
 * counts as unset: the stored fields keep the zero, and the Resolved methods put the default in
 * its place when asked.
 */
#include "engine/render/MeshShape.h"

#include "engine/ui/NamedEnum.h"

namespace salto {

void FieldCodec<MeshShapeKind>::Read(LoadContext& ctx, const nlohmann::json& j, MeshShapeKind& v) {
    // These names match the ones NameOf returns, so a new kind needs adding in both places. None
    // has no name here.
    v = static_cast<MeshShapeKind>(detail::ReadNamedEnum(ctx, j,
                                                         {{"box", static_cast<int>(MeshShapeKind::Box)},
                                                          {"sphere", static_cast<int>(MeshShapeKind::Sphere)},
                                                          {"capsule", static_cast<int>(MeshShapeKind::Capsule)},
                                                          {"cylinder", static_cast<int>(MeshShapeKind::Cylinder)},
                                                          {"plane", static_cast<int>(MeshShapeKind::Plane)},
                                                          {"quad", static_cast<int>(MeshShapeKind::Quad)}}));
}

Vector3 MeshShape::ResolvedSize() const {
    Vector3 def(1.0f);
    if (kind == MeshShapeKind::Plane) def = Vector3(10.0f, 0.0f, 10.0f);
    // Each axis falls back on its own: a plane of size (4, 0, 0) resolves to (4, 0, 10).
    return {size.x > 0 ? size.x : def.x, size.y > 0 ? size.y : def.y, size.z > 0 ? size.z : def.z};
}

void MeshShape::ReflectFields(Reflector& r) {
    r.Field("shape", kind);
    r.Field("size", size);
    r.Field("radius", radius);
    r.Field("height", height);
    r.Field("textureMetres", textureMetres);
    // The checks compare fields with each other, so they come after all the reads.
    r.Check(!textureMetres || kind == MeshShapeKind::Box, "textureMetres", "only a box lays its texture in metres");
    r.Check(size.x >= 0 && size.y >= 0 && size.z >= 0, "size", "sizes must not be negative");
    r.Check(radius >= 0, "radius", "the radius must not be negative");
    r.Check(height >= 0, "height", "the height must not be negative");
    // The resolved radius stands in for an unset one: height 0.8 with no radius fails, since 0.8
    // is less than 2 * 0.5.
    r.Check(kind != MeshShapeKind::Capsule || height <= 0 || height >= 2 * ResolvedRadius(), "height",
            "a capsule's height includes both caps and must be at least twice its radius");
}

const char* MeshShape::NameOf(MeshShapeKind kind) {
    switch (kind) {
        case MeshShapeKind::Box: return "box";
        case MeshShapeKind::Sphere: return "sphere";
        case MeshShapeKind::Capsule: return "capsule";
        case MeshShapeKind::Cylinder: return "cylinder";
        case MeshShapeKind::Plane: return "plane";
        case MeshShapeKind::Quad: return "quad";
        case MeshShapeKind::None: break;
    }
    // Reached for None and for any value outside the enum.
    return "none";
}

}  // namespace salto
