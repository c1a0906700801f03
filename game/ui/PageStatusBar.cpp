/*
 * Builds a row of dots once and then reuses it for any page count. Init must come before Redraw,
 * which only shows, hides, moves and colours the dots already made; without Init it has none to
 * draw.
 */
#include "game/ui/PageStatusBar.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(PageStatusBar);

void PageStatusBar::Reflect(Reflector& r) {
    r.Required("_pageCellDefault", _pageCellDefault);
    r.Field("_cellOffsetX", _cellOffsetX);
    r.Field("_pageCellColorActive", _pageCellColorActive);
    r.Field("_pageCellColorInactive", _pageCellColorInactive);
}

float PageStatusBar::CellX(float cellOffsetX, int pageCount, int k) {
    // The first term is the left end of the centred row, the second steps right from it. With an
    // offset of 60, three pages give -60, 0 and 60, and four give -90, -30, 30 and 90.
    return cellOffsetX * static_cast<float>(1 - pageCount) * 0.5f + cellOffsetX * static_cast<float>(k);
}

void PageStatusBar::Init(int maxPageCount) {
    // Later calls do nothing, so the first maxPageCount fixes how many dots there will ever be.
    if (_isInit) return;
    _isInit = true;
    _pageCells.push_back(_pageCellDefault);
    for (int k = 1; k < maxPageCount; ++k) _pageCells.push_back(CopyCell(k));
}

// A dot is a rectangle and an image: the copy takes the template's layout and look.
Image* PageStatusBar::CopyCell(int k) {
    Object* cell = runtime().CreateObject(CELL_NAME_PREFIX + std::to_string(k), gameObject());
    auto* rect = cell->AddComponent<RectTransform>();
    if (const RectTransform* from = _pageCellDefault->GetComponent<RectTransform>()) {
        rect->SetAnchorMin(from->anchorMin());
        rect->SetAnchorMax(from->anchorMax());
        rect->SetPivot(from->pivot());
        // Redraw later replaces x but keeps y, so the copied y is what holds the dots on the
        // template's line.
        rect->SetAnchoredPosition(from->anchoredPosition());
        rect->SetSizeDelta(from->sizeDelta());
    }
    auto* image = cell->AddComponent<Image>();
    image->SetSprite(_pageCellDefault->sprite());
    image->SetColor(_pageCellDefault->color());
    image->SetRaycastTarget(_pageCellDefault->raycastTarget());
    image->SetPreserveAspect(_pageCellDefault->preserveAspect());
    cell->SetActive(_pageCellDefault->gameObject()->activeSelf());
    return image;
}

void PageStatusBar::Redraw(int pageCount, int selectedPageIndex) {
    for (std::size_t i = 0; i < _pageCells.size(); ++i) {
        const int k = static_cast<int>(i);
        Image* cell = _pageCells[i];
        // Dots past pageCount are hidden, not destroyed, and come back when the count grows.
        cell->gameObject()->SetActive(k < pageCount);
        if (auto* rect = cell->GetComponent<RectTransform>()) {
            Vector2 p = rect->anchoredPosition();
            p.x = CellX(_cellOffsetX, pageCount, k);
            rect->SetAnchoredPosition(p);
        }
        cell->SetColor(k == selectedPageIndex ? _pageCellColorActive : _pageCellColorInactive);
    }
    // The loop has already hidden the dots after the first, so only dot 0 is left to hide.
    if (pageCount <= 1 && !_pageCells.empty()) _pageCells[0]->gameObject()->SetActive(false);
}

}  // namespace salto
