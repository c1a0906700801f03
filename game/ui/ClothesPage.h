#pragma once
// The menu's clothes page: buying and wearing clothes, skin and hair colours. Its content is not built yet: the slot is in the menu so that the navigation
// bar opens it like every other page.
#include "game/ui/MenuPage.h"

namespace salto {

class ClothesPage : public MenuPage {
public:
    void Reload() override;
};

}  // namespace salto
