// The reward popup's two arrangements, tall and wide, and the choice between them.
#include "screens/PopupRVGoldLayout.h"

#include <algorithm>

namespace mt {

namespace {

constexpr float kMargin = 12.0f;
constexpr float kGap = 20.0f;
constexpr float kTallBalanceTop = 152.0f; // where the balance sits in a phone's portrait window
constexpr float kWideBalanceTop = 22.0f;

using Layout = PopupRVGoldLayout;

// The free band between the balance and the banner, as bottom and top relative to the centre.
struct Band {
    float bottom;
    float top;
    float Height() const { return top - bottom; }
};

Band FreeBand(glm::vec2 canvas, float balanceTop) {
    const float half = canvas.y * 0.5f;
    return {-half + Layout::kBannerHeight + kMargin, half - balanceTop - Layout::kBalanceSize.y - kMargin};
}

glm::vec2 BalanceAt(glm::vec2 canvas, float balanceTop) {
    return {0.0f, canvas.y * 0.5f - balanceTop - Layout::kBalanceSize.y * 0.5f};
}

// The panel on top, the MREC under it, both at one scale, centred in the band.
Layout Tall(glm::vec2 canvas) {
    const Band band = FreeBand(canvas, kTallBalanceTop);
    const float column = Layout::kPanelSize.y + kGap + Layout::kMrecSize.y;
    const float scale =
        std::clamp(std::min(band.Height() / column, (canvas.x - 2.0f * kMargin) / Layout::kPanelSize.x), 0.0f, 1.0f);
    const float top = band.top - (band.Height() - column * scale) * 0.5f;
    Layout layout;
    layout.balance = BalanceAt(canvas, kTallBalanceTop);
    layout.panelScale = layout.mrecScale = scale;
    layout.panel = {0.0f, top - Layout::kPanelSize.y * 0.5f * scale};
    layout.mrec = {0.0f, top - (Layout::kPanelSize.y + kGap + Layout::kMrecSize.y * 0.5f) * scale};
    return layout;
}

// The panel on the left, filling the band's height; the MREC on its right, from below the arrow
// strip down to the band's bottom.
Layout Wide(glm::vec2 canvas) {
    const Band band = FreeBand(canvas, kWideBalanceTop);
    const float width = canvas.x - 2.0f * kMargin - kGap;
    float scale = std::clamp(band.Height() / Layout::kPanelSize.y, 0.0f, 1.0f);
    const float panelY = (band.bottom + band.top) * 0.5f;
    const float mrecTop = panelY + Layout::kArrowStripBottom * scale - kGap * 0.5f;
    float mrecScale = std::clamp((mrecTop - band.bottom) / Layout::kMrecSize.y, 0.0f, 1.0f);
    // A narrow window shrinks both, keeping their proportion.
    const float need = Layout::kPanelSize.x * scale + Layout::kMrecSize.x * mrecScale;
    if (need > width) {
        scale *= width / need;
        mrecScale *= width / need;
    }
    const float group = Layout::kPanelSize.x * scale + kGap + Layout::kMrecSize.x * mrecScale;
    Layout layout;
    layout.balance = BalanceAt(canvas, kWideBalanceTop);
    layout.panelScale = scale;
    layout.mrecScale = mrecScale;
    layout.panel = {-group * 0.5f + Layout::kPanelSize.x * 0.5f * scale, panelY};
    layout.mrec = {group * 0.5f - Layout::kMrecSize.x * 0.5f * mrecScale,
                   mrecTop - Layout::kMrecSize.y * 0.5f * mrecScale};
    return layout;
}

} // namespace

PopupRVGoldLayout PopupRVGoldLayout::For(glm::vec2 canvasSize) {
    const Layout tall = Tall(canvasSize);
    const Layout wide = Wide(canvasSize);
    return wide.panelScale > tall.panelScale ? wide : tall;
}

} // namespace mt
