// The selection screen as laid out on the portrait canvas: header, scrolling grid of tiles, tips panel, popups.
#pragma once

namespace mt {

class PopupChooseModelController;

class SelectionScreenLayout {
public:
    static constexpr int kSortingOrder = 0;
    static constexpr float kHeaderHeight = 210.0f;

    // The screen (shown) with its header, scroll area and tips panel, the unlock popup and the
    // daily gift popup; the tile template comes from the templates.
    static PopupChooseModelController* Build();
};

} // namespace mt
