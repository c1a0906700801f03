#pragma once
// The menu's tricks page: buying tricks. Its content is not built yet: the slot is in the menu so that the navigation
// bar opens it like every other page.
#include "game/ui/MenuPage.h"

namespace salto {

class TrickPage : public MenuPage {
public:
    void Reload() override;
};

}  // namespace salto
