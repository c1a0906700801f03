// The 3D part of a frame: opaque meshes with light, shadows and fog, then the world sprites.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindZone.h"

namespace salto {

namespace {

// Turns the scene's components into sorted draw lists on the CPU, then issues the OpenGL calls
// that draw them. Items are gathered and culled against the camera, the light then marks which of
// them cast, and only after that are instances grouped, because grouping reads both marks. The
// mesh passes share one instance buffer and the sprite passes one vertex buffer, so each buffer
// must be uploaded before the first pass that reads it. The wind is worked out once per frame and
// used twice: to widen bounds for culling and as shader uniforms. This material stands in where an
// item has none.
const Material DEFAULT_MATERIAL;

// Planes (normal towards the inside, w the offset) of the volume a view-projection maps to clip space.
void ExtractPlanes(const Matrix4& m, Vector4 (&planes)[6]) {
    // GLM stores matrices by column, so m[column][row] has to be gathered across the columns to
    // get a row.
    Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w in clip space. The left half, x + w >= 0, is the dot
    // product of the point with row3 + row0; the other five follow the same pattern.
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    // Dividing by the normal's length turns plane values into world distances, which SphereInside
    // needs to compare them with a radius.
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
}

// Drops a sphere only when it lies wholly behind one plane: at distance -2 a radius of 3 stays and
// a radius of 1 goes. A sphere near a corner can pass while out of view, which costs a draw but
// loses nothing visible.
bool SphereInside(const Vector4 (&planes)[6], const Vector3& c, float r) {
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}

// Length of the longest axis column, used to scale bounding radii: a scale of (1, 3, 2) gives 3.
// Squared lengths are compared so that one square root is enough.
float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// Red goes in the lowest byte and alpha in the highest. Colour is multiplied by the clamped alpha
// before rounding: (1, 0.5, 0, 0.5) becomes the bytes 128, 64, 0, 128.
std::uint32_t PackPremultiplied(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    float a = math::Clamp01(c.a);
    return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

// Where an object is drawn: its world matrix, moved along with the nearest body above it when that
// body interpolates, so it is seen between the body's last two physics poses.
Matrix4 DrawnMatrix(const Transform& t) {
    const Matrix4& world = t.localToWorldMatrix();
    Rigidbody* body = t.gameObject()->GetComponentInParent<Rigidbody>();
    if (!body || body->interpolation() != RigidbodyInterpolation::Interpolate || !body->isActiveAndEnabled())
        return world;
    // The offset multiplies from the left, so it moves the finished world pose and not the
    // object's local space.
    return body->interpolationOffset() * world;
}

// The component lists are shared by all runtimes, so each loop here filters by the runtime this
// renderer belongs to. The pointer must not be null.
template <class T>
bool Mine(const T* c, const Runtime* rt) {
    return &c->runtime() == rt;
}

}  // namespace

// Fills the per-frame state that the draw methods read; the interpolation argument is unused, as
// DrawnMatrix asks the bodies instead. The order of the calls matters, since each step reads
// members set by the ones before it.
void Renderer::BuildFrame(float /*interpolation*/) {
    _stats = Stats{};
    _screenWidth = Device::screenWidth();
    _screenHeight = Device::screenHeight();
    _drawableWidth = Device::drawableWidth();
    _drawableHeight = Device::drawableHeight();
    _screen = Device::screenPlacement();
    _renderWidth = std::max(1, Device::renderWidth());
    _renderHeight = std::max(1, Device::renderHeight());
    _boxed = _screen.x != 0 || _screen.y != 0 || _drawableWidth != _screenWidth || _drawableHeight != _screenHeight;
    // The lists are emptied here and not just in the methods that fill them, because those are
    // skipped without a camera and last frame's items would be drawn again.
    _opaque.clear();
    _instances.clear();
    _opaqueGroups.clear();
    _shadowGroups.clear();
    _sprites.clear();
    _spriteVertices.clear();
    _spriteBatches.clear();
    _cutoutBatchCount = 0;
    _light = FrameLights{};
    _staticOpaqueRuns.clear();
    _staticShadowRuns.clear();

    // The first camera of this runtime wins; further ones are ignored.
    Camera* camera = nullptr;
    for (Camera* c : Camera::all())
        if (Mine(c, _runtime)) {
            camera = c;
            break;
        }
    _hasCamera = camera != nullptr;
    // Without a camera there is only the clear colour, which needs no target of its own.
    _sceneOffscreen = _hasCamera && (_renderWidth != _screenWidth || _renderHeight != _screenHeight);
    _clearColor = camera ? camera->backgroundColor() : Color(0, 0, 0, 1);
    if (camera) {
        // The screen's shape, not the render target's: a target of another shape is stretched
        // onto the screen, and the picture keeps its proportions either way.
        float aspect = static_cast<float>(_screenWidth) / static_cast<float>(std::max(1, _screenHeight));
        _view = camera->ViewMatrix();
        _viewProj = camera->ProjectionMatrix(aspect) * _view;
        // AddItem and CullStatic test against these planes, so they must be ready before anything
        // is gathered.
        ExtractPlanes(_viewProj, _frustum);
        BuildWind();  // before culling: swaying surfaces reach further
        // The runs that CullStatic writes refer to batches by index, so the batches must be
        // current first.
        SyncStaticBatches();
        CullStatic(_frustum, false, _staticOpaqueRuns);
        BuildOpaque();

        Light* light = Light::main();
        // A main light of another runtime counts as no light; no second one is looked for.
        if (light && Mine(light, _runtime)) {
            _light.hasLight = true;
            _light.direction = glm::normalize(light->direction());
            Color lc = light->color();
            // The product is not clamped: colour (1, 0.5, 0) at intensity 2 gives (2, 1, 0).
            _light.color = Vector3(lc.r, lc.g, lc.b) * light->intensity();
            _light.shadowStrength = light->shadowStrength();
            _light.shadows = light->shadows() != LightShadows::None && light->intensity() > 0;
            // Needs the normalised direction set above and the items from BuildOpaque, whose
            // shadowed flags it sets.
            if (_light.shadows) ComputeShadowMatrix(*camera, aspect, *light);
        }
        BuildInstances();
        BuildSprites(_view);
    }
    // Outside the camera block, so the interface is built even when there is no scene to draw.
    BuildUi();
}

void Renderer::BuildWind() {
    const WindZone* zone = nullptr;
    for (const WindZone* z : WindZone::all())
        if (Mine(z, _runtime)) {
            zone = z;
            break;
        }
    _windFrame = WindZone::FrameOf(zone);
    if (!_windFrame.active) {
        // These members outlive the frame, so they must be zeroed or the surfaces would keep the
        // last wind's bend.
        _wind = Vector4(0);
        _windDirection = Vector3(0);
        return;
    }
    _wind = Vector4(_windFrame.strength, _windFrame.turbulence, WindZone::GustAngle(_windFrame),
                    WindZone::FlutterAngle(_windFrame));
    _windDirection = _windFrame.direction * WindZone::BEND_PER_METRE;
}

// Set writes only the first two of these each frame; shape is just looked up here. A name the
// program lacks gives -1, which OpenGL ignores when the uniform is set.
void Renderer::WindUniforms::Find(const GlProgram& program) {
    wind = program.Uniform("uWind");
    direction = program.Uniform("uWindDirection");
    shape = program.Uniform("uWindShape");
}

void Renderer::WindUniforms::Set(const Vector4& values, const Vector3& dir) const {
    glUniform4fv(wind, 1, glm::value_ptr(values));
    glUniform3fv(direction, 1, glm::value_ptr(dir));
}

// Records one mesh with its world bounds and camera visibility. It reads _frustum and _windFrame,
// so both must belong to this frame. The mesh must not be null, while a null material falls back
// to the default one.
void Renderer::AddItem(const GpuMesh* mesh, const Matrix4& model, const Material* material, bool cast, bool receive,
                       const Vector3& swayRoot) {
    const Material& m = material ? *material : DEFAULT_MATERIAL;
    DrawItem d;
    d.mesh = mesh;
    d.texture = TextureFor(m.texture().get());
    d.model = model;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: stretching
    // x by 2 halves a normal's x instead of doubling it.
    d.normalMatrix = glm::inverseTranspose(glm::mat3(model));
    d.color = Vector4(m.color().r, m.color().g, m.color().b, m.color().a);
    d.params = Vector4(m.tiling().x, m.tiling().y, m.unlit() ? 1.0f : 0.0f, receive ? 1.0f : 0.0f);
    d.centre = Vector3(model * Vector4(mesh->boundsCentre, 1.0f));
    d.radius = mesh->boundsRadius * MaxScale(model);
    d.sway = Vector4(0);
    if (m.sway() > 0) {
        d.sway = Vector4(m.sway(), swayRoot.y, WindZone::SwayPhase(swayRoot), 0);
        // Widens the sphere by the furthest the wind can carry its top, so bent plants are not
        // culled too early. With the centre at height 2, radius 1, root at 0 and sway 0.5, the
        // bend passed on is 0.5 * 3 = 1.5.
        d.radius += WindZone::MaxSway(_windFrame, m.sway() * std::max(d.centre.y + d.radius - swayRoot.y, 0.0f));
    }
    d.castShadows = cast;
    d.visible = SphereInside(_frustum, d.centre, d.radius);
    // Stays false unless ComputeShadowMatrix runs later in the frame and finds the item in the
    // light's volume.
    d.shadowed = false;
    if (d.visible) ++_stats.opaqueItems;
    else ++_stats.culledItems;
    // Items out of view are kept too, since they may still cast a shadow into it.
    _opaque.push_back(d);
}

// Sorts the given item indices and writes one group per run of equal mesh and texture. Instances
// are appended to _instances without clearing it, so the shadow groups start where the opaque ones
// end: after 5 opaque instances the first shadow group has first = 5.
void Renderer::AppendGroups(std::vector<std::uint32_t>& order, bool shadowPass, std::vector<InstanceGroup>& groups) {
    groups.clear();
    // Grouped by mesh (and, for colour, texture); within a group the order of the scene is kept.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = _opaque[a];
        const DrawItem& y = _opaque[b];
        if (x.mesh->vao != y.mesh->vao) return x.mesh->vao < y.mesh->vao;
        if (!shadowPass && x.texture != y.texture) return x.texture < y.texture;
        // std::sort is not stable, so the index breaks ties and keeps the scene's order.
        return a < b;
    });
    for (std::uint32_t i : order) {
        const DrawItem& d = _opaque[i];
        // Only the last group is checked, which is enough because the sort put equal items next to
        // each other. Meshes A, A, B with one texture give A with first 0 and count 2, then B with
        // first 2 and count 1.
        if (groups.empty() || groups.back().mesh != d.mesh || (!shadowPass && groups.back().texture != d.texture))
            groups.push_back({d.mesh, d.texture, static_cast<GLsizei>(_instances.size()), 0});
        InstanceData inst;
        std::memcpy(inst.model, glm::value_ptr(d.model), sizeof inst.model);
        std::memcpy(inst.normalMatrix, glm::value_ptr(d.normalMatrix), sizeof inst.normalMatrix);
        std::memcpy(inst.color, glm::value_ptr(d.color), sizeof inst.color);
        std::memcpy(inst.params, glm::value_ptr(d.params), sizeof inst.params);
        std::memcpy(inst.sway, glm::value_ptr(d.sway), sizeof inst.sway);
        _instances.push_back(inst);
        ++groups.back().count;
    }
}

