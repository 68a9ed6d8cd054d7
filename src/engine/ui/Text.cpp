// Text label contents and size.
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Text::SetText(std::string text) { text_ = std::move(text); }

void Text::SetFontSize(int size) { fontSize_ = std::max(size, 1); }

} // namespace engine
