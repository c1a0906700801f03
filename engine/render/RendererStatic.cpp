// Static scenery: the mesh renderers of static objects merged per look at load, culled by cells and
// drawn a few calls per pass. Merged again whenever a static renderer comes, goes or changes, a
// static object moves, or one of their materials changes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindZone.h"

namespace salto {

namespace {

// Cells along the line of jumps: small enough that the view and the shadow map skip most of a
// location, large enough that a pass needs only a few of them.
constexpr float STATIC_CELL_SIZE = 40.0f;

const Material DEFAULT_STATIC_MATERIAL;

std::uint32_t PackStraight(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace

void Renderer::SyncStaticBatches() {
    bool changed = !_staticBuilt || MeshRenderer::staticVersion() != _staticVersionSeen ||
                   Transform::staticChangeCount() != _staticMovesSeen;
    // Only read while nothing was removed (a removal bumps the version above first).
    for (std::size_t i = 0; !changed && i < _staticSources.size(); ++i)
        changed = _staticSources[i].material->version() != _staticSources[i].version;
    if (changed) BuildStaticBatches();
}

void Renderer::BuildStaticBatches() {
    _staticBuilt = true;
    _staticVersionSeen = MeshRenderer::staticVersion();
    _staticMovesSeen = Transform::staticChangeCount();
    _staticSources.clear();
    for (StaticBatch& b : _static) b.cells.clear();

    struct Piece {
        std::uint32_t batch;
        int cell;
        std::uint32_t order;
        const MeshRenderer* renderer;
        const Material* material;
    };
    std::vector<Piece> pieces;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (&r->runtime() != _runtime || !r->gameObject()->isStatic() || !r->mesh() || r->mesh()->indices().empty())
            continue;
        const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : DEFAULT_STATIC_MATERIAL;
        if (r->sharedMaterial() &&
            std::none_of(_staticSources.begin(), _staticSources.end(), [&](const StaticSource& s) { return s.material == &m; }))
            _staticSources.push_back({&m, m.version()});
        GLuint texture = TextureFor(m.texture().get());
        auto same = [&](const StaticBatch& b) {
            // Casters and the rest stay apart although the shadow pass has its own batch: mixed, their
            // cells grow and the view draws more of the location (measured on the Hills).
            return b.texture == texture && b.unlit == m.unlit() && b.receiveShadows == r->receiveShadows() &&
                   b.castShadows == r->castShadows();
        };
        auto found = std::find_if(_static.begin(), _static.end(), same);
        if (found == _static.end()) {
            StaticBatch b;
            b.texture = texture;
            b.unlit = m.unlit();
            b.receiveShadows = r->receiveShadows();
            b.castShadows = r->castShadows();
            _static.push_back(std::move(b));
            found = _static.end() - 1;
        }
        const Mesh& mesh = *r->mesh();
        Vector3 centre = Vector3(r->transform()->localToWorldMatrix() * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        pieces.push_back({static_cast<std::uint32_t>(found - _static.begin()),
                          static_cast<int>(std::floor(centre.x / STATIC_CELL_SIZE)),
                          static_cast<std::uint32_t>(pieces.size()), r, &m});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.batch != b.batch) return a.batch < b.batch;
        if (a.cell != b.cell) return a.cell < b.cell;
        return a.order < b.order;
    });

    std::vector<std::uint32_t> indices;
    // Appends the given pieces (in cell order) to a batch, a new cell wherever the cell changes;
    // `vertexOf` makes a vertex from the mesh's, its world position and its bend, phase and bend per metre.
    auto merge = [&](StaticBatch& batch, const std::vector<Piece>& from, auto& vertices, auto&& keep, auto&& vertexOf) {
        vertices.clear();
        indices.clear();
        batch.cells.clear();
        Vector3 lo(0), hi(0);
        float maxBend = 0;
        int cell = 0;
        auto closeCell = [&] {
            if (batch.cells.empty()) return;
            StaticCell& c = batch.cells.back();
            c.indexCount = static_cast<GLsizei>(indices.size()) - c.firstIndex;
            c.centre = (lo + hi) * 0.5f;
            c.radius = glm::length(hi - lo) * 0.5f;
            c.maxBend = maxBend;
        };
        for (const Piece& p : from) {
            if (!keep(p)) continue;
            if (batch.cells.empty() || p.cell != cell) {
                closeCell();
                batch.cells.push_back({Vector3(0), 0, 0, static_cast<GLsizei>(indices.size()), 0});
                cell = p.cell;
                maxBend = 0;
                lo = Vector3(std::numeric_limits<float>::max());
                hi = Vector3(-std::numeric_limits<float>::max());
            }
            const Matrix4& model = p.renderer->transform()->localToWorldMatrix();
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
            // Each vertex carries its bend, so swaying and still surfaces of one look share a batch.
            const float weight = p.material->sway();
            const Vector3 root = weight > 0 ? WindZone::PlantRoot(*p.renderer->transform(), p.renderer->mesh()->boundsMin().y)
                                            : Vector3(0);
            const float phase = WindZone::SwayPhase(root);
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (const MeshVertex& v : p.renderer->mesh()->vertices()) {
                Vector3 world = Vector3(model * Vector4(v.position, 1.0f));
                lo = glm::min(lo, world);
                hi = glm::max(hi, world);
                const float bend = weight * std::max(world.y - root.y, 0.0f);
                maxBend = std::max(maxBend, bend);
                const float bendPerMetre = world.y > root.y ? weight : 0.0f;
                vertices.push_back(vertexOf(p, v, world, normalMatrix, Vector3(bend, phase, bendPerMetre)));
            }
            for (std::uint32_t i : p.renderer->mesh()->indices()) indices.push_back(base + i);
        }
        closeCell();
        FillStaticBatch(batch, vertices, indices);
    };

