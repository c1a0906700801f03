/*
 * Switches the menu between its pages and passes the page number on to the navigation bar.
 * OpenPage is the one place that changes the current page, and UpdateNavBar can be called alone
 * when only the back-button switch has changed.
 */
#include "game/ui/MenuPageManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "game/services/SocialSystemManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/NavigationBar.h"

namespace salto {

SALTO_REGISTER_COMPONENT(MenuPageManager);

void MenuPageManager::Reflect(Reflector& r) {
    r.Required("_navigationBar", _navigationBar);
    r.Required("_menuPages", _menuPages);
    r.Check(!_menuPages.empty(), "_menuPages", "the menu needs at least one page");
    r.Field("IsNavBarBackButtonHidden", IsNavBarBackButtonHidden);
    r.Operation("OpenPage", this, &MenuPageManager::OpenPage);
    r.Operation("ShowLeaderboard", this, &MenuPageManager::ShowLeaderboard);
}

void MenuPageManager::OpenPage(int pageNumber) {
    // Returning before anything is written leaves the current page open and its number valid.
    if (pageNumber < 0 || pageNumber >= static_cast<int>(_menuPages.size())) return;
    // Set before UpdateNavBar, which passes this number to the bar.
    _currentPage = pageNumber;
    for (std::size_t i = 0; i < _menuPages.size(); ++i)
        _menuPages[i]->gameObject()->SetActive(static_cast<int>(i) == pageNumber);
    UpdateNavBar();
    // Reloaded last, when its object has been switched on and the others are off.
    _menuPages[static_cast<std::size_t>(pageNumber)]->Reload();
}

void MenuPageManager::UpdateNavBar() {
    // Copied before Redraw, which reads the switch to lay out the back button.
    _navigationBar->IsBackButtonHidden = IsNavBarBackButtonHidden;
    _navigationBar->Redraw(_currentPage);
}

void MenuPageManager::ShowLeaderboard() { SocialSystemManager::ShowLeaderboard(); }

}  // namespace salto
