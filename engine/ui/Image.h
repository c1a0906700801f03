#pragma once
// A sprite (or a plain rectangle without one) tinted by the graphic's colour, optionally filled only
// in part: a horizontal or vertical bar, or a radial sweep for round bars and timers.
#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIVertex.h"

namespace salto {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

template <>
struct FieldCodec<FillMethod> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, FillMethod& v);
};

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const AssetRef<Sprite>& sprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> sprite) { _sprite = std::move(sprite); }

    // Part of the picture shown, 0 (nothing) to 1 (all); values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int fillOrigin() const { return _fillOrigin; }
    // Values outside the method's origins are ignored.
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // Keeps the sprite's width-to-height ratio, centred in the rectangle.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    // Number of origins the method has.
    static int OriginCount(FillMethod method);

    // The part of `rect` the picture covers: all of it, or the centred, letterboxed fit when the
    // aspect is preserved.
    Rect GetDrawingRect(const Rect& rect) const;

    // Triangles (three vertices each) that draw the image into `rect`, in local units. A sprite with
    // a border is drawn nine-sliced while the image is whole (one sprite pixel per canvas unit,
    // borders shrunk evenly when the rectangle is too small for them); a partial fill cuts the
    // stretched picture. `out` is cleared first.
    void BuildMesh(const Rect& rect, std::vector<UIVertex>& out) const;

    void Reflect(Reflector& r) override;

private:
    AssetRef<Sprite> _sprite;
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace salto
