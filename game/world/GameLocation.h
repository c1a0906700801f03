#pragma once
// The one location object of a location scene. Before its first frame it announces itself (the
// location loader listens); the scene flow then hands it the location's LocationData and calls
// Reload, which applies the detail setting and the day or night look chosen by the player: light,
// fog, sky, mountains, clouds, grass, the objects that exist only by day or only by night, shadows
// and wind.
#include <functional>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/LocationData.h"

namespace salto {

class Light;
class SpriteRenderer;
class CloudMovementSystem;
class GrassSystem;

class GameLocation : public Component {
public:
    using OnLocationLoadedHandler = std::function<void(GameLocation* location)>;
    // Raised by every location object before its first frame, with itself.
    static inline Event<GameLocation*> OnLocationLoaded;

    // Set per scene: this location always runs without shadows and wind.
    bool LowQualityMode = false;

    void SetLocationData(AssetRef<LocationData> locationData);
    const AssetRef<LocationData>& currentLocationData() const { return _currentLocationData; }
    // The detail setting, then the day or night look of the stored data (only the detail setting
    // while no data has been given).
    void Reload();
    // Shadows and wind: on only with high detail on and the location not in low-quality mode.
    void UpdateQuality();

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

private:
    Light* _directionLight = nullptr;
    SpriteRenderer* _skyRenderer = nullptr;
    SpriteRenderer* _mountainsRenderer = nullptr;
    CloudMovementSystem* _cloudMovementSystem = nullptr;
    std::vector<Object*> _gameObjectsForDay;
    std::vector<Object*> _gameObjectsForNight;
    GrassSystem* _grassSystem = nullptr;
    Object* _windZone = nullptr;
    AssetRef<LocationData> _currentLocationData;
};

}  // namespace salto
