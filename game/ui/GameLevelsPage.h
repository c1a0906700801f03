#pragma once
// The menu's levels page: classic and freedom levels by page, day or night, and the start of a level. Its content is not built yet: the slot is in the menu so that the navigation
// bar opens it like every other page.
#include "game/ui/MenuPage.h"

namespace salto {

class GameLevelsPage : public MenuPage {
public:
    void Reload() override;
};

}  // namespace salto
