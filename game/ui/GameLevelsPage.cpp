#include "game/ui/GameLevelsPage.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLevelsPage);

// Nothing on the page yet reads the game state.
void GameLevelsPage::Reload() {}

}  // namespace salto