// An item that is both visible and shadowed is stored twice, once per pass, so that each group's
// instances lie in one unbroken range.
void Renderer::BuildInstances() {
    _instances.clear();
    _order.clear();
    for (std::uint32_t i = 0; i < _opaque.size(); ++i)
        if (_opaque[i].visible) _order.push_back(i);
    AppendGroups(_order, false, _opaqueGroups);
    _order.clear();
    // Visibility is not asked for here: a caster behind the camera can throw its shadow into view.
    for (std::uint32_t i = 0; i < _opaque.size(); ++i)
        if (_opaque[i].shadowed) _order.push_back(i);
    AppendGroups(_order, true, _shadowGroups);
}

void Renderer::BuildOpaque() {
    for (MeshRenderer* r : MeshRenderer::all()) {
        // Static scenery is drawn from its merged batches.
        if (!Mine(r, _runtime) || !r->mesh() || r->mesh()->indices().empty() || r->gameObject()->isStatic()) continue;
        // The drawn scale is applied first, in the object's own space, before its world matrix.
        const Matrix4 model = DrawnMatrix(*r->transform()) * glm::scale(Matrix4(1.0f), r->drawnScale());
        const Material* material = r->sharedMaterial().get();
        // The root is worked out only for swaying materials, as AddItem does not read it
        // otherwise.
        const Vector3 root = material && material->sway() > 0
                                 ? WindZone::PlantRoot(*r->transform(), r->mesh()->boundsMin().y)
                                 : Vector3(0);
        AddItem(Upload(*r->drawnMesh()), model, material, r->castShadows(), r->receiveShadows(), root);
    }
    for (SkinnedMeshRenderer* s : SkinnedMeshRenderer::all()) {
        if (!Mine(s, _runtime) || !s->sharedMesh()) continue;
        const auto& parts = s->sharedMesh()->parts();
        const auto& bones = s->bones();
        // Bones and parts pair up by index, so a renderer whose counts differ is skipped whole
        // rather than read past the end.
        if (bones.size() != parts.size()) continue;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const SkinnedMeshPart& part = parts[i];
            if (!part.mesh || part.mesh->indices().empty()) continue;
            const Matrix4 bone = DrawnMatrix(*bones[i]);
            // Column 3 of the bone's matrix is its position, which serves as the sway root.
            // Skinned parts are always set to receive shadows.
            AddItem(Upload(*part.mesh), bone * part.LocalMatrix(), s->MaterialForSlot(part.slot), s->castShadows(), true,
                    Vector3(bone[3]));
        }
    }
}

