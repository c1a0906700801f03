#include "game/ui/TrickPage.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(TrickPage);

// Nothing on the page yet reads the game state.
void TrickPage::Reload() {}

}  // namespace salto
