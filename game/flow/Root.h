#pragma once
// The start scene's root object: when created, it makes each of its children a top-level object
// that survives every scene load, then removes itself. Whatever the start scene places under it
// (the game's objects, the interface, the scene flow) therefore lasts for the whole run.
#include "engine/core/Component.h"

namespace salto {

class Root : public Component {
public:
    void Awake() override;
};

}  // namespace salto