// Fits the light's orthographic view around the camera's shadowed range, then marks the items and
// static runs that cast into it. It relies on _light.direction being normalised and on _opaque
// being complete.
void Renderer::ComputeShadowMatrix(const Camera& camera, float aspect, const Light& light) {
    // A sphere around the part of the view that gets shadows; fitting a sphere rather than the
    // frustum keeps the map's size fixed as the camera turns, so shadow edges do not crawl.
    float nearD = camera.nearClipPlane();
    // Keeps the range at least 1 deep even for a tiny shadow distance: near 0.3 with distance 0
    // gives 1.3, so the volume never collapses.
    float farD = std::max(nearD + 1.0f, std::min(camera.farClipPlane(), light.shadowDistance()));
    // Half the view's height per unit of distance: a 60 degree field gives about 0.577, so 5.77 at
    // distance 10.
    float tanY = std::tan(camera.fieldOfView() * math::DEG2RAD * 0.5f);
    float tanX = tanY * aspect;
    Transform* ct = camera.transform();
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[k++] = ct->TransformPoint(Vector3(sx * tanX * d, sy * tanY * d, d));
    Vector3 centre(0);
    for (const Vector3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to a sixteenth absorbs small floating point changes that would alter the texel
    // size from frame to frame: 10.01 becomes 161 / 16 = 10.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    // Casters up to this far behind the shadowed volume, towards the light, still cast into it.
    const float behind = 100.0f;
    Vector3 dir = _light.direction;
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // uses z instead.
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 view = glm::lookAt(centre - dir * (radius + behind), centre, up);
    // The eye stands radius + behind back from the centre. With radius 20 the sphere covers depths
    // 100 to 140, and the far plane is 2 * 20 + 100 = 140.
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + behind);
    // Move the map by whole texels only.
    Vector4 origin = proj * view * Vector4(0, 0, 0, 1);
    // Clip space runs from -1 to 1 across the map, so one unit is 1024 texels. A world origin at
    // texel 307.25 is moved by -0.25 / 1024 to land on 307, which keeps the texel grid fixed to
    // the world as the camera moves.
    float half = SHADOW_MAP_SIZE * 0.5f;
    Vector2 texel(origin.x * half, origin.y * half);
    Vector2 offset = (glm::round(texel) - texel) / half;
    // Column 3 is the translation, and w stays 1 in an orthographic projection, so this shifts the
    // result directly in clip space.
    proj[3][0] += offset.x;
    proj[3][1] += offset.y;
    _light.lightViewProj = proj * view;
    // One and a half texels in world units plus the light's bias: radius 20 gives 40 / 2048 * 1.5,
    // about 0.029, before the bias.
    _light.normalOffset = (2 * radius / SHADOW_MAP_SIZE) * 1.5f + light.shadowBias();

    Vector4 planes[6];
    ExtractPlanes(_light.lightViewProj, planes);
    for (DrawItem& d : _opaque) {
        d.shadowed = d.castShadows && SphereInside(planes, d.centre, d.radius);
        if (d.shadowed) ++_stats.shadowCasters;
    }
    CullStatic(planes, true, _staticShadowRuns);
}

