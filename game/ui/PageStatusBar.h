#pragma once
// The row of page dots under a paged list (the levels page): one dot per page, centred on x = 0,
// the shown page's dot in the active colour. A single page shows no dots.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Image;

class PageStatusBar : public Component {
public:
    static constexpr float DEFAULT_CELL_OFFSET_X = 60.0f;
    static constexpr const char* CELL_NAME_PREFIX = "PageCell";

    // Once: makes max(1, maxPageCount) dots, the template being dot 0 and copies of it the others.
    void Init(int maxPageCount);
    bool isInit() const { return _isInit; }
    // Shows the first pageCount dots in a centred row, the selected one in the active colour.
    void Redraw(int pageCount, int selectedPageIndex);

    // Anchored x of dot k in a row of pageCount dots.
    static float CellX(float cellOffsetX, int pageCount, int k);

    void Reflect(Reflector& r) override;

    const std::vector<Image*>& pageCells() const { return _pageCells; }

private:
    Image* CopyCell(int k);

    Image* _pageCellDefault = nullptr;
    float _cellOffsetX = DEFAULT_CELL_OFFSET_X;
    Color _pageCellColorActive{0, 0, 0, 1};
    Color _pageCellColorInactive{0, 0, 0, 1};
    std::vector<Image*> _pageCells;
    bool _isInit = false;
};

}  // namespace salto
