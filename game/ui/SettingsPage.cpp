#include "game/ui/SettingsPage.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SettingsPage);

// Nothing on the page yet reads the game state.
void SettingsPage::Reload() {}

}  // namespace salto