// Collects and sorts the world sprites, then writes their quads as plain triangles, with a new
// batch at each texture change. Sprites with no alpha are left out; the others are not culled
// against the view.
void Renderer::BuildSprites(const Matrix4& view) {
    for (SpriteRenderer* r : SpriteRenderer::all()) {
        if (!Mine(r, _runtime) || r->color().a <= 0) continue;
        SpriteItem s;
        s.renderer = r;
        s.model = DrawnMatrix(*r->transform());
        s.order = r->sortingOrder();
        // The view looks down negative z, so the sign is turned to make larger depths lie further
        // away.
        s.depth = -(view * s.model[3]).z;
        AtlasPlace place = SceneSpriteTexture(r->sprite().get());
        s.texture = place.texture;
        s.uvRect = place.rect;
        s.cutout = r->cutout();
        _sprites.push_back(s);
    }
    // Cutouts first, grouped by texture (depth-tested, their order does not matter); then the
    // blended ones back to front within a sorting order.
    std::sort(_sprites.begin(), _sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.cutout != b.cutout) return a.cutout;
        if (a.cutout) return a.texture < b.texture;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    _cutoutBatchCount = 0;
    for (const SpriteItem& s : _sprites) {
        Vector2 size = s.renderer->size() * 0.5f;
        // Flipping swaps the two u values and leaves the corners where they are.
        float u0 = s.renderer->flipX() ? 1.0f : 0.0f, u1 = 1.0f - u0;
        std::uint32_t color = PackPremultiplied(s.renderer->color());
        Vector3 p[4] = {Vector3(s.model * Vector4(-size.x, -size.y, 0, 1)), Vector3(s.model * Vector4(size.x, -size.y, 0, 1)),
                        Vector3(s.model * Vector4(size.x, size.y, 0, 1)), Vector3(s.model * Vector4(-size.x, size.y, 0, 1))};
        // Rooted at the middle of the bottom edge: the top bends, the foot stays.
        Vector2 sway[4] = {};
        if (const float weight = s.renderer->sway(); weight > 0) {
            const Vector3 root = (p[0] + p[1]) * 0.5f;
            const float phase = WindZone::SwayPhase(root);
            // A corner's bend grows with its height above the root: weight 0.5 and a height of 2
            // give 1. Corners below the root, as on a tilted sprite, are held at 0.
            for (int i = 0; i < 4; ++i) sway[i] = Vector2(weight * std::max(p[i].y - root.y, 0.0f), phase);
        }
        Vector2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        // Maps the unit square into the picture's rectangle: in (0.25, 0.5, 0.125, 0.125) the
        // corner (1, 1) becomes (0.375, 0.625).
        for (Vector2& t : uv) t = Vector2(s.uvRect.x, s.uvRect.y) + t * Vector2(s.uvRect.z, s.uvRect.w);
        // A batch never spans the change from cutout to blended: they draw in separate passes.
        bool newBatch = _spriteBatches.empty() || _spriteBatches.back().texture != s.texture ||
                        (s.cutout ? false : _spriteBatches.size() == _cutoutBatchCount);
        // For a blended sprite, a batch total equal to the cutout count means the last batch is a
        // cutout one, so a new batch starts even if the texture matches.
        if (newBatch) {
            _spriteBatches.push_back({s.texture, static_cast<GLint>(_spriteVertices.size()), 0});
            if (s.cutout) ++_cutoutBatchCount;
        }
        for (int i : {0, 1, 2, 0, 2, 3}) _spriteVertices.push_back({p[i], uv[i], color, sway[i]});
        _spriteBatches.back().count += 6;
    }
    _stats.sprites = static_cast<int>(_sprites.size());
}

