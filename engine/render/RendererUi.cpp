// The UI part of a frame: every canvas's images and texts, in the UI system's draw order, on top
// of the scene.
#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace salto {

namespace {

// Red goes in the lowest byte and alpha in the highest, with the colour already multiplied by
// alpha as the blend function in DrawUi expects. Adding 0.5 before the cast rounds to nearest. For
// example (1, 0.5, 0, 0.5) gives bytes 128, 64, 0, 128, packed as 0x80004080.
std::uint32_t PackPremultiplied(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    float a = math::Clamp01(c.a);
    return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

}  // namespace

// Whether the item is an opaque plain rectangle over the whole screen (a fade cover fully shown).
bool Renderer::CoversScreen(const UIDrawItem& item) const {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || image->color().a < 1 || image->fillAmount() < 1) return false;
    if (image->sprite() && !image->sprite()->path.empty()) return false;  // pictures may hold transparent pixels
    const glm::mat3& m = item.localToScreen;
    if (m[0][1] != 0 || m[1][0] != 0) return false;  // turned or sheared
    const Rect r = image->GetDrawingRect(item.rect);
    // A negative scale can swap the two corners, so the test below takes the min and max of each
    // axis.
    const Vector2 a = item.ToScreen(r.min()), b = item.ToScreen(r.max());
    return std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= static_cast<float>(_screenWidth) &&
           std::max(a.y, b.y) >= static_cast<float>(_screenHeight);
}

void Renderer::BuildUi() {
    _uiItems.clear();
    _uiVertices.clear();
    _uiBatches.clear();
    UISystem* ui = _runtime->GetSystem<UISystem>();
    if (ui) ui->BuildDrawList(_uiItems);
    // Nothing under a screen-filling opaque rectangle shows, so neither the scene nor the graphics
    // below it are drawn, and their pictures are not loaded yet (the first frame is such a cover).
    std::size_t firstShown = 0;
    _sceneHidden = false;
    // Searches from the topmost item down, so the highest cover wins: with covers at 1 and 3 of
    // five items, only 3 and 4 are drawn.
    for (std::size_t i = _uiItems.size(); i-- > 0;)
        if (CoversScreen(_uiItems[i])) {
            firstShown = i;
            _sceneHidden = true;
            // Cleared so that the block below does not queue the scene's picture. Whoever sets
            // this flag must do so before BuildUi runs.
            _sceneOffscreen = false;
            break;
        }
    if (_sceneOffscreen) {
        // The scene target, stretched over the whole screen under the canvases. Its rows are bottom
        // first, as GL drew them, like every picture's.
        EnsureSceneTarget(_renderWidth, _renderHeight);
        const float w = static_cast<float>(_screenWidth), h = static_cast<float>(_screenHeight);
        const Vector2 screen[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Pushed before any canvas item, because batches are drawn in the order they are pushed.
        PushUiQuad(screen, uv, 0xffffffffu, _sceneColor);
    }
    for (std::size_t i = firstShown; i < _uiItems.size(); ++i) {
        const UIDrawItem& item = _uiItems[i];
        // A colour with zero alpha would blend to no change, so the item costs neither vertices
        // nor a texture lookup.
        if (item.graphic->color().a <= 0) continue;
        if (dynamic_cast<const Image*>(item.graphic)) AddImage(item);
        else if (dynamic_cast<const Text*>(item.graphic)) AddText(item);
    }
    _stats.uiTriangles = static_cast<int>(_uiVertices.size() / 3);
}

// Extends the last batch while the texture stays the same, otherwise starts a new one at the
// current vertex. Textures A, A, B, A make three batches: joining the last A to the first would
// draw it under B.
void Renderer::PushUiVertex(const Vector2& screen, const Vector2& uv, std::uint32_t color, GLuint texture) {
    if (_uiBatches.empty() || _uiBatches.back().texture != texture)
        _uiBatches.push_back({texture, static_cast<GLint>(_uiVertices.size()), 0});
    _uiVertices.push_back({screen, uv, color});
    ++_uiBatches.back().count;
}

// The corners must run around the outline, since the two triangles share the diagonal from corner
// 0 to corner 2.
void Renderer::PushUiQuad(const Vector2 (&screen)[4], const Vector2 (&uv)[4], std::uint32_t color, GLuint texture) {
    for (int i : {0, 1, 2, 0, 2, 3}) PushUiVertex(screen[i], uv[i], color, texture);
}

void Renderer::AddImage(const UIDrawItem& item) {
    // The unchecked cast relies on BuildUi having tested the type.
    const Image& image = static_cast<const Image&>(*item.graphic);
    image.BuildMesh(item.rect, _imageMesh);
    if (_imageMesh.empty()) return;
    GLuint texture = TextureFor(image.sprite().get());
    std::uint32_t color = PackPremultiplied(image.color());
    for (const UIVertex& v : _imageMesh) PushUiVertex(item.ToScreen(v.position), v.uv, color, texture);
}

void Renderer::AddText(const UIDrawItem& item) {
    const Text& text = static_cast<const Text&>(*item.graphic);
    if (text.text().empty()) return;
    int style = text.fontStyle() == FontStyle::Bold ? 1 : 0;
    if (!_fontsLoaded[style]) {
        _fonts[style] = Font::Default(style == 1);
        // Set even when no font came back, so a failed load is not tried again every frame; the
        // null check below then skips the text.
        _fontsLoaded[style] = true;
    }
    const Font* font = _fonts[style].get();
    if (!font) return;
    GLuint texture = FontTexture(*font, style);
    // Layout appends to the list, so the previous text's glyphs must go first.
    _glyphs.clear();
    _textLayout.Layout(*font, text.text(), static_cast<float>(text.fontSize()), item.rect, text.alignment(), _glyphs);
    std::uint32_t color = PackPremultiplied(text.color());
    for (const GlyphQuad& q : _glyphs) {
        // All four corners are transformed, not just two, so glyphs stay correct when the element
        // is turned or sheared.
        Vector2 screen[4] = {item.ToScreen(q.min), item.ToScreen({q.max.x, q.min.y}), item.ToScreen(q.max),
                             item.ToScreen({q.min.x, q.max.y})};
        Vector2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        PushUiQuad(screen, uv, color, texture);
    }
}

// Draws what BuildUi queued, so it must run after it in the frame. With nothing queued it returns
// before touching any GL state. Depth testing and face culling are left off on return, so a later
// pass that needs them must enable them itself.
void Renderer::DrawUi() {
    if (_uiVertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is one because vertex colours are already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _uiProgram.Use();
    glUniform2f(_uiScreen, static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
    glUniform1i(_uiTexture, 0);
    glBindVertexArray(_uiVao);
    _stats.bytesUploaded += _uiVbo.Upload(GL_ARRAY_BUFFER, _uiVertices.data(), _uiVertices.size() * sizeof(UiVertex));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _clampSampler);
    // Matches neither 0 nor 1, so the first batch always sets the uniform; after that it is set
    // only when the batches switch between font and other textures.
    int distanceField = -1;
    for (const Batch& b : _uiBatches) {
        int df = b.texture == _fontTextures[0] || b.texture == _fontTextures[1] ? 1 : 0;
        if (df != distanceField) glUniform1i(_uiDistanceField, distanceField = df);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++_stats.uiDraws;
    }
    // A bound sampler overrides the texture's own filtering and wrapping, so it must not stay on
    // the unit for later draws.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    // glClear also obeys the depth mask, so leaving it off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace salto
