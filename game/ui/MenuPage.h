#pragma once
// The base of the menu pages. A page holds no game state: Reload redraws it from the progress store
// and the word table, and the menu calls it each time the page is opened.
#include "engine/core/Component.h"

namespace salto {

class MenuPage : public Component {
public:
    virtual void Reload() = 0;
};

}  // namespace salto