// Issues one instanced call per group and counts it in the pass's own statistic. The ranges refer
// to the buffer sent by UploadInstances, which must have run since the groups were built.
void Renderer::DrawGroups(const std::vector<InstanceGroup>& groups, bool shadowPass, int& passDraws) {
    GLuint boundTexture = 0;
    for (const InstanceGroup& g : groups) {
        glBindVertexArray(g.mesh->vao);
        // Attribute pointers are stored in the bound vertex array, so this has to follow the bind
        // and be repeated for each group.
        if (!_baseInstance) PointInstanceAttributes(static_cast<std::size_t>(g.first) * sizeof(InstanceData));
        if (!shadowPass && g.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, g.texture);
            boundTexture = g.texture;
        }
        if (_baseInstance)
            glDrawElementsInstancedBaseInstance(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_INT, nullptr, g.count,
                                                static_cast<GLuint>(g.first));
        else
            glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_INT, nullptr, g.count);
        ++passDraws;
    }
}

// Makes instance 0 of the next draw read from the given offset. An instance is 37 floats, or 148
// bytes, so a group with first = 5 starts at byte 740. The mesh's vertex array must be bound.
void Renderer::PointInstanceAttributes(std::size_t byteOffset) {
    const GLsizei stride = sizeof(InstanceData);
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so this
    // bind must come first.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo.id());
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(byteOffset + offset); };
    // A matrix attribute takes one location per column, each 16 bytes apart here and 12 bytes
    // apart for the normal matrix below.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(INSTANCE_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(INSTANCE_NORMAL + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normalMatrix) + c * 12));
    glVertexAttribPointer(INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(INSTANCE_PARAMS, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, params)));
    glVertexAttribPointer(INSTANCE_SWAY, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, sway)));
}

