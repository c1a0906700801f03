/*
 * Start only announces the object; the look is applied later, when Reload runs on data stored
 * through SetLocationData. Reload reads the chosen time of day once and picks each colour, sprite
 * and object list from that one flag, so the scene cannot mix day and night. Destruction is passed
 * on to LocationLoader, which drops its pointer if it is this object.
 */
#include "game/world/GameLocation.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/world/CloudMovementSystem.h"
#include "game/world/GrassSystem.h"
#include "game/world/LocationLoader.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLocation);

void GameLocation::Reflect(Reflector& r) {
    r.Required("_directionLight", _directionLight);
    r.Required("_skyRenderer", _skyRenderer);
    // Mountains, clouds and grass are optional, so Reload tests their pointers before use, while
    // the required objects are used without a test.
    r.Field("_mountainsRenderer", _mountainsRenderer);
    r.Field("_cloudMovementSystem", _cloudMovementSystem);
    r.Required("_gameObjectsForDay", _gameObjectsForDay);
    r.Required("_gameObjectsForNight", _gameObjectsForNight);
    r.Field("_grassSystem", _grassSystem);
    r.Required("_windZone", _windZone);
    r.Field("LowQualityMode", LowQualityMode);
}

void GameLocation::Start() { OnLocationLoaded.Raise(this); }

void GameLocation::OnDestroy() { LocationLoader::Location_OnLocationDestroyed(this); }

void GameLocation::SetLocationData(AssetRef<LocationData> locationData) {
    // Storing the data changes nothing on screen until Reload is called.
    _currentLocationData = std::move(locationData);
}

void GameLocation::UpdateQuality() {
    // LowQualityMode wins over the player's setting: high detail on with LowQualityMode true still
    // gives no shadows and an inactive wind object.
    const bool high = SettingsManager::IsHighDetailOn() && !LowQualityMode;
    _directionLight->SetShadows(high ? LightShadows::Hard : LightShadows::None);
    _windZone->SetActive(high);
}

void GameLocation::Reload() {
    UpdateQuality();
    if (!_currentLocationData) return;
    const LocationData& d = *_currentLocationData;
    const bool night = GameDatabase::gameSettings().selectedDayTime == DayTime::Night;

    // Light, fog and sky.
    _directionLight->SetColor(night ? d.lightColorNight() : d.lightColorDay());
    _directionLight->SetIntensity(night ? d.lightIntensiveNight() : d.lightIntensiveDay());
    RenderSettings::SetFogColor(night ? d.fogColorNight() : d.fogColorDay());
    _skyRenderer->SetSprite(night ? d.skySpriteNight() : d.skySpriteDay());

    // Backdrop and clouds.
    if (_mountainsRenderer) {
        _mountainsRenderer->SetColor(night ? d.mountainsColorNight() : d.mountainsColorDay());
        _mountainsRenderer->SetSprite(night ? d.mountainsSpriteNight() : d.mountainsSpriteDay());
    }
    if (_cloudMovementSystem) _cloudMovementSystem->SetCloudsColor(night ? d.cloudsColorNight() : d.cloudsColorDay());

    // Hide the look that is leaving before the other shows, so the two never stand together.
    const std::vector<Object*>& leaving = night ? _gameObjectsForDay : _gameObjectsForNight;
    const std::vector<Object*>& coming = night ? _gameObjectsForNight : _gameObjectsForDay;
    // An object listed for both day and night ends up active, because the second loop runs last.
    for (Object* o : leaving) o->SetActive(false);
    for (Object* o : coming) o->SetActive(true);

    if (_grassSystem) _grassSystem->SetGrassColor(night ? d.grassColorNight() : d.grassColorDay());
}

}  // namespace salto
