// Set-up, resources and the frame's order. Scene drawing is in RendererScene.cpp, the UI in
// RendererUi.cpp.
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Device.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace salto {

namespace {

const char* GLSL_VERSION = "#version 330 core\n";

// Bends swaying surfaces in the frame's wind; kept in step with WindZone::SwayOffset. uWind:
// strength, turbulence, gust and flutter angles; uWindDirection: the direction times the bend per
// metre (zero when nothing sways); uWindShape: the lean's, gusts' and flutter's shares and the
// flutter's phase factor.
const char* SWAY_GLSL = R"(
uniform vec4 uWind;
uniform vec3 uWindDirection;
uniform vec4 uWindShape;
// How far a point moves per unit of bend, for a plant whose root has this phase.
vec3 SwayPerBend(float phase) {
    float gusts = uWind.x * (uWindShape.x + uWindShape.y * sin(uWind.z + phase));
    float flutter = uWind.y * uWindShape.z * sin(uWind.w + phase * uWindShape.w);
    return uWindDirection * (gusts + flutter);
}
vec3 Sway(float bend, float phase) {
    if (bend <= 0.0) return vec3(0.0);
    return SwayPerBend(phase) * bend;
}
// A bend that grows by `lean` per metre of height shears the surface: its normal turns by the
// shear's inverse transpose. The same normal where nothing leans.
vec3 SwayNormal(vec3 n, vec3 lean) { return n - vec3(0.0, dot(lean, n) / (1.0 + lean.y), 0.0); }
)";

// A moving mesh bends by its material's weight above its plant's root (iSway); merged scenery
// carries the bend and its growth per metre of height per vertex (aSway). Each reads zero where
// the other applies. Normals bend with the surface, so a leaning crown is lit as it leans.
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;         // per instance, locations 3 to 6
layout(location = 7) in mat3 iNormalMatrix;  // 7 to 9
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;       // tiling x, y; unlit; receives shadows
layout(location = 12) in vec4 iSway;         // sway weight, root height, root phase
layout(location = 13) in vec4 aColor;        // per vertex in merged scenery, else constant white
layout(location = 14) in vec3 aSway;         // bend, root phase, bend per metre of height
uniform mat4 uViewProj;
uniform mat4 uView;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
out float vDepth;
flat out vec4 vColor;
flat out vec2 vFlags;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    float aboveRoot = world.y - iSway.y;
    vec3 perBend = SwayPerBend(aSway.y + iSway.z);
    world.xyz += perBend * (aSway.x + iSway.x * max(aboveRoot, 0.0));
    vec3 lean = perBend * (aSway.z + (aboveRoot > 0.0 ? iSway.x : 0.0));
    vec3 n = normalize(SwayNormal(iNormalMatrix * aNormal, lean));
    vNormal = n;
    vUv = aUv * iParams.xy;
    vColor = iColor * aColor;
    vFlags = iParams.zw;
    // Sampling the shadow map a little off the surface keeps it from shadowing itself.
    vLightPosition = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vDepth = -(uView * world).z;
    gl_Position = uViewProj * world;
}
)";

const char* MESH_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
in float vDepth;
flat in vec4 vColor;
flat in vec2 vFlags;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
out vec4 fragColor;
float Visibility() {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    return texture(uShadowMap, p);
}
void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 c = albedo.rgb;
    if (vFlags.x < 0.5) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        float lit = 1.0;
        if (uShadowOn == 1 && vFlags.y > 0.5 && ndl > 0.0) lit = mix(1.0, Visibility(), uShadowStrength);
        c = albedo.rgb * (uAmbient + uLightColor * ndl * lit);
    }
    if (uFogMode > 0) {
        float f;
        if (uFogMode == 1) f = (uFogParams.y - vDepth) / (uFogParams.y - uFogParams.x);
        else if (uFogMode == 2) f = exp(-uFogParams.z * vDepth);
        else { float d = uFogParams.z * vDepth; f = exp(-d * d); }
        c = mix(uFogColor, c, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
)";

// Shadows sway with what casts them.
const char* SHADOW_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
layout(location = 12) in vec4 iSway;
layout(location = 14) in vec2 aSway;
uniform mat4 uLightViewProj;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    world.xyz += Sway(aSway.x + iSway.x * max(world.y - iSway.y, 0.0), aSway.y + iSway.z);
    gl_Position = uLightViewProj * world;
}
)";