    std::vector<StaticVertex> vertices;
    for (std::uint32_t bi = 0; bi < _static.size(); ++bi)
        merge(_static[bi], pieces, vertices, [bi](const Piece& p) { return p.batch == bi; },
              [](const Piece& p, const MeshVertex& v, const Vector3& world, const glm::mat3& normalMatrix, const Vector3& sway) {
                  return StaticVertex{world, glm::normalize(normalMatrix * v.normal), v.uv * p.material->tiling(),
                                      PackStraight(p.material->color()), sway};
              });

    // The casters of every look in one batch, by cell across looks, so the shadow pass draws the
    // casters in view in a call or two.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.cell != b.cell) return a.cell < b.cell;
        return a.order < b.order;
    });
    std::vector<ShadowVertex> shadowVertices;
    merge(_staticShadow, pieces, shadowVertices, [](const Piece& p) { return p.renderer->castShadows(); },
          [](const Piece&, const MeshVertex&, const Vector3& world, const glm::mat3&, const Vector3& sway) {
              return ShadowVertex{world, Vector2(sway)};  // shadows need no normals
          });
}

template <class Vertex>
void Renderer::FillStaticBatch(StaticBatch& batch, const std::vector<Vertex>& vertices,
                               const std::vector<std::uint32_t>& indices) {
    if (!batch.vao) {
        glGenVertexArrays(1, &batch.vao);
        glGenBuffers(1, &batch.vbo);
        glGenBuffers(1, &batch.ibo);
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.ibo);
        const GLsizei stride = sizeof(Vertex);
        glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        constexpr GLint swaySize = sizeof(Vertex::sway) / sizeof(float);
        glVertexAttribPointer(VERTEX_SWAY, swaySize, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, sway)));
        for (GLuint a : {POSITION, VERTEX_SWAY}) glEnableVertexAttribArray(a);
        if constexpr (std::is_same_v<Vertex, StaticVertex>) {
            glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glVertexAttribPointer(VERTEX_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, color)));
            for (GLuint a : {NORMAL, UV, VERTEX_COLOR}) glEnableVertexAttribArray(a);
        }
        // The instance attributes stay disabled: a merged batch is one identity instance, given as
        // constant attribute values when it is drawn.
    }
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void Renderer::CullStatic(const Vector4 (&planes)[6], bool shadowPass, std::vector<StaticRun>& runs) const {
    runs.clear();
    const std::uint32_t batches = shadowPass ? 1 : static_cast<std::uint32_t>(_static.size());
    for (std::uint32_t bi = 0; bi < batches; ++bi) {
        const StaticBatch& b = shadowPass ? _staticShadow : _static[bi];
        for (const StaticCell& c : b.cells) {
            if (c.indexCount == 0) continue;
            const float radius = c.radius + WindZone::MaxSway(_windFrame, c.maxBend);
            bool inside = true;
            for (const Vector4& p : planes)
                if (glm::dot(Vector3(p), c.centre) + p.w < -radius) {
                    inside = false;
                    break;
                }
            if (!inside) continue;
            // Cells are stored one after the other: neighbours in view are one draw.
            if (!runs.empty() && runs.back().batch == bi && runs.back().firstIndex + runs.back().indexCount == c.firstIndex)
                runs.back().indexCount += c.indexCount;
            else
                runs.push_back({bi, c.firstIndex, c.indexCount});
        }
    }
}

void Renderer::DrawStatic(const std::vector<StaticRun>& runs, bool shadowPass, int& passDraws) {
    if (runs.empty()) return;
    // The one instance every merged batch is: already in world space, coloured per vertex.
    const Matrix4 identity(1.0f);
    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(INSTANCE_MODEL + c, glm::value_ptr(identity[static_cast<int>(c)]));
    glVertexAttrib4f(INSTANCE_SWAY, 0, 0, 0, 0);  // the bend is per vertex
    if (!shadowPass) {
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttrib3f(INSTANCE_NORMAL + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
        glVertexAttrib4f(INSTANCE_COLOR, 1, 1, 1, 1);
    }
    std::uint32_t bound = ~0u;
    GLuint boundTexture = 0;
    for (const StaticRun& run : runs) {
        const StaticBatch& b = shadowPass ? _staticShadow : _static[run.batch];
        if (run.batch != bound) {
            glBindVertexArray(b.vao);
            bound = run.batch;
            if (!shadowPass) {
                glVertexAttrib4f(INSTANCE_PARAMS, 1, 1, b.unlit ? 1.0f : 0.0f, b.receiveShadows ? 1.0f : 0.0f);
                if (b.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = b.texture);
            }
        }
        glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++passDraws;
    }
}

void Renderer::DestroyStaticBatches() {
    auto destroy = [](StaticBatch& b) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
        b = StaticBatch{};
    };
    for (StaticBatch& b : _static) destroy(b);
    _static.clear();
    destroy(_staticShadow);
}

}  // namespace salto
