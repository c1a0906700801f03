#pragma once
// The menu's settings page: sounds, music, detail, language, tutorial and privacy policy. Its content is not built yet: the slot is in the menu so that the navigation
// bar opens it like every other page.
#include "game/ui/MenuPage.h"

namespace salto {

class SettingsPage : public MenuPage {
public:
    void Reload() override;
};

}  // namespace salto