const char* SHADOW_FS = R"(#version 330 core
void main() {}
)";

// A swaying sprite's top edge carries its bend (aSway), the bottom edge stays where it grows.
const char* SPRITE_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSway;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition + Sway(aSway.x, aSway.y), 1.0);
}
)";

// Colours and textures are premultiplied by alpha.
const char* BLEND_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Cutout sprites (grass): alpha-tested and depth-written, so they need no sorting and draw in any
// order, grouped by texture. Textures and colours are premultiplied; the kept pixels are opaque.
const char* CUTOUT_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a < 0.5) discard;
    fragColor = vec4(c.rgb / c.a, 1.0);
}
)";

// UI: like BLEND_FS, except that text batches read a glyph distance field and make the edge a pixel
// soft at whatever size the text is drawn.
const char* UI_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uDistanceField;
uniform float uEdge;
out vec4 fragColor;
void main() {
    if (uDistanceField == 1) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d), 1e-4) * 0.7;
        fragColor = vColor * smoothstep(uEdge - w, uEdge + w, d);
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
}
)";

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A vertex shader that may call Sway().
std::string SwayingShader(const char* body) { return std::string(GLSL_VERSION) + SWAY_GLSL + body; }

// Uploads a picture with the mip levels it brings (made on the CPU: see TextureCache).
GLuint MakeTexture(const MipChain& chain) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = chain.channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = chain.channels == 1 ? GL_R8 : GL_RGBA8;
    for (std::size_t level = 0; level < chain.levels.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internal, chain.LevelWidth(level), chain.LevelHeight(level), 0,
                     format, GL_UNSIGNED_BYTE, chain.levels[level].data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, chain.levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

Renderer::Renderer(Runtime* runtime) : _runtime(runtime ? runtime : &Runtime::Current()) {
    _runtime->SetPicturesWatched(true);
    _opaque.reserve(1024);
    _order.reserve(1024);
    _instances.reserve(2048);
    _opaqueGroups.reserve(256);
    _shadowGroups.reserve(256);
    _sprites.reserve(256);
    _spriteVertices.reserve(256 * 6);
    _spriteBatches.reserve(64);
    _uiItems.reserve(256);
    _imageMesh.reserve(256);
    _glyphs.reserve(1024);
    _uiVertices.reserve(8192);
    _uiBatches.reserve(128);
}

Renderer::~Renderer() {
    _runtime->SetPicturesWatched(false);
    // Without its context the GL objects are gone already, and calling GL would be an error.
    if (!_ready || !SDL_GL_GetCurrentContext()) {
        for (GlProgram* p : {&_meshProgram, &_shadowProgram, &_spriteProgram, &_cutoutProgram, &_uiProgram})
            p->Abandon();
        return;
    }
    DestroyStaticBatches();
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [path, t] : _textures)
        if (t != _whiteTexture) glDeleteTextures(1, &t);
    glDeleteTextures(2, _fontTextures);
    if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteSamplers(1, &_clampSampler);
    glDeleteSamplers(1, &_repeatSampler);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (_sceneFbo) {
        glDeleteFramebuffers(1, &_sceneFbo);
        glDeleteTextures(1, &_sceneColor);
        glDeleteRenderbuffers(1, &_sceneDepth);
    }
    glDeleteVertexArrays(1, &_spriteVao);
    glDeleteVertexArrays(1, &_uiVao);
    for (StreamBuffer* b : {&_spriteVbo, &_uiVbo, &_instanceVbo}) b->Destroy();
}

