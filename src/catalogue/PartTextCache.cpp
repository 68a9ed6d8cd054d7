// The text of each part of the progress tree as it was last written, so a save writes again only the parts that
// changed.
#include "catalogue/PartTextCache.h"

#include "catalogue/DecimalText.h"

namespace mt {

const std::string& PartTextCache::TextOf(const DataPartTheModel& part) {
    if (next_ == parts_.size()) parts_.emplace_back();
    Written& kept = parts_[next_++];
    if (kept.text.empty() || kept.shown != part.IsShow || kept.ids != part.listIdMarblesFillColor) {
        kept.ids = part.listIdMarblesFillColor;
        kept.shown = part.IsShow;
        Encode(part, kept.text);
    }
    return kept.text;
}

void PartTextCache::Encode(const DataPartTheModel& part, std::string& text) {
    constexpr std::string_view kShown = "{\"IsShow\":true,\"listIdMarblesFillColor\":[";
    constexpr std::string_view kHidden = "{\"IsShow\":false,\"listIdMarblesFillColor\":[";
    const auto& ids = part.listIdMarblesFillColor;
    text.assign(part.IsShow ? kShown : kHidden);
    const std::size_t start = text.size();
    text.resize(start + DecimalText::ListRoom(ids));
    const char* const end = DecimalText::WriteList(text.data() + start, ids);
    text.resize(static_cast<std::size_t>(end - text.data()));
    text += "]}";
}

} // namespace mt
