#pragma once
// The scene-wide look: fog and ambient light. The values are static, one set for the whole run, as
// the game reads and changes them ("the scene's fog colour"); a RenderSettings component in a scene
// file sets all of them when it first becomes active (later changes by code stay), so each scene
// brings its own.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

template <>
struct FieldCodec<FogMode> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, FogMode& v);
};

struct RenderSettingsValues {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0.01f;  // exponential modes
    float fogStartDistance = 0;  // linear mode
    float fogEndDistance = 300;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
};

class RenderSettings : public Component {
public:
    using Values = RenderSettingsValues;

    static bool fog() { return _current.fog; }
    static void SetFog(bool on) { _current.fog = on; }
    static const Color& fogColor() { return _current.fogColor; }
    static void SetFogColor(const Color& c) { _current.fogColor = c; }
    static FogMode fogMode() { return _current.fogMode; }
    static void SetFogMode(FogMode m) { _current.fogMode = m; }
    static float fogDensity() { return _current.fogDensity; }
    static void SetFogDensity(float d) { _current.fogDensity = d < 0 ? 0 : d; }
    static float fogStartDistance() { return _current.fogStartDistance; }
    static float fogEndDistance() { return _current.fogEndDistance; }
    static void SetFogDistances(float start, float end);
    static const Color& ambientLight() { return _current.ambientLight; }
    static void SetAmbientLight(const Color& c) { _current.ambientLight = c; }

    static const Values& current() { return _current; }
    // Fog factor at a distance from the camera: 1 no fog, 0 all fog colour.
    static float FogFactor(const Values& v, float distance);
    // Defaults (tests).
    static void Reset();

    void Reflect(Reflector& r) override;
    void Awake() override;

private:
    Values _values;
    static inline Values _current;
};

}  // namespace salto