bool Renderer::Init(std::string* error) {
    if (_ready) return true;
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no OpenGL context is current";
        return false;
    }
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                            std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    const std::string meshVs = SwayingShader(MESH_VS), shadowVs = SwayingShader(SHADOW_VS),
                      spriteVs = SwayingShader(SPRITE_VS);
    if (!_meshProgram.Build("mesh", meshVs.c_str(), MESH_FS, error) ||
        !_shadowProgram.Build("shadow", shadowVs.c_str(), SHADOW_FS, error) ||
        !_spriteProgram.Build("sprite", spriteVs.c_str(), BLEND_FS, error) ||
        !_cutoutProgram.Build("cutout", spriteVs.c_str(), CUTOUT_FS, error) || !_uiProgram.Build("ui", UI_VS, UI_FS, error))
        return false;
    StartupTrace::Mark("shader programs ready");

    const GlProgram& m = _meshProgram;
    _mu = {m.Uniform("uViewProj"),      m.Uniform("uView"),       m.Uniform("uLightViewProj"),
           m.Uniform("uNormalOffset"),  m.Uniform("uTexture"),    m.Uniform("uShadowMap"),
           m.Uniform("uShadowOn"),      m.Uniform("uShadowStrength"), m.Uniform("uLightDir"),
           m.Uniform("uLightColor"),    m.Uniform("uAmbient"),    m.Uniform("uFogMode"),
           m.Uniform("uFogParams"),     m.Uniform("uFogColor")};
    _shadowViewProj = _shadowProgram.Uniform("uLightViewProj");
    _spriteViewProj = _spriteProgram.Uniform("uViewProj");
    _spriteTexture = _spriteProgram.Uniform("uTexture");
    _cutoutViewProj = _cutoutProgram.Uniform("uViewProj");
    _cutoutTexture = _cutoutProgram.Uniform("uTexture");
    // Meshes other than merged scenery have no vertex colour or bend: the attributes read these constants.
    glVertexAttrib4f(VERTEX_COLOR, 1, 1, 1, 1);
    glVertexAttrib3f(VERTEX_SWAY, 0, 0, 0);
    _meshWind.Find(_meshProgram);
    _shadowWind.Find(_shadowProgram);
    _spriteWind.Find(_spriteProgram);
    _cutoutWind.Find(_cutoutProgram);
    for (const GlProgram* p : {&_meshProgram, &_shadowProgram, &_spriteProgram, &_cutoutProgram}) {
        p->Use();
        glUniform4f(p->Uniform("uWindShape"), WindZone::LEAN, WindZone::GUST, WindZone::FLUTTER, WindZone::FLUTTER_PHASE);
    }
    _uiScreen = _uiProgram.Uniform("uScreen");
    _uiTexture = _uiProgram.Uniform("uTexture");
    _uiDistanceField = _uiProgram.Uniform("uDistanceField");
    _uiProgram.Use();
    glUniform1f(_uiProgram.Uniform("uEdge"), static_cast<float>(Font::EDGE_VALUE) / 255.0f);
    glUseProgram(0);

    _whiteTexture = MakeTexture(BuildMipChain(1, 1, 4, {255, 255, 255, 255}));

    glGenSamplers(1, &_clampSampler);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &_repeatSampler);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    auto makeStream = [](GLuint& vao, StreamBuffer& vbo, bool world) {
        glGenVertexArrays(1, &vao);
        vbo.Create();
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo.id());
        if (world) {
            GLsizei stride = sizeof(SpriteVertex);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, sway)));
            glEnableVertexAttribArray(3);
        } else {
            GLsizei stride = sizeof(UiVertex);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
        }
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glBindVertexArray(0);
    };
    makeStream(_spriteVao, _spriteVbo, true);
    makeStream(_uiVao, _uiVbo, false);
    _instanceVbo.Create();
    // Drawing from an offset into the instance buffer without re-pointing ten attributes per draw
    // needs base instances (core in 4.2, common as an extension); 3.3 without them re-points.
    _baseInstance = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    _ready = true;
    return true;
}

const Renderer::GpuMesh* Renderer::Upload(const Mesh& mesh) {
    auto it = _meshes.find(mesh.id());
    if (it != _meshes.end()) return &it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    GLsizei stride = sizeof(MeshVertex);
    glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a : {POSITION, NORMAL, UV}) glEnableVertexAttribArray(a);
    // Instance attributes advance once per instance. With base instances they point at the start
    // of the instance buffer once and for all and each draw names its first instance; without,
    // they are pointed at each draw's instances.
    for (GLuint a = INSTANCE_MODEL; a <= INSTANCE_SWAY; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    if (_baseInstance) PointInstanceAttributes(0);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    g.boundsCentre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    g.boundsRadius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    return &_meshes.emplace(mesh.id(), g).first->second;
}

