// A text label on the UI: the string it shows (the font and drawing belong to the renderer).
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {

class Text : public Cloneable<Text> {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

private:
    std::string text_;
};

} // namespace engine
