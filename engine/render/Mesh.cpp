/*
 * Generates the primitive meshes, shares them by shape, and loads meshes from content files. The
 * shape functions feed a MeshBuilder, which collects vertices and indices and settles the winding;
 * Mesh::Build moves the result into a Mesh, whose constructor computes the bounds. Procedural
 * keeps one mesh per distinct resolved shape, and Unit goes further by reducing some shapes to a
 * default mesh plus a scale. The asset loader takes either a shape, built by the same path, or
 * explicit geometry, for which it may derive the normals.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/assets/Reflect.h"

namespace salto {

namespace {

// Atomic, so that meshes made on several threads get different ids; counting starts at 1, leaving
// 0 unused.
std::atomic<std::uint64_t> gNextMeshId{1};

constexpr int ROUND_SEGMENTS = 24;  // around the y axis
constexpr int SPHERE_RINGS = 12;    // pole to pole

// Triangle reads the positions and normals of its corners, so vertices must be added before a
// triangle that refers to them.
class MeshBuilder {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Winds the triangle so that its face normal agrees with its vertex normals, whatever order the
    // generator produced; degenerate triangles (at the poles) are dropped.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const MeshVertex& va = vertices[a];
        const MeshVertex& vb = vertices[b];
        const MeshVertex& vc = vertices[c];
        // The cross product's length is twice the triangle's area, and its direction depends on
        // the order of the corners.
        Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // Compares the squared length, so tiny triangles go too: legs of 0.001 give 1e-12 and
        // stay, legs of 0.0001 give 1e-16 and are dropped.
        if (glm::dot(face, face) < 1e-14f) return;
        Vector3 n = va.normal + vb.normal + vc.normal;
        if (glm::dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // p0..p3 go round the quad; uv (0,0) at p0, (1,1) at p2.
    void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n) {
        // Four vertices of its own for each quad, so that adjoining faces keep separate normals
        // and a hard edge.
        std::uint32_t a = Vertex(p0, n, {0, 0});
        std::uint32_t b = Vertex(p1, n, {1, 0});
        std::uint32_t c = Vertex(p2, n, {1, 1});
        std::uint32_t d = Vertex(p3, n, {0, 1});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

void BuildBox(MeshBuilder& m, const Vector3& size) {
    Vector3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const Vector3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        // For size (2, 4, 6), h is (1, 2, 3); the first face gets c = (1, 0, 0), u = (0, 0, 3) and
        // v = (0, 2, 0), so its first corner is (1, -2, -3).
        Vector3 c = f[0] * h;
        Vector3 u = f[1] * h;
        Vector3 v = f[2] * h;
        m.Quad(c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
    }
}

// A box whose texture coordinates are metres on each face: u along z, x, x and v along y, z, y on
// the x, y and z faces, from the face's lowest corner.
void BuildMetreBox(MeshBuilder& m, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    struct Face {
        int normal, u, v;  // axes
    };
    for (const Face f : {Face{0, 2, 1}, Face{1, 0, 2}, Face{2, 0, 1}})
        for (float side : {1.0f, -1.0f}) {
            std::uint32_t corners[4];
            // The signs go round the face, as the two triangles below need. Both sides use the
            // same order, since Triangle turns the winding where necessary.
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                Vector3 p(0), n(0);
                p[f.normal] = side * h[f.normal];
                p[f.u] = us[i] * h[f.u];
                p[f.v] = vs[i] * h[f.v];
                n[f.normal] = side;
                // Maps -1..1 to 0..size: on an edge of 3 the coordinate runs from 0 to 3, so a
                // texture repeats instead of stretching.
                const Vector2 uv((us[i] + 1) * 0.5f * size[f.u], (vs[i] + 1) * 0.5f * size[f.v]);
                corners[i] = m.Vertex(p, n, uv);
            }
            m.Triangle(corners[0], corners[1], corners[2]);
            m.Triangle(corners[0], corners[2], corners[3]);
        }
}

// A sphere of `radius` whose upper half is lifted by `halfSpan` and lower half lowered by it: a
// sphere for 0, a capsule otherwise.
void BuildRound(MeshBuilder& m, float radius, float halfSpan) {
    // A sphere has rows 0 to 12. A capsule has rows 0 to 13: rows 0 to 6 are rings 0 to 6 lifted,
    // rows 7 to 13 are rings 6 to 12 lowered, and the band between rows 6 and 7 is the straight
    // wall, 2 * halfSpan high.
    const int rings = SPHERE_RINGS + (halfSpan > 0 ? 1 : 0);  // a capsule repeats the equator
    std::vector<std::uint32_t> grid;
    for (int i = 0; i <= rings; ++i) {
        int ring = i;
        float lift = halfSpan;
        if (halfSpan > 0 && i > SPHERE_RINGS / 2) {
            ring = i - 1;
            lift = -halfSpan;
        }
        float theta = math::PI * static_cast<float>(ring) / SPHERE_RINGS;
        // The last column repeats the first position with u = 1; without it the final segment
        // would run the texture backwards from 23/24 to 0.
        for (int j = 0; j <= ROUND_SEGMENTS; ++j) {
            float phi = 2 * math::PI * static_cast<float>(j) / ROUND_SEGMENTS;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            Vector3 p = n * radius + Vector3(0, lift, 0);
            // v follows the row and not the height, so a capsule's wall gets 1/13 of the texture
            // whatever its length.
            grid.push_back(m.Vertex(p, n, {static_cast<float>(j) / ROUND_SEGMENTS, 1.0f - static_cast<float>(i) / rings}));
        }
    }
    const int row = ROUND_SEGMENTS + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < ROUND_SEGMENTS; ++j) {
            std::uint32_t a = grid[static_cast<std::size_t>(i * row + j)];
            std::uint32_t b = grid[static_cast<std::size_t>(i * row + j + 1)];
            std::uint32_t c = grid[static_cast<std::size_t>((i + 1) * row + j + 1)];
            std::uint32_t d = grid[static_cast<std::size_t>((i + 1) * row + j)];
            // In the top band a and b coincide, in the bottom one c and d, so one triangle of each
            // pair is dropped there: a sphere ends up with 12 * 24 * 2 - 48 = 528.
            m.Triangle(a, b, c);
            m.Triangle(a, c, d);
        }
}

// The wall has vertices of its own with outward normals and the caps have others with normals
// along y, which keeps the rim a hard edge.
void BuildCylinder(MeshBuilder& m, float radius, float height) {
    float h = height * 0.5f;
    for (int j = 0; j < ROUND_SEGMENTS; ++j) {
        float p0 = 2 * math::PI * static_cast<float>(j) / ROUND_SEGMENTS;
        float p1 = 2 * math::PI * static_cast<float>(j + 1) / ROUND_SEGMENTS;
        Vector3 n0(std::cos(p0), 0, std::sin(p0));
        Vector3 n1(std::cos(p1), 0, std::sin(p1));
        float u0 = static_cast<float>(j) / ROUND_SEGMENTS;
        float u1 = static_cast<float>(j + 1) / ROUND_SEGMENTS;
        std::uint32_t a = m.Vertex(n0 * radius + Vector3(0, -h, 0), n0, {u0, 0});
        std::uint32_t b = m.Vertex(n1 * radius + Vector3(0, -h, 0), n1, {u1, 0});
        std::uint32_t c = m.Vertex(n1 * radius + Vector3(0, h, 0), n1, {u1, 1});
        std::uint32_t d = m.Vertex(n0 * radius + Vector3(0, h, 0), n0, {u0, 1});
        m.Triangle(a, b, c);
        m.Triangle(a, c, d);
    }
    for (float side : {1.0f, -1.0f}) {
        Vector3 n(0, side, 0);
        std::uint32_t centre = m.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j < ROUND_SEGMENTS; ++j) {
            float p0 = 2 * math::PI * static_cast<float>(j) / ROUND_SEGMENTS;
            float p1 = 2 * math::PI * static_cast<float>(j + 1) / ROUND_SEGMENTS;
            Vector3 e0(std::cos(p0), 0, std::sin(p0));
            Vector3 e1(std::cos(p1), 0, std::sin(p1));
            // Fits the cap's circle into the 0..1 square: the direction (1, 0, 0) lands on (1,
            // 0.5).
            std::uint32_t a = m.Vertex(e0 * radius + Vector3(0, side * h, 0), n, {0.5f + e0.x * 0.5f, 0.5f + e0.z * 0.5f});
            std::uint32_t b = m.Vertex(e1 * radius + Vector3(0, side * h, 0), n, {0.5f + e1.x * 0.5f, 0.5f + e1.z * 0.5f});
            m.Triangle(centre, a, b);
        }
    }
}

}  // namespace

Mesh::Mesh() : _id(gNextMeshId++) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : _id(gNextMeshId++), _vertices(std::move(vertices)), _indices(std::move(indices)) {
    // Must run after the vertices have been moved into the member, which it reads.
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    if (_vertices.empty()) {
        _boundsMin = _boundsMax = Vector3(0);
        return;
    }
    // Starts from a real vertex and not from zero, or a mesh away from the origin would have
    // bounds reaching back to it.
    _boundsMin = _boundsMax = _vertices[0].position;
    for (const MeshVertex& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v.position);
        _boundsMax = glm::max(_boundsMax, v.position);
    }
}

// Makes a new mesh with a new id on each call, empty for the kind None; Procedural is the sharing
// way in.
std::shared_ptr<const Mesh> Mesh::Build(const MeshShape& shape) {
    MeshBuilder m;
    Vector3 size = shape.ResolvedSize();
    float r = shape.ResolvedRadius();
    float h = shape.ResolvedHeight();
    switch (shape.kind) {
        case MeshShapeKind::None: break;
        case MeshShapeKind::Box:
            if (shape.textureMetres) BuildMetreBox(m, size);
            else BuildBox(m, size);
            break;
        case MeshShapeKind::Sphere: BuildRound(m, r, 0); break;
        // The height includes both caps: height 2 and radius 0.5 give a half span of 0.5. A height
        // of at most twice the radius gives 0, which is a plain sphere.
        case MeshShapeKind::Capsule: BuildRound(m, r, std::max(0.0f, h * 0.5f - r)); break;
        case MeshShapeKind::Cylinder: BuildCylinder(m, r, h); break;
        case MeshShapeKind::Plane: {
            float x = size.x * 0.5f, z = size.z * 0.5f;
            // The corners start along z, so the quad's own coordinates would have u following z;
            // the loop below replaces them.
            m.Quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
            // Texture coordinates follow x and z.
            for (MeshVertex& v : m.vertices) v.uv = {v.position.x / size.x + 0.5f, v.position.z / size.z + 0.5f};
            break;
        }
        case MeshShapeKind::Quad: {
            float x = size.x * 0.5f, y = size.y * 0.5f;
            m.Quad({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1});
            break;
        }
    }
    return std::make_shared<const Mesh>(std::move(m.vertices), std::move(m.indices));
}

std::shared_ptr<const Mesh> Mesh::Procedural(const MeshShape& shape) {
    using Key = std::tuple<int, float, float, float, float, float, bool>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<const Mesh>> cache;
    Vector3 s = shape.ResolvedSize();
    // Built from the resolved values, so a shape that spells out a default and one that leaves it
    // unset share a mesh.
    Key key{static_cast<int>(shape.kind), s.x, s.y, s.z, shape.ResolvedRadius(), shape.ResolvedHeight(), shape.textureMetres};
    // Held while building as well, so two threads asking for the same new shape cannot both build
    // it. The cache owns its meshes and drops none of them during the run.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto mesh = Build(shape);
    cache.emplace(key, mesh);
    return mesh;
}

// Callers must draw the returned mesh with scale applied to get the shape asked for. Shapes of one
// kind but different sizes can then share a mesh.
std::shared_ptr<const Mesh> Mesh::Unit(const MeshShape& shape, Vector3& scale) {
    MeshShape unit;
    unit.kind = shape.kind;
    // A box in metre texture coordinates keeps its size: scaling would stretch its texture.
    switch (shape.textureMetres ? MeshShapeKind::None : shape.kind) {
        // Using the size itself as the scale relies on a default box measuring 1 on each axis.
        case MeshShapeKind::Box: scale = shape.ResolvedSize(); break;
        case MeshShapeKind::Sphere: scale = Vector3(shape.ResolvedRadius() / unit.ResolvedRadius()); break;
        case MeshShapeKind::Cylinder: {
            const float r = shape.ResolvedRadius() / unit.ResolvedRadius();
            scale = Vector3(r, shape.ResolvedHeight() / unit.ResolvedHeight(), r);
            break;
        }
        // Capsules come here because uneven scaling would squash their round caps; the shape is
        // kept at full size with a scale of 1.
        default:
            unit = shape;
            scale = Vector3(1);
            break;
    }
    return Procedural(unit);
}

namespace {

// The content record as read, before it becomes a Mesh. The indices are signed so that a negative
// one is reported as such and not wrapped to a huge value.
struct MeshFile {
    MeshShape shape;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    void Reflect(Reflector& r) {
        shape.ReflectFields(r);
        r.Field("vertices", vertices);
        r.Field("normals", normals);
        r.Field("uvs", uvs);
        r.Field("triangles", triangles);
        // Either list alone counts as explicit geometry, so triangles without vertices reach the
        // index check below and are reported there.
        bool explicitGeometry = !vertices.empty() || !triangles.empty();
        r.Check(!(explicitGeometry && shape.kind != MeshShapeKind::None), "shape",
                "a mesh is either a shape or explicit vertices and triangles, not both");
        r.Check(explicitGeometry || shape.kind != MeshShapeKind::None, "shape",
                "a mesh needs a shape or vertices and triangles");
        r.Check(triangles.size() % 3 == 0, "triangles", "the number of triangle indices must be a multiple of 3");
        for (int i : triangles)
            r.Check(i >= 0 && static_cast<std::size_t>(i) < vertices.size(), "triangles",
                    "index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) + " vertices");
        r.Check(normals.empty() || normals.size() == vertices.size(), "normals",
                "there must be one normal per vertex");
        r.Check(uvs.empty() || uvs.size() == vertices.size(), "uvs", "there must be one texture coordinate per vertex");
    }
};

}  // namespace

std::shared_ptr<Mesh> AssetLoader<Mesh>::Load(AssetDatabase& db, const std::string& path) {
    MeshFile f;
    ReadRecordFromFile(db, path, [&](Reflector& r) { f.Reflect(r); }, [](LoadContext&) {});
    if (f.shape.kind != MeshShapeKind::None) {
        auto built = Mesh::Build(f.shape);
        // Build returns a const mesh while the loader hands out a mutable one, so the data is
        // copied into a new Mesh with its own id.
        return std::make_shared<Mesh>(built->vertices(), built->indices());
    }
    std::vector<MeshVertex> verts(f.vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        verts[i].position = f.vertices[i];
        if (!f.uvs.empty()) verts[i].uv = f.uvs[i];
    }
    std::vector<std::uint32_t> idx(f.triangles.begin(), f.triangles.end());
    if (!f.normals.empty()) {
        for (std::size_t i = 0; i < verts.size(); ++i) verts[i].normal = glm::normalize(f.normals[i]);
    } else {
        // Smooth normals from the faces around each vertex.
        std::vector<Vector3> acc(verts.size(), Vector3(0));
        // Written as t + 2 < size because size - 2 would wrap round for an empty list.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 a = verts[idx[t]].position, b = verts[idx[t + 1]].position, c = verts[idx[t + 2]].position;
            // Left unnormalised on purpose of weighting: a face of area 2 adds a vector of length
            // 4, one of area 0.5 a vector of length 1, so large faces count for more.
            Vector3 n = glm::cross(b - a, c - a);
            acc[idx[t]] += n;
            acc[idx[t + 1]] += n;
            acc[idx[t + 2]] += n;
        }
        // A vertex that no face uses, or whose faces cancel out, has a zero sum that cannot be
        // normalised; it gets the up direction.
        for (std::size_t i = 0; i < verts.size(); ++i)
            verts[i].normal = glm::dot(acc[i], acc[i]) > 0 ? glm::normalize(acc[i]) : Vector3(0, 1, 0);
    }
    return std::make_shared<Mesh>(std::move(verts), std::move(idx));
}

}  // namespace salto