bool Renderer::DecodeSprite(const Sprite& sprite, MipChain& picture) {
    std::string bytes;
    try {
        bytes = AssetDatabase::Current().ReadText(sprite.path);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "salto: %s; drawn in white\n", e.what());
        return false;
    }
    std::string error;
    if (!TextureCache::Decode(bytes, picture, &error)) {
        std::fprintf(stderr, "salto: %s: %s; drawn in white\n", sprite.path.c_str(), error.c_str());
        return false;
    }
    return true;
}

GLuint Renderer::TextureFor(const Sprite* sprite) {
    if (!sprite || sprite->path.empty()) return _whiteTexture;
    auto it = _textures.find(sprite->path);
    if (it != _textures.end()) return it->second;
    GLuint tex = _whiteTexture;
    MipChain picture;
    if (DecodeSprite(*sprite, picture)) tex = MakeTexture(picture);
    _textures.emplace(sprite->path, tex);
    return tex;
}

Renderer::AtlasPlace Renderer::SceneSpriteTexture(const Sprite* sprite) {
    if (!sprite || sprite->path.empty()) return {_whiteTexture, Vector4(0, 0, 1, 1)};
    if (auto it = _atlasPlaces.find(sprite->path); it != _atlasPlaces.end()) return it->second;
    AtlasPlace place{0, Vector4(0, 0, 1, 1)};
    if (auto own = _textures.find(sprite->path); own != _textures.end()) {
        place.texture = own->second;  // too large for the atlas, or the atlas is full
        return place;
    }
    MipChain picture;
    const bool fits = sprite->width > 0 && sprite->width <= ATLAS_MAX_SPRITE && sprite->height > 0 &&
                      sprite->height <= ATLAS_MAX_SPRITE;
    const bool decoded = fits && DecodeSprite(*sprite, picture);
    const int w = picture.width, h = picture.height;
    // Blocks start and end on multiples of the last mip level's step, so each block's mip levels
    // are made from its own pixels alone and the atlas never needs its levels regenerated.
    constexpr int ALIGN = 1 << ATLAS_MIP_LEVELS;
    const int pw = (w + 2 * ATLAS_PADDING + ALIGN - 1) / ALIGN * ALIGN, ph = (h + 2 * ATLAS_PADDING + ALIGN - 1) / ALIGN * ALIGN;
    int x = 0, y = 0;
    if (decoded && w <= ATLAS_MAX_SPRITE && h <= ATLAS_MAX_SPRITE && _atlasPacker.Place(pw, ph, x, y)) {
        if (!_atlasTexture) {
            glGenTextures(1, &_atlasTexture);
            glBindTexture(GL_TEXTURE_2D, _atlasTexture);
            for (int level = 0; level <= ATLAS_MIP_LEVELS; ++level)
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, ATLAS_SIZE >> level, ATLAS_SIZE >> level, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            // Mip levels beyond the padding would mix neighbouring pictures.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, ATLAS_MIP_LEVELS);
        }
        // The picture with its edge pixels repeated into the padding: filtering at its border then
        // reads what clamping would.
        const std::vector<std::uint8_t>& pixels = picture.levels[0];
        std::vector<std::uint8_t> padded(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
        for (int py = 0; py < ph; ++py)
            for (int px = 0; px < pw; ++px) {
                int sx = std::clamp(px - ATLAS_PADDING, 0, w - 1), sy = std::clamp(py - ATLAS_PADDING, 0, h - 1);
                std::memcpy(&padded[(static_cast<std::size_t>(py) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(px)) * 4],
                            &pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4], 4);
            }
        const MipChain block = BuildMipChain(pw, ph, 4, std::move(padded), ATLAS_MIP_LEVELS + 1);
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (std::size_t level = 0; level < block.levels.size(); ++level)
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), x >> level, y >> level, block.LevelWidth(level),
                            block.LevelHeight(level), GL_RGBA, GL_UNSIGNED_BYTE, block.levels[level].data());
        const float size = static_cast<float>(ATLAS_SIZE);
        place = {_atlasTexture, Vector4(static_cast<float>(x + ATLAS_PADDING) / size, static_cast<float>(y + ATLAS_PADDING) / size,
                                        static_cast<float>(w) / size, static_cast<float>(h) / size)};
    } else {
        place.texture = decoded ? MakeTexture(picture) : TextureFor(sprite);
        if (decoded) _textures.emplace(sprite->path, place.texture);
    }
    _atlasPlaces.emplace(sprite->path, place);
    return place;
}

