#pragma once
// A throw-away content directory for tests: write a few JSON files, then instantiate prefabs from it
// through the real loader, so private fields are set exactly as content sets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/TempDir.h"

namespace salto::test {

class ScratchContent {
public:
    ScratchContent() : _harness(std::make_unique<Harness>(_dir.path().string())) {
        _harness->runtime().AddSystem<AnimationSystem>();
    }

    void Write(const std::string& path, const std::string& json) {
        auto full = _dir.path() / path;
        std::filesystem::create_directories(full.parent_path());
        WriteFile(full, json);
    }

    // Instantiates a prefab as a root object; fails the test with the loader's message.
    Object* Instantiate(const std::string& prefabPath) {
        std::string error;
        Object* o = SceneLoader::Instantiate(_harness->runtime(), _harness->assets(), prefabPath, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }

    Harness& harness() { return *_harness; }
    Runtime& runtime() { return _harness->runtime(); }

private:
    TempDir _dir;
    std::unique_ptr<Harness> _harness;
};

}  // namespace salto::test
