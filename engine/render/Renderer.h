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
#include "engine/render/StreamBuffer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/WindZone.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIVertex.h"

namespace salto {

class Camera;
class Font;
struct MipChain;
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
        int drawCalls = 0;     // every pass together
        int shadowDraws = 0;   // by pass
        int opaqueDraws = 0;
        int spriteDraws = 0;
        int uiDraws = 0;
        int opaqueItems = 0;   // meshes and parts drawn in the main pass
        int culledItems = 0;   // outside the camera's view
        int shadowCasters = 0;
        int sprites = 0;
        int uiTriangles = 0;
        std::size_t bytesUploaded = 0;  // buffer data sent to the GPU by the last SubmitFrame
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
    // Whether instanced draws name their first instance (GL 4.2 or ARB_base_instance).
    bool baseInstances() const { return _baseInstance; }
    // Draws from then on as a GL 3.3 driver without base instances must: the instance attributes
    // are pointed at each draw's instances. For testing that path on drivers that have them.
    void DisableBaseInstances() { _baseInstance = false; }

private:
    // Vertex attribute locations the mesh shaders share (the sprite and UI shaders have their own).
    enum Attribute : GLuint {
        POSITION = 0,
        NORMAL = 1,
        UV = 2,
        INSTANCE_MODEL = 3,   // 3 to 6
        INSTANCE_NORMAL = 7,  // 7 to 9
        INSTANCE_COLOR = 10,
        INSTANCE_PARAMS = 11,
        INSTANCE_SWAY = 12,
        VERTEX_COLOR = 13,
        VERTEX_SWAY = 14,
    };
    // A program's wind uniforms: the vertex shaders bend swaying surfaces by the frame's wind.
    struct WindUniforms {
        GLint wind = -1, direction = -1, shape = -1;
        void Find(const GlProgram& program);
        // With the program in use.
        void Set(const Vector4& wind, const Vector3& direction) const;
    };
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
        Vector4 sway;    // the material's sway weight, the plant's root height and phase, 0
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
        float sway[4];
    };
    struct InstanceGroup {
        const GpuMesh* mesh;
        GLuint texture;
        GLsizei first, count;  // in _instances
    };
    // Static scenery is merged at load, per look (texture, lit or not, shadows), into one vertex
    // buffer each, already in world space with the material's colour per vertex. Each batch is cut
    // into cells along x, so culling still drops what is out of view; neighbouring visible cells
    // draw in one call. The shadow map needs neither colour nor texture: every caster of every look
    // is merged once more, positions only, into one batch of its own.
    struct StaticVertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        std::uint32_t color;  // RGBA8, straight alpha
        // Bend (sway weight x metres above the plant's root), the root's phase, and the bend's growth
        // per metre of height (the weight above the root, 0 below), which turns the normal.
        Vector3 sway;
    };
    struct StaticCell {
        Vector3 centre;
        float radius;
        float maxBend;  // of its vertices: how far the wind may carry them out of the sphere
        GLsizei firstIndex, indexCount;
    };
    struct ShadowVertex {
        Vector3 position;
        Vector2 sway;  // bend and phase, as in StaticVertex
    };
    struct StaticBatch {
        GLuint texture = 0;
        bool unlit = false, receiveShadows = true, castShadows = true;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<StaticCell> cells;  // ordered along x
    };
    struct StaticRun {
        std::uint32_t batch;  // in _static; 0 in the shadow pass, which draws _staticShadow
        GLsizei firstIndex, indexCount;
    };
    struct StaticSource {
        const Material* material;
        std::uint32_t version;
    };
    struct SpriteItem {
        const SpriteRenderer* renderer;
        Matrix4 model;
        int order;
        float depth;
        GLuint texture;
        Vector4 uvRect;
        bool cutout;
    };
    struct SpriteVertex {
        Vector3 position;
        Vector2 uv;
        std::uint32_t color;  // premultiplied RGBA8
        Vector2 sway;         // bend and phase, as in StaticVertex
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

    // Where a scene sprite's picture is: the atlas and its rectangle there (x, y, width, height in
    // texture coordinates), or a texture of its own (0, 0, 1, 1).
    struct AtlasPlace {
        GLuint texture;
        Vector4 rect;
    };
    // Packs rectangles in rows ("shelves") into a square.
    class ShelfPacker {
    public:
        explicit ShelfPacker(int size) : _size(size) {}
        bool Place(int w, int h, int& x, int& y);

    private:
        struct Shelf {
            int y, height, used;
        };
        int _size;
        int _top = 0;
        std::vector<Shelf> _shelves;
    };

    const GpuMesh* Upload(const Mesh& mesh);
    static bool DecodeSprite(const Sprite& sprite, MipChain& picture);
    GLuint TextureFor(const Sprite* sprite);
    // Scene sprites up to ATLAS_MAX_SPRITE pixels share one atlas, so grass, clouds and the moon
    // batch across pictures.
    AtlasPlace SceneSpriteTexture(const Sprite* sprite);
    GLuint FontTexture(const Font& font, int index);
    void EnsureSceneTarget(int width, int height);
    // Makes the shadow map on first use; false when the driver cannot draw into it.
    bool EnsureShadowMap();
    void ComputeShadowMatrix(const Camera& camera, float aspect, const Light& light);

    void AddItem(const GpuMesh* mesh, const Matrix4& model, const Material* material, bool cast, bool receive,
                 const Vector3& swayRoot);
    void BuildOpaque();
    void BuildInstances();
    void AppendGroups(std::vector<std::uint32_t>& order, bool shadowPass, std::vector<InstanceGroup>& groups);
    void DrawGroups(const std::vector<InstanceGroup>& groups, bool shadowPass, int& passDraws);
    void PointInstanceAttributes(std::size_t byteOffset);
    // Static scenery (RendererStatic.cpp).
    void SyncStaticBatches();
    void BuildStaticBatches();
    void CullStatic(const Vector4 (&planes)[6], bool shadowPass, std::vector<StaticRun>& runs) const;
    // The wind's values for the shaders this frame (zero without an active zone).
    void BuildWind();
    void DrawStatic(const std::vector<StaticRun>& runs, bool shadowPass, int& passDraws);
    void DestroyStaticBatches();
    // Makes the batch's vertex array on first use and fills its buffers.
    template <class Vertex>
    void FillStaticBatch(StaticBatch& batch, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void BuildSprites(const Matrix4& view);
    void BuildUi();
    bool CoversScreen(const UIDrawItem& item) const;
    void AddImage(const UIDrawItem& item);
    void AddText(const UIDrawItem& item);
    void PushUiQuad(const Vector2 (&screen)[4], const Vector2 (&uv)[4], std::uint32_t color, GLuint texture);
    void PushUiVertex(const Vector2& screen, const Vector2& uv, std::uint32_t color, GLuint texture);

    void UploadInstances();
    void DrawShadows();
    void DrawOpaque();
    void DrawCutoutSprites();
    void DrawSprites();
    void DrawUi();

    Runtime* _runtime;
    bool _ready = false;
    bool _baseInstance = false;
    Stats _stats;

    GlProgram _meshProgram, _shadowProgram, _spriteProgram, _cutoutProgram, _uiProgram;
    struct {
        GLint viewProj, view, lightViewProj, normalOffset, texture, shadowMap, shadowOn, shadowStrength, lightDir,
            lightColor, ambient, fogMode, fogParams, fogColor;
    } _mu{};
    GLint _shadowViewProj = -1;
    GLint _spriteViewProj = -1, _spriteTexture = -1, _cutoutViewProj = -1, _cutoutTexture = -1;
    GLint _uiScreen = -1, _uiTexture = -1, _uiDistanceField = -1;
    WindUniforms _meshWind, _shadowWind, _spriteWind, _cutoutWind;

    GLuint _whiteTexture = 0;
    GLuint _clampSampler = 0, _repeatSampler = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    bool _shadowMapComplete = false;
    GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;  // colour: a texture; depth: a renderbuffer
    int _sceneWidth = 0, _sceneHeight = 0;
    GLuint _spriteVao = 0;
    GLuint _uiVao = 0;
    StreamBuffer _spriteVbo, _uiVbo, _instanceVbo;

    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::string, GLuint> _textures;
    GLuint _fontTextures[2] = {0, 0};
    static constexpr int ATLAS_SIZE = 2048, ATLAS_MAX_SPRITE = 512, ATLAS_PADDING = 8, ATLAS_MIP_LEVELS = 3;
    GLuint _atlasTexture = 0;
    ShelfPacker _atlasPacker{ATLAS_SIZE};
    std::unordered_map<std::string, AtlasPlace> _atlasPlaces;
    const Font* _fontsUploaded[2] = {nullptr, nullptr};

    // Per-frame state, rebuilt by BuildFrame.
    bool _hasCamera = false;
    Color _clearColor{0, 0, 0, 1};
    Matrix4 _view{1}, _viewProj{1};
    FrameLights _light;
    WindFrame _windFrame;
    Vector4 _wind{0};             // strength, turbulence, gust and flutter angles
    Vector3 _windDirection{0};    // direction x bend per metre; zero when nothing sways
    int _screenWidth = 0, _screenHeight = 0, _renderWidth = 0, _renderHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    ScreenPlacement _screen;
    bool _boxed = false;           // the screen is part of the drawable, between black bars
    bool _sceneOffscreen = false;  // the scene is drawn at another size than the screen's, then scaled
    bool _sceneHidden = false;     // under an opaque interface rectangle over the whole screen
    std::vector<DrawItem> _opaque;
    std::vector<std::uint32_t> _order;  // scratch: item indices sorted by mesh and texture
    std::vector<InstanceData> _instances;
    std::vector<InstanceGroup> _opaqueGroups, _shadowGroups;
    std::vector<SpriteItem> _sprites;
    std::vector<SpriteVertex> _spriteVertices;
    std::vector<Batch> _spriteBatches;  // the cutout ones first, then the blended ones
    std::size_t _cutoutBatchCount = 0;
    std::vector<StaticBatch> _static;
    StaticBatch _staticShadow;  // every caster, for the shadow pass
    std::vector<StaticSource> _staticSources;
    std::uint32_t _staticVersionSeen = 0, _staticMovesSeen = 0;
    bool _staticBuilt = false;
    std::vector<StaticRun> _staticOpaqueRuns, _staticShadowRuns;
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
