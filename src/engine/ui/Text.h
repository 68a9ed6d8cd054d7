// A text label on the UI: its string, size, style, colour and alignment (the font is the renderer's).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// Where the text sits inside its rectangle: one of nine places, row (upper, middle, lower) then column.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

// Lines wrap at the rectangle's width and may run over its height.
class Text : public Cloneable<Text, Graphic> {
public:
    Text() : Cloneable(kDefaultColor) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; } // reference pixels
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

private:
    static constexpr glm::vec4 kDefaultColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

} // namespace engine
