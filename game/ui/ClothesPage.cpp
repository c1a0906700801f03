#include "game/ui/ClothesPage.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(ClothesPage);

// Nothing on the page yet reads the game state.
void ClothesPage::Reload() {}

}  // namespace salto
