#pragma once
// Draws the running scene with OpenGL 3.3 core: the main camera's view of the mesh renderers lit by
// the main light (with a shadow map when its shadows are on) and fogged by RenderSettings, then the
// world sprites blended back to front, then the UI canvases on top. The scene is drawn at the
// device's render resolution and scaled to the screen; the UI is drawn at the screen's own size.
// The screen is the window's drawable, or part of it between black bars (Device::screenPlacement).
//
// The platform creates the context; Init builds the GL objects in it. Every frame Render builds
// draw lists on the CPU (BuildFrame) and submits them (SubmitFrame); both reuse their buffers, so a
// steady scene allocates nothing per frame once every mesh, texture and font is uploaded.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/platform/Device.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIVertex.h"

namespace salto {

class Camera;
class Font;
class Light;
class Material;
class Mesh;
class Sprite;
class SpriteRenderer;
class Transform;

class Renderer : public EngineSystem {
public:
    static constexpr int SHADOW_MAP_SIZE = 2048;

    struct Stats {
        int drawCalls = 0;     // instanced: one per mesh and texture in each pass
        int opaqueItems = 0;   // meshes and parts drawn in the main pass
        int culledItems = 0;   // outside the camera's view
        int shadowCasters = 0;
        int sprites = 0;
        int uiTriangles = 0;
    };

    explicit Renderer(Runtime* runtime = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders and buffers in the current context; false with a message when it cannot.
    bool Init(std::string* error);
    bool ready() const { return _ready; }

    void Render(float interpolation) override;
    void OnObjectDestroyed(Object& obj) override;

    // The two halves of Render, for measuring them apart.
    void BuildFrame(float interpolation);
    void SubmitFrame();

    // The window's back buffer as drawn so far (call before the swap): RGBA8, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const Stats& stats() const { return _stats; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        Vector3 boundsCentre{0};
        float boundsRadius = 0;
    };
    struct DrawItem {
        const GpuMesh* mesh;
        GLuint texture;
        Matrix4 model;
        glm::mat3 normalMatrix;
        Vector4 color;
        Vector4 params;  // texture tiling x, y; unlit; receives shadows
        Vector3 centre;  // world bounding sphere
        float radius;
        bool castShadows;
        bool visible;   // in the camera's view
        bool shadowed;  // casts into the shadow map this frame
    };
    // Per-instance vertex data: items that share a mesh and a texture draw in one call.
    struct InstanceData {
        float model[16];
        float normalMatrix[9];
        float color[4];
        float params[4];
    };
    struct InstanceGroup {
        const GpuMesh* mesh;
        GLuint texture;
        GLsizei first, count;  // in _instances
    };
    struct SpriteItem {
        const SpriteRenderer* renderer;
        Matrix4 model;
        int order;
        float depth;
        GLuint texture;
    };
    struct SpriteVertex {
        Vector3 position;
        Vector2 uv;
        std::uint32_t color;  // premultiplied RGBA8
    };
    struct UiVertex {
        Vector2 position;
        Vector2 uv;
        std::uint32_t color;
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct FrameLights {
        bool hasLight = false;
        Vector3 direction{0, -1, 0};
        Vector3 color{0};
        bool shadows = false;
        float shadowStrength = 1;
        float normalOffset = 0;
        Matrix4 lightViewProj{1};
    };

    const GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureFor(const Sprite* sprite);
    GLuint FontTexture(const Font& font, int index);
    void EnsureSceneTarget(int width, int height);
    void ComputeShadowMatrix(const Camera& camera, float aspect, const Light& light);

    void AddItem(const GpuMesh* mesh, const Matrix4& model, const Material* material, bool cast, bool receive);
    void BuildOpaque();
    void BuildInstances();
    void AppendGroups(std::vector<std::uint32_t>& order, bool shadowPass, std::vector<InstanceGroup>& groups);
    void DrawGroups(const std::vector<InstanceGroup>& groups, bool shadowPass);
    void BuildSprites(const Matrix4& view);
    void BuildUi();
    void AddImage(const UIDrawItem& item);
    void AddText(const UIDrawItem& item);
    void PushUiQuad(const Vector2 (&screen)[4], const Vector2 (&uv)[4], std::uint32_t color, GLuint texture);
    void PushUiVertex(const Vector2& screen, const Vector2& uv, std::uint32_t color, GLuint texture);

    void UploadInstances();
    void DrawShadows();
    void DrawOpaque();
    void DrawSprites();
    void DrawUi();

    Runtime* _runtime;
    bool _ready = false;
    Stats _stats;

    GlProgram _meshProgram, _shadowProgram, _spriteProgram, _uiProgram;
    struct {
        GLint viewProj, view, lightViewProj, normalOffset, texture, shadowMap, shadowOn, shadowStrength, lightDir,
            lightColor, ambient, fogMode, fogParams, fogColor;
    } _mu{};
    GLint _shadowViewProj = -1;
    GLint _spriteViewProj = -1, _spriteTexture = -1;
    GLint _uiScreen = -1, _uiTexture = -1, _uiDistanceField = -1;

    GLuint _whiteTexture = 0;
    GLuint _clampSampler = 0, _repeatSampler = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
    int _sceneWidth = 0, _sceneHeight = 0;
    GLuint _spriteVao = 0, _spriteVbo = 0;
    GLuint _uiVao = 0, _uiVbo = 0;
    GLuint _instanceVbo = 0;
    std::size_t _spriteVboCapacity = 0, _uiVboCapacity = 0, _instanceVboCapacity = 0;

    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::string, GLuint> _textures;
    GLuint _fontTextures[2] = {0, 0};
    const Font* _fontsUploaded[2] = {nullptr, nullptr};

    // Per-frame state, rebuilt by BuildFrame.
    bool _hasCamera = false;
    Color _clearColor{0, 0, 0, 1};
    Matrix4 _view{1}, _viewProj{1};
    FrameLights _light;
    int _screenWidth = 0, _screenHeight = 0, _renderWidth = 0, _renderHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    ScreenPlacement _screen;
    std::vector<DrawItem> _opaque;
    std::vector<std::uint32_t> _order;  // scratch: item indices sorted by mesh and texture
    std::vector<InstanceData> _instances;
    std::vector<InstanceGroup> _opaqueGroups, _shadowGroups;
    std::vector<SpriteItem> _sprites;
    std::vector<SpriteVertex> _spriteVertices;
    std::vector<Batch> _spriteBatches;
    std::vector<UIDrawItem> _uiItems;
    std::vector<UIVertex> _imageMesh;
    std::vector<GlyphQuad> _glyphs;
    std::vector<UiVertex> _uiVertices;
    std::vector<Batch> _uiBatches;
    TextLayout _textLayout;
    std::shared_ptr<const Font> _fonts[2];
    bool _fontsLoaded[2] = {false, false};
    Vector4 _frustum[6];
};

}  // namespace salto
