#pragma once
// The levels page's two mode buttons, classic and freedom: their words in the current language, the
// chosen mode's colours, and their positions and widths for the length of the language's words.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Image;
class RectTransform;
class Text;

class GameModeSelectionPanel : public Component {
public:
    static constexpr int WORD_CLASSIC = 8;
    static constexpr int WORD_FREEDOM = 9;
    static constexpr int MODE_CLASSIC = 0;
    static constexpr int MODE_FREEDOM = 1;
    struct ButtonGeometry {
        float x;      // the classic button sits at -x, the freedom button at +x
        float width;  // of both buttons
    };
    // By language row: the words differ in length.
    static constexpr std::array<ButtonGeometry, 7> GEOMETRY_BY_LANGUAGE{{{122.6222f, 456.84f},
                                                                         {153.0f, 517.6218f},
                                                                         {166.1432f, 543.9082f},
                                                                         {166.1432f, 543.9082f},
                                                                         {198.1647f, 607.9512f},
                                                                         {176.2432f, 564.0822f},
                                                                         {140.2249f, 492.0454f}}};

    void Reflect(Reflector& r) override;
    // modeIndex 0 is classic, 1 freedom; other values change no colour.
    void Redraw(int modeIndex);

private:
    Text* _standardModeButtonText = nullptr;
    Text* _freedomModeButtonText = nullptr;
    RectTransform* _standardModeButtonRectT = nullptr;
    RectTransform* _freedomModeButtonRectT = nullptr;
    Image* _standardModeButtonGradient = nullptr;
    Image* _standardModeButtonImage = nullptr;
    Image* _freedomModeButtonGradient = nullptr;
    Image* _freedomModeButtonImage = nullptr;
    Color _activeModeButtonColorGradient{0, 0, 0, 1};
    Color _activeModeButtonColor{0, 0, 0, 1};
    Color _inactiveModeButtonColor{0, 0, 0, 1};
};

}  // namespace salto