// Draws depth only, from the light's view. It leaves the shadow framebuffer and viewport set, so
// the pass after it needs its own bound first.
void Renderer::DrawShadows() {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    // glClear obeys the depth mask, so writing must be on before the clear or the old shadows
    // would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a surface cast, so thin, one-sided meshes do not lose their shadow when lit
    // from behind.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so surfaces do
    // not shadow themselves. It is switched off at the end to leave later passes unshifted.
    glPolygonOffset(1.5f, 2.0f);
    _shadowProgram.Use();
    glUniformMatrix4fv(_shadowViewProj, 1, GL_FALSE, glm::value_ptr(_light.lightViewProj));
    _shadowWind.Set(_wind, _windDirection);
    DrawGroups(_shadowGroups, true, _stats.shadowDraws);
    DrawStatic(_staticShadowRuns, true, _stats.shadowDraws);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sends the instances of both mesh passes at once, so it has to come before DrawShadows and
// DrawOpaque.
void Renderer::UploadInstances() {
    _stats.bytesUploaded +=
        _instanceVbo.Upload(GL_ARRAY_BUFFER, _instances.data(), _instances.size() * sizeof(InstanceData));
}

void Renderer::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Our view mirrors z, so faces wound counter-clockwise in the world turn clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    _meshProgram.Use();
    _meshWind.Set(_wind, _windDirection);
    glUniformMatrix4fv(_mu.viewProj, 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniformMatrix4fv(_mu.view, 1, GL_FALSE, glm::value_ptr(_view));
    glUniformMatrix4fv(_mu.lightViewProj, 1, GL_FALSE, glm::value_ptr(_light.lightViewProj));
    glUniform1f(_mu.normalOffset, _light.normalOffset);
    glUniform3fv(_mu.lightDir, 1, glm::value_ptr(_light.direction));
    // Without a light this is black, the default in FrameLights, which leaves the ambient colour
    // and fog still set.
    glUniform3fv(_mu.lightColor, 1, glm::value_ptr(_light.color));
    glUniform1f(_mu.shadowStrength, _light.shadowStrength);
    glUniform1i(_mu.shadowOn, _light.shadows ? 1 : 0);
    const RenderSettings::Values& rs = RenderSettings::current();
    glUniform3f(_mu.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // Mode 0 means no fog, whatever mode the settings hold.
    glUniform1i(_mu.fogMode, rs.fog ? static_cast<int>(rs.fogMode) : 0);
    glUniform3f(_mu.fogParams, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniform3f(_mu.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform1i(_mu.texture, 0);
    glUniform1i(_mu.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    // DrawGroups binds to the active unit, so unit 0 must be active again or the colour textures
    // would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _repeatSampler);
    DrawGroups(_opaqueGroups, false, _stats.opaqueDraws);
    DrawStatic(_staticOpaqueRuns, false, _stats.opaqueDraws);
    // A bound sampler overrides the texture's own settings, so it is released for whatever uses
    // unit 0 next.
    glBindSampler(0, 0);
}

void Renderer::DrawCutoutSprites() {
    // Uploads every sprite's vertices; the blended pass draws from the same buffer.
    glBindVertexArray(_spriteVao);
    _stats.bytesUploaded +=
        _spriteVbo.Upload(GL_ARRAY_BUFFER, _spriteVertices.data(), _spriteVertices.size() * sizeof(SpriteVertex));
    // This return must stay below the upload, because DrawSprites sends no vertices itself and
    // would draw stale ones.
    if (_cutoutBatchCount == 0) return;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Cutouts write depth like solid meshes, which is why they need no sorting by distance.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    _cutoutProgram.Use();
    _cutoutWind.Set(_wind, _windDirection);
    glUniformMatrix4fv(_cutoutViewProj, 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniform1i(_cutoutTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _clampSampler);
    for (std::size_t i = 0; i < _cutoutBatchCount; ++i) {
        const Batch& b = _spriteBatches[i];
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++_stats.spriteDraws;
    }
    glBindSampler(0, 0);
}

// Draws the batches after the cutout ones, in the order BuildSprites sorted them. The depth
// function is not set here, so the one left by the earlier passes applies.
void Renderer::DrawSprites() {
    if (_spriteBatches.size() == _cutoutBatchCount) return;
    glEnable(GL_BLEND);
    // The source factor is one because PackPremultiplied has already multiplied colour by alpha;
    // using alpha here again would darken the edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so solid things hide sprites while overlapping sprites
    // still blend with each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _spriteProgram.Use();
    _spriteWind.Set(_wind, _windDirection);
    glUniformMatrix4fv(_spriteViewProj, 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniform1i(_spriteTexture, 0);
    glBindVertexArray(_spriteVao);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _clampSampler);
    for (std::size_t i = _cutoutBatchCount; i < _spriteBatches.size(); ++i) {
        const Batch& b = _spriteBatches[i];
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++_stats.spriteDraws;
    }
    glBindSampler(0, 0);
    // Turned back on because a later depth clear or solid pass would otherwise have no effect on
    // the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace salto
