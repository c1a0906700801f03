#pragma once
// The parameters of a procedurally built mesh, as content writes them on a mesh renderer or on a
// part of a composite mesh: "shape" and the sizes that shape uses.
//   box       size [x, y, z]                  (default 1 x 1 x 1); "textureMetres": true lays the
//             texture in metres on each face (u along z, x, x and v along y, z, y on the x, y and z
//             faces), so a texture keeps its scale on any size of box
//   sphere    radius                          (default 0.5)
//   capsule   radius, height (total, along y)  (default 0.5, 2)
//   cylinder  radius, height (along y)         (default 0.5, 2)
//   plane     size [x, _, z], facing +y        (default 10 x 10)
//   quad      size [x, y], facing -z           (default 1 x 1), seen by a camera looking along +z
#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"

namespace salto {

enum class MeshShapeKind { None = 0, Box, Sphere, Capsule, Cylinder, Plane, Quad };

template <>
struct FieldCodec<MeshShapeKind> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, MeshShapeKind& v);
};

struct MeshShape {
    MeshShapeKind kind = MeshShapeKind::None;
    // Unset sizes take the shape's default (see above).
    Vector3 size{0.0f};
    float radius = 0;
    float height = 0;
    bool textureMetres = false;  // boxes only

    // The sizes with defaults filled in.
    Vector3 ResolvedSize() const;
    float ResolvedRadius() const { return radius > 0 ? radius : 0.5f; }
    float ResolvedHeight() const { return height > 0 ? height : 2.0f; }

    // Declares "shape", "size", "radius" and "height" on the reflector of the record that holds them,
    // and rejects negative sizes.
    void ReflectFields(Reflector& r);

    bool operator==(const MeshShape&) const = default;

    static const char* NameOf(MeshShapeKind kind);
};

}  // namespace salto
