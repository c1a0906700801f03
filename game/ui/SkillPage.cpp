#include "game/ui/SkillPage.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SkillPage);

// Nothing on the page yet reads the game state.
void SkillPage::Reload() {}

}  // namespace salto
