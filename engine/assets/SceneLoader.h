#pragma once
// Builds objects from scene and prefab files.
//
// Scene file:  { "objects": [ <object>, ... ] }
// Prefab file: { "root": <object> }
// <object>:    { "name": "...", "tag": "...", "layer": 0, "active": true,
//                "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//                "prefab": "prefabs/x.json",            (optional: an instance of a prefab)
//                "overrides": [ {"object": "Child/Path", "type": "Comp", ...fields} ],
//                "components": [ {"type": "Comp", "enabled": true, ...fields} ],
//                "children": [ <object>, ... ] }
// References {"ref": "A/B"} name objects by path from the roots of the file being loaded (for a
// prefab, from inside its root; "." is the root itself). Scene and prefab files hold no other
// top-level keys. A prefab instance's overrides and extra
// components and children merge into it before anything is read, so each field is read once.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace salto {

class Runtime;
class Object;
class AssetDatabase;

class SceneLoader {
public:
    // Objects nested deeper (prefab contents counted) are refused with a message.
    static constexpr int MAX_OBJECT_DEPTH = 100;

    // Loads a scene file into the runtime. Returns an empty string, or the error; on error nothing
    // of the scene is left behind.
    static std::string LoadScene(Runtime& runtime, AssetDatabase& db, const std::string& path);
    // Instantiates a prefab under `parent` (or as a root). On error returns nullptr and sets `error`.
    static Object* Instantiate(Runtime& runtime, AssetDatabase& db, const std::string& prefabPath, Object* parent,
                               std::string* error = nullptr);
    // Installs LoadScene as the runtime's scene loader.
    static void Install(Runtime& runtime, AssetDatabase& db);
};

}  // namespace salto
