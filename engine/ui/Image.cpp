/*
 * Builds the triangles that draw one image, with texture coordinates running from (0, 0) at the
 * lower left to (1, 1). BuildMesh fits the rectangle to the sprite's aspect if asked, then emits
 * nothing, a whole image (plain or in nine slices) or a partial fill, depending on the fill
 * amount. The helpers append to the caller's vector, which BuildMesh clears first.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Image);

void FieldCodec<FillMethod>::Read(LoadContext& ctx, const nlohmann::json& j, FillMethod& v) {
    v = static_cast<FillMethod>(detail::ReadNamedEnum(
        ctx, j, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", static_cast<int>(FillMethod::Radial360)}}));
}

void Image::Reflect(Reflector& r) {
    ReflectGraphic(r);
    r.Field("sprite", _sprite);
    r.Field("fillAmount", _fillAmount);
    r.Field("fillMethod", _fillMethod);
    r.Field("fillOrigin", _fillOrigin);
    r.Field("fillClockwise", _fillClockwise);
    r.Field("preserveAspect", _preserveAspect);
    r.Check(_fillAmount >= 0 && _fillAmount <= 1, "fillAmount", "must be between 0 and 1");
    // Comes after the fillMethod field because the range depends on it: 0 to 1 for straight fills,
    // 0 to 3 for the radial one.
    r.Check(_fillOrigin >= 0 && _fillOrigin < OriginCount(_fillMethod), "fillOrigin",
            "must be 0 to " + std::to_string(OriginCount(_fillMethod) - 1) + " for this fillMethod");
}

int Image::OriginCount(FillMethod method) { return method == FillMethod::Radial360 ? 4 : 2; }

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons; treat it as empty rather than let it reach the mesh.
    _fillAmount = amount > 0 ? (amount < 1 ? amount : 1.0f) : 0.0f;
}

// An origin out of range is ignored and the old one stays. The range is that of the current
// method, so choose the method first: 3 is accepted only under Radial360.
void Image::SetFillOrigin(int origin) {
    if (origin >= 0 && origin < OriginCount(_fillMethod)) _fillOrigin = origin;
}

// Without a usable sprite or a rectangle with area, the input comes back unchanged, which also
// keeps zero out of the divisions below.
Rect Image::GetDrawingRect(const Rect& rect) const {
    if (!_preserveAspect || !_sprite || _sprite->width <= 0 || _sprite->height <= 0 || rect.width <= 0 ||
        rect.height <= 0)
        return rect;
    float spriteAspect = _sprite->aspect();
    float rectAspect = rect.width / rect.height;
    Rect r = rect;
    // A sprite wider than the rectangle keeps the full width and is centred vertically: 2:1 in 100
    // x 100 becomes 100 x 50, moved up by 25.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

namespace {

// Two triangles that share the diagonal from p0 to p1.
void Quad(const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1, std::vector<UIVertex>& out) {
    UIVertex a{{p0.x, p0.y}, {uv0.x, uv0.y}};
    UIVertex b{{p0.x, p1.y}, {uv0.x, uv1.y}};
    UIVertex c{{p1.x, p1.y}, {uv1.x, uv1.y}};
    UIVertex d{{p1.x, p0.y}, {uv1.x, uv0.y}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Derives the texture coordinate from the position, so a cut shape shows the same part of the
// picture as the whole would. The rectangle must have area; BuildMesh returns early otherwise.
UIVertex At(const Rect& r, const Vector2& p) {
    return {p, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
}

// Where a ray from the centre at `degrees` leaves the rectangle.
Vector2 EdgeHit(const Rect& r, float degrees) {
    float a = degrees * math::DEG2RAD;
    Vector2 d(std::cos(a), std::sin(a));
    Vector2 half = r.size() * 0.5f;
    // Distances along the ray to the vertical and the horizontal sides; the nearer one is where it
    // leaves. A ray parallel to a pair of sides never meets them, hence infinity: at 0 degrees in
    // a 200 x 100 rectangle the result is 100 to the right of the centre.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : INFINITY;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : INFINITY;
    return r.center() + d * std::min(tx, ty);
}

// Draws a fan of triangles around the centre. Its outline runs from the edge point at the start,
// through the corners the sweep has passed, to the edge point at the end; without the corners the
// shape would be cut off straight. A counter-clockwise sweep winds its triangles the opposite way
// to Quad.
void RadialFill(const Rect& r, int origin, bool clockwise, float amount, std::vector<UIVertex>& out) {
    static const float START[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    float start = START[origin];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    Vector2 c = r.center();

    // The corners in the order the sweep reaches them, by their angle past the start.
    std::array<std::pair<float, Vector2>, 4> corners = {{{0, {r.xMin(), r.yMin()}},
                                                         {0, {r.xMax(), r.yMin()}},
                                                         {0, {r.xMax(), r.yMax()}},
                                                         {0, {r.xMin(), r.yMax()}}}};
    for (auto& [phi, p] : corners) {
        float theta = std::atan2(p.y - c.y, p.x - c.x) * math::RAD2DEG;
        // Measured in the direction of travel. Clockwise from the bottom of a square, the
        // lower-left corner is at 45, the upper-left at 135, the upper-right at 225 and the
        // lower-right at 315.
        phi = math::Repeat360(dir * (theta - start));
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });

    // Room for the start, at most four corners and the end.
    Vector2 boundary[6];
    int n = 0;
    boundary[n++] = EdgeHit(r, start);
    // Half of a square sweeps 180 degrees and keeps the corners at 45 and 135, giving four points
    // and three triangles. A corner exactly at either end is left out because EdgeHit already
    // supplies that point.
    for (auto& [phi, p] : corners)
        if (phi > 0 && phi < sweep) boundary[n++] = p;
    boundary[n++] = EdgeHit(r, start + dir * sweep);
    UIVertex centre = At(r, c);
    for (int i = 0; i + 1 < n; ++i) out.insert(out.end(), {centre, At(r, boundary[i]), At(r, boundary[i + 1])});
}

void Sliced(const Rect& r, const Sprite& s, std::vector<UIVertex>& out) {
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
    // Borders that do not fit shrink together, so the corners still meet.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 30 in a width of 40 become 20 each; the middle column then has no
        // width and is skipped below.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The texture is cut at the sprite's original borders even when the drawn ones shrank, so a
    // corner is scaled down rather than cropped. A border of 16 in a width of 64 cuts at 0.25.
    const float us[4] = {0.0f, s.border.x / w, 1.0f - s.border.z / w, 1.0f};
    const float vs[4] = {0.0f, s.border.y / h, 1.0f - s.border.w / h, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // nothing to draw
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, out);
        }
}

}  // namespace

void Image::BuildMesh(const Rect& rect, std::vector<UIVertex>& out) const {
    out.clear();
    Rect r = GetDrawingRect(rect);
    if (r.width <= 0 || r.height <= 0 || _fillAmount <= 0) return;
    // Borders count only for a full image; a partial fill stretches the sprite as a whole.
    if (_fillAmount >= 1) {
        if (_sprite && _sprite->hasBorder() && _sprite->width > 0 && _sprite->height > 0)
            Sliced(r, *_sprite, out);
        else
            Quad(r.min(), r.max(), {0, 0}, {1, 1}, out);
        return;
    }
    float a = _fillAmount;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            // Position and texture are cut by the same share, so the picture is uncovered rather
            // than squeezed: 0.25 from the right of a 100-wide rectangle draws x from 75 to 100
            // with u from 0.75 to 1.
            if (_fillOrigin == static_cast<int>(OriginHorizontal::Right))
                Quad({r.xMax() - r.width * a, r.yMin()}, r.max(), {1 - a, 0}, {1, 1}, out);
            else
                Quad(r.min(), {r.xMin() + r.width * a, r.yMax()}, {0, 0}, {a, 1}, out);
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == static_cast<int>(OriginVertical::Top))
                Quad({r.xMin(), r.yMax() - r.height * a}, r.max(), {0, 1 - a}, {1, 1}, out);
            else
                Quad(r.min(), {r.xMax(), r.yMin() + r.height * a}, {0, 0}, {1, a}, out);
            break;
        // RadialFill uses the origin directly as an index into its four start angles, hence the
        // clamp.
        case FillMethod::Radial360: RadialFill(r, std::clamp(_fillOrigin, 0, 3), _fillClockwise, a, out); break;
    }
}

}  // namespace salto
