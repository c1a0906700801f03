#pragma once
// Holds the menu pages (the page number is the index in _menuPages), shows one at a time and keeps
// the navigation bar in step. The navigation buttons call OpenPage with their fixed page number;
// the interface manager reopens the last page whenever the menu is shown.
#include <vector>

#include "engine/core/Component.h"

namespace salto {

class MenuPage;
class NavigationBar;

class MenuPageManager : public Component {
public:
    int currentPage() const { return _currentPage; }
    // Shows that page, hides the others, redraws the bar and then the page. A number without a page
    // is ignored.
    void OpenPage(int pageNumber);
    // Hands the back-button switch to the bar and redraws it for the current page.
    void UpdateNavBar();
    // The leaderboard button.
    void ShowLeaderboard();

    // Whether the bar hides its back button (the menu was not opened over a paused level).
    bool IsNavBarBackButtonHidden = false;

    void Reflect(Reflector& r) override;

    NavigationBar* navigationBar() const { return _navigationBar; }
    const std::vector<MenuPage*>& menuPages() const { return _menuPages; }

private:
    int _currentPage = 0;
    NavigationBar* _navigationBar = nullptr;
    std::vector<MenuPage*> _menuPages;
};

}  // namespace salto
