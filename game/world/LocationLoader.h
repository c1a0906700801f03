#pragma once
// Loads location scenes. A location is loaded only when its scene is not the one loaded already;
// either way the scene's GameLocation is announced through OnLocationLoaded once it is ready: on a
// later frame, when a new scene's location object starts, or within the call when the scene was
// loaded already (the location object then keeps its state). The scene flow calls LoadLocation after
// its fade-out and listens to OnLocationLoaded; boot code and tools outside the frame use
// LoadLocationNow.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace salto {

class GameLocation;

class LocationLoader {
public:
    LocationLoader() = delete;

    // locationIndex indexes GameDatabase::locations. The scene is replaced at the end of the frame
    // (objects made persistent survive). An index outside the list is reported and does nothing.
    static void LoadLocation(int locationIndex);
    // The same, but the scene is loaded before the call returns (its location announces itself
    // before its first frame). Returns "" or the error. Not for use inside a frame.
    static std::string LoadLocationNow(int locationIndex);

    // The last location object announced; null before the first and once it is destroyed.
    static GameLocation* CurrentLocation();
    static inline Event<> OnLocationLoaded;

    // Build index of the location scene loaded last in the current runtime; -1 when none.
    static int currentSceneIndex();

    // Called by a location object that is going away, so it is never handed out afterwards.
    static void Location_OnLocationDestroyed(GameLocation* location);

    // Back to the program-start state. Tests only.
    static void ResetForTests();

private:
    enum class SceneLoadMode { EndOfFrame, Now };

    static void Init();
    static std::string Load(int locationIndex, SceneLoadMode mode);
    static void Location_OnLocationLoaded(GameLocation* location);
};

}  // namespace salto
