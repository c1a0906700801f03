/*
 * Keeps the current scene index and location object in one State shared by all the static methods.
 * Load subscribes once to the location event, drops what belongs to another runtime, checks the
 * index, and then either announces the present location again or asks the runtime for the scene. A
 * starting location object raises its own event, which stores the pointer and passes the news on
 * through OnLocationLoaded.
 */
#include "game/world/LocationLoader.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "game/data/GameDatabase.h"
#include "game/data/LocationData.h"
#include "game/world/GameLocation.h"

namespace salto {

namespace {

struct State {
    GameLocation* currentLocation = nullptr;
    int currentSceneIndex = -1;
    // The runtime the scene index belongs to: a new runtime has nothing loaded.
    std::uint64_t runtimeSerial = 0;
    bool isInit = false;
    SubscriptionId subscription = 0;
};

State& S() {
    static State s;
    return s;
}

// Forgets what an earlier runtime had loaded.
void SyncWithRuntime() {
    State& s = S();
    const std::uint64_t serial = Runtime::HasCurrent() ? Runtime::Current().serial() : 0;
    if (s.runtimeSerial == serial) return;
    s.runtimeSerial = serial;
    s.currentSceneIndex = -1;
    s.currentLocation = nullptr;
}

}  // namespace

void LocationLoader::Init() {
    State& s = S();
    // A second subscription would announce each location twice.
    if (s.isInit) return;
    s.subscription = GameLocation::OnLocationLoaded.Subscribe(&LocationLoader::Location_OnLocationLoaded);
    s.isInit = true;
}

void LocationLoader::LoadLocation(int locationIndex) {
    std::string err = Load(locationIndex, SceneLoadMode::EndOfFrame);
    if (!err.empty()) std::fprintf(stderr, "salto: cannot load the location: %s\n", err.c_str());
}

std::string LocationLoader::LoadLocationNow(int locationIndex) { return Load(locationIndex, SceneLoadMode::Now); }

std::string LocationLoader::Load(int locationIndex, SceneLoadMode mode) {
    Init();
    SyncWithRuntime();
    const auto& locations = GameDatabase::locations();
    if (locationIndex < 0 || static_cast<std::size_t>(locationIndex) >= locations.size())
        return "there is no location " + std::to_string(locationIndex) + " (the game has " +
               std::to_string(locations.size()) + ")";
    const int sceneIndex = locations[static_cast<std::size_t>(locationIndex)]->sceneIndex();
    State& s = S();
    // Scenes are compared, not location indexes, so two locations that share a scene index do not
    // cause a reload.
    if (sceneIndex == s.currentSceneIndex) {
        // A scene loaded but not started yet announces its location when it starts.
        if (s.currentLocation) Location_OnLocationLoaded(s.currentLocation);
        return {};
    }
    // Recorded before the load, so a repeated request in the same frame does not load the scene
    // twice.
    s.currentSceneIndex = sceneIndex;
    // The loaded location goes with its scene; the new one is announced when it starts.
    s.currentLocation = nullptr;
    Runtime& rt = Runtime::Current();
    if (mode == SceneLoadMode::EndOfFrame) {
        rt.LoadScene(sceneIndex);
        return {};
    }
    std::string err = rt.LoadSceneNow(sceneIndex);
    // Forgetting the index lets the same location be requested again after a failure.
    if (!err.empty()) s.currentSceneIndex = -1;
    return err;
}

void LocationLoader::Location_OnLocationLoaded(GameLocation* location) {
    SyncWithRuntime();
    S().currentLocation = location;
    OnLocationLoaded.Raise();
}

void LocationLoader::Location_OnLocationDestroyed(GameLocation* location) {
    // An old location may be destroyed after a new one was announced; the new pointer must then
    // stay.
    if (S().currentLocation == location) S().currentLocation = nullptr;
}

GameLocation* LocationLoader::CurrentLocation() {
    SyncWithRuntime();
    return S().currentLocation;
}

int LocationLoader::currentSceneIndex() {
    SyncWithRuntime();
    return S().currentSceneIndex;
}

void LocationLoader::ResetForTests() {
    State& s = S();
    // Unsubscribing comes first because the reset below loses the subscription id.
    if (s.isInit) GameLocation::OnLocationLoaded.Unsubscribe(s.subscription);
    s = State{};
    OnLocationLoaded.Clear();
}

}  // namespace salto
