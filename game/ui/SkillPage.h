#pragma once
// The menu's skills page: buying and choosing jump-power and flip-speed levels. Its content is not built yet: the slot is in the menu so that the navigation
// bar opens it like every other page.
#include "game/ui/MenuPage.h"

namespace salto {

class SkillPage : public MenuPage {
public:
    void Reload() override;
};

}  // namespace salto
