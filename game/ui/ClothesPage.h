#pragma once
// The menu's clothes page: pages through the clothes of the content, buys locked ones with coins,
// puts on owned ones, and chooses the skin and hair colours (both free). After every change the
// character style manager dresses the character again from the stored choices. ClothView is one
// cloth cell. The page keeps only the cloth count and the page indexes; Reload sets them again on
// every opening, and the choices themselves live in the progress store.
#include <array>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "game/ui/MenuPage.h"

namespace salto {

class CharacterStyleManager;
class Image;
class RectTransform;
class SoundSourceController;
class Text;
class TouchListener;

// One cloth cell of a page.
class ClothView : public Component {
public:
    void Reflect(Reflector& r) override;

    TouchListener* touchListener = nullptr;
    RectTransform* cellRectT = nullptr;
    Image* backgroundImage = nullptr;
    Image* clothIconImage = nullptr;
    Object* clothPricePanel = nullptr;
    Text* clothPriceText = nullptr;
};

class ClothesPage : public MenuPage {
public:
    // Slots of _navigationButtons.
    static constexpr int BUTTON_PREVIOUS = 0;
    static constexpr int BUTTON_NEXT = 1;
    static constexpr int CLIP_SELECT = 0;
    static constexpr int CLIP_PURCHASE = 1;
    static constexpr int WORD_CLOTHES = 31;
    static constexpr int WORD_SKIN_COLOR = 32;
    static constexpr int WORD_HAIR_COLOR = 33;

    void Reflect(Reflector& r) override;
    void Reload() override;

    void NavigationButtonDown(bool next);
    void ClothCellTouchUp(int cellIndex);
    void SkinCellTouchDown(int cellIndex);
    void HairCellTouchDown(int cellIndex);

    // Read by tests.
    int pageSize() const { return static_cast<int>(_clothViews.size()); }
    int currentClothPageNumber() const { return _currentClothPageNumber; }
    int maxClothPageNumber() const { return _maxClothPageNumber; }
    const std::vector<ClothView*>& clothViews() const { return _clothViews; }
    Text* clothPageNumberText() const { return _clothPageNumberText; }
    RectTransform* selectedCellBorderRectT() const { return _selectedCellBorderRectT; }
    RectTransform* skinSelectedCellBorderRectT() const { return _skinSelectedCellBorderRectT; }
    RectTransform* hairSelectedCellBorderRectT() const { return _hairSelectedCellBorderRectT; }
    const std::vector<RectTransform*>& skinCellRectT() const { return _skinCellRectT; }
    const std::vector<RectTransform*>& hairCellRectT() const { return _hairCellRectT; }
    Object* navigationButton(int slot) const { return _navigationButtons[static_cast<std::size_t>(slot)]; }
    CharacterStyleManager* characterStyleManager() const { return _characterStyleManager; }

private:
    void Redraw();
    void DressUpCharacter();

    SoundSourceController* _uiSoundSourceController = nullptr;
    CharacterStyleManager* _characterStyleManager = nullptr;
    Text* _clothesPanelTitleText = nullptr;
    Text* _skinPanelTitleText = nullptr;
    Text* _hairPanelTitleText = nullptr;
    Text* _clothPageNumberText = nullptr;
    std::vector<ClothView*> _clothViews;
    RectTransform* _selectedCellBorderRectT = nullptr;
    Color _selectedCellBackgroundColor{0, 0, 0, 1};
    Color _availableCellBackgroundColor{0, 0, 0, 1};
    Color _notAvailableCellBackgroundColor{0, 0, 0, 1};
    std::array<Object*, 2> _navigationButtons{};
    RectTransform* _skinSelectedCellBorderRectT = nullptr;
    std::vector<RectTransform*> _skinCellRectT;
    RectTransform* _hairSelectedCellBorderRectT = nullptr;
    std::vector<RectTransform*> _hairCellRectT;
    int _clothCount = 0;
    int _maxClothPageNumber = 0;
    int _currentClothPageNumber = 0;
};

}  // namespace salto
