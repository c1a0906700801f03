#include "game/flow/Root.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Root);

void Root::Awake() {
    Runtime& rt = runtime();
    std::vector<Object*> children;
    for (Transform* t : transform()->children()) children.push_back(t->gameObject());
    // Detaching re-activates each subtree on its own; with activation held, every Awake of the
    // children runs before any OnEnable, as for a freshly loaded scene.
    rt.SuspendActivation();
    for (Object* child : children) rt.DontDestroyOnLoad(child);
    rt.ResumeActivation(children);
    rt.Destroy(gameObject());
}

}  // namespace salto