bool Renderer::ShelfPacker::Place(int w, int h, int& x, int& y) {
    if (w > _size || h > _size) return false;
    for (Shelf& s : _shelves)
        if (h <= s.height && s.used + w <= _size) {
            x = s.used;
            y = s.y;
            s.used += w;
            return true;
        }
    if (_top + h > _size) return false;
    _shelves.push_back({_top, h, w});
    x = 0;
    y = _top;
    _top += h;
    return true;
}

GLuint Renderer::FontTexture(const Font& font, int index) {
    if (_fontsUploaded[index] == &font) return _fontTextures[index];
    if (_fontTextures[index]) glDeleteTextures(1, &_fontTextures[index]);
    _fontTextures[index] = MakeTexture(BuildMipChain(font.atlasWidth(), font.atlasHeight(), 1, font.atlas()));
    _fontsUploaded[index] = &font;
    return _fontTextures[index];
}

bool Renderer::EnsureShadowMap() {
    if (_shadowFbo) return _shadowMapComplete;
    // Made when shadows are first drawn, not at start: most starts (the logo, default detail) never
    // draw them, and a 2048² depth map is a large allocation for a software driver.
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    _shadowMapComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!_shadowMapComplete) std::fprintf(stderr, "salto: the shadow map framebuffer is incomplete; drawing without shadows\n");
    return _shadowMapComplete;
}

void Renderer::EnsureSceneTarget(int width, int height) {
    if (_sceneFbo && _sceneWidth == width && _sceneHeight == height) return;
    if (!_sceneFbo) {
        glGenFramebuffers(1, &_sceneFbo);
        glGenTextures(1, &_sceneColor);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    // A texture, not a renderbuffer: the UI pass draws it onto the screen as its first quad, with
    // the program and state it uses anyway (a software driver compiles every new combination).
    // One level only, so the UI's mipmapping sampler reads it as plain linear filtering.
    glBindTexture(GL_TEXTURE_2D, _sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _sceneWidth = width;
    _sceneHeight = height;
}

void Renderer::Render(float interpolation) {
    if (!_ready) return;
    BuildFrame(interpolation);
    StartupTrace::Mark("frame built");
    SubmitFrame();
    StartupTrace::Mark("frame submitted");
}

void Renderer::SubmitFrame() {
    _stats.drawCalls = _stats.shadowDraws = _stats.opaqueDraws = _stats.spriteDraws = _stats.uiDraws = 0;
    _stats.bytesUploaded = 0;
    if (_screenWidth <= 0 || _screenHeight <= 0) return;

    UploadInstances();
    // Also with no casters: the map must not keep old ones.
    if (_light.shadows && !_sceneHidden && EnsureShadowMap()) DrawShadows();

    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_boxed || _sceneOffscreen) {
        // The bars stay black whatever the camera clears to; under the scene target's quad, black
        // makes its blending a plain copy whatever alpha the scene left.
        glViewport(0, 0, _drawableWidth, _drawableHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (_sceneOffscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
        glViewport(0, 0, _renderWidth, _renderHeight);
    } else {
        glViewport(_screen.x, _screen.y, _screenWidth, _screenHeight);
        // Only between bars: a software driver clears a part of the buffer by drawing, the whole
        // of it at once.
        if (_boxed) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(_screen.x, _screen.y, _screenWidth, _screenHeight);
        }
    }
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (_hasCamera && !_sceneHidden) {
        DrawOpaque();
        DrawCutoutSprites();
        DrawSprites();
    }
    // The scene target reaches the window as the UI pass's first quad (BuildUi).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(_screen.x, _screen.y, _screenWidth, _screenHeight);
    DrawUi();
    glBindVertexArray(0);
    _stats.drawCalls = _stats.shadowDraws + _stats.opaqueDraws + _stats.spriteDraws + _stats.uiDraws;
}

void Renderer::OnObjectDestroyed(Object& obj) {
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::all()) r->ForgetObject(obj);
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!_ready) return false;
    // The whole window, bars included.
    width = Device::drawableWidth();
    height = Device::drawableHeight();
    if (width <= 0 || height <= 0) return false;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; images are stored top row first.
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace salto
