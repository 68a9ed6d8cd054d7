// Text label contents.
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string text) { text_ = std::move(text); }

} // namespace engine
