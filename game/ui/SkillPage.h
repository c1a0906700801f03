#pragma once
// The menu's skills page: flip speed ("SPIN") and jump power, each with a bought level (0 to 6,
// bought with coins) and a chosen level (moved with minus and plus within what was bought). One row
// of level cells per skill. The page holds only the two prices of its last redraw; everything else
// is read from the progress store at each redraw, which runs on opening and after each of its own
// operations.
#include <array>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MenuPage.h"

namespace salto {

class Image;
class MenuPageManager;
class RectTransform;
class SoundSourceController;
class Text;
class TouchListener;

class SkillPage : public MenuPage {
public:
    // Slots of _cellSprites.
    static constexpr int CELL_FILLED = 0;
    static constexpr int CELL_EMPTY = 1;
    // Interface sound clips.
    static constexpr int CLIP_SELECT = 0;
    static constexpr int CLIP_PURCHASE = 1;
    static constexpr int WORD_SPIN = 12;
    static constexpr int WORD_JUMP_POWER = 13;
    // The icons' anchored x before the skill names, by language row (the names differ in width):
    // [0] before "SPIN", [1] before "JUMP POWER".
    static constexpr std::array<std::array<float, 2>, 7> ICON_X_BY_LANGUAGE{{
        {-85.1f, -157.0f},
        {-232.1f, -173.7f},
        {-96.25f, -108.0f},
        {-86.8f, -108.0f},
        {-139.27f, -97.3f},
        {-130.6f, -108.0f},
        {-84.84f, -129.4f},
    }};
    // Room between an icon's right edge (its pivot) and the centred name's first letter.
    static constexpr float ICON_GAP_BEFORE_NAME = 14.0f;
    // The icon's anchored x before a centred name: the table's, or further out when the name is wider.
    static float IconXBefore(const Text& name, float tableX);

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Reload() override;

    void MinusFlipSpeedButtonUp();
    void MinusJumpPowerButtonUp();
    void PlusFlipSpeedButtonUp();
    void PlusJumpPowerButtonUp();
    void PurchaseUpgradeFlipSpeed();
    void PurchaseUpgradeJumpPower();

    // Read by tests.
    int newFlipSpeedUpgradePrice() const { return _newFlipSpeedUpgradePrice; }
    int newJumpPowerUpgradePrice() const { return _newJumpPowerUpgradePrice; }
    TouchListener* minusFlipSpeedButton() const { return _minusFlipSpeedButton; }
    TouchListener* plusFlipSpeedButton() const { return _plusFlipSpeedButton; }
    TouchListener* upgradeFlipSpeedButton() const { return _upgradeFlipSpeedButton; }
    TouchListener* minusJumpPowerButton() const { return _minusJumpPowerButton; }
    TouchListener* plusJumpPowerButton() const { return _plusJumpPowerButton; }
    TouchListener* upgradeJumpPowerButton() const { return _upgradeJumpPowerButton; }
    Text* upgradeFlipSpeedButtonText() const { return _upgradeFlipSpeedButtonText; }
    const std::vector<Image*>& flipSpeedImageCells() const { return _flipSpeedImageCells; }
    const std::vector<Image*>& jumpPowerImageCells() const { return _jumpPowerImageCells; }
    Color currentFlipSpeedCellColor() const { return _currentFlipSpeedCellColor; }
    Color availableFlipSpeedCellColor() const { return _availableFlipSpeedCellColor; }
    Color lockedFlipSpeedCellColor() const { return _lockedFlipSpeedCellColor; }
    RectTransform* speedAttributeIconRectT() const { return _speedAttributeIconRectT; }
    Text* speedAttributeText() const { return _speedAttributeText; }

private:
    // The buttons and cells of one skill, so that both rows draw the same way.
    struct SkillRow {
        TouchListener* minus;
        TouchListener* plus;
        TouchListener* upgrade;
        Text* priceText;
        const std::vector<Image*>& cells;
        Color current, available, locked;
    };
    void Redraw();
    void RedrawRow(const SkillRow& row, int chosen, int bought, int coins, int& price);
    SkillRow FlipSpeedRow() const;
    SkillRow JumpPowerRow() const;

    SoundSourceController* _uiSoundSourceController = nullptr;
    MenuPageManager* _menuPageManager = nullptr;
    std::array<AssetRef<Sprite>, 2> _cellSprites;
    Color _currentFlipSpeedCellColor{0, 0, 0, 1};
    Color _availableFlipSpeedCellColor{0, 0, 0, 1};
    Color _lockedFlipSpeedCellColor{0, 0, 0, 1};
    Color _currentJumpPowerCellColor{0, 0, 0, 1};
    Color _availableJumpPowerCellColor{0, 0, 0, 1};
    Color _lockedJumpPowerCellColor{0, 0, 0, 1};
    TouchListener* _minusFlipSpeedButton = nullptr;
    TouchListener* _plusFlipSpeedButton = nullptr;
    TouchListener* _upgradeFlipSpeedButton = nullptr;
    Text* _upgradeFlipSpeedButtonText = nullptr;
    TouchListener* _minusJumpPowerButton = nullptr;
    TouchListener* _plusJumpPowerButton = nullptr;
    TouchListener* _upgradeJumpPowerButton = nullptr;
    Text* _upgradeJumpPowerButtonText = nullptr;
    std::vector<Image*> _flipSpeedImageCells;
    std::vector<Image*> _jumpPowerImageCells;
    Text* _speedAttributeText = nullptr;
    Text* _powerAttributeText = nullptr;
    RectTransform* _speedAttributeIconRectT = nullptr;
    RectTransform* _powerAttributeIconRectT = nullptr;
    int _newFlipSpeedUpgradePrice = 0;
    int _newJumpPowerUpgradePrice = 0;
};

}  // namespace salto
