#pragma once
// The scene's directional light (sun or moon). It shines along +z of its transform. The main light
// is the first enabled one on an active object; the renderer draws with that one.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

// Soft shadows are drawn as hard ones.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

template <>
struct FieldCodec<LightShadows> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, LightShadows& v);
};

class Light : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    // Negative intensities are taken as 0.
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
    LightShadows shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    // How dark a shadow is: 0 none, 1 no direct light at all.
    float shadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s) { _shadowStrength = math::Clamp01(s); }
    // Shadows are cast within this distance of the camera.
    float shadowDistance() const { return _shadowDistance; }
    // Depth offset, in scene units, against surfaces shadowing themselves.
    float shadowBias() const { return _shadowBias; }

    // Direction the light travels, in world space.
    Vector3 direction() const;

    static Light* main();

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1.0f, 0.96f, 0.84f, 1.0f};
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
    float _shadowDistance = 60.0f;
    float _shadowBias = 0.05f;

    static inline std::vector<Light*> _all;
};

}  // namespace salto
