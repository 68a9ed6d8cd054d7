// Building a replay's parts from a progress record and reading the timeline at any moment.
#include "view/TimelapsePlan.h"

#include "core/DataModel.h"
#include "core/ModelController.h"

#include <algorithm>
#include <cmath>

namespace mt {

// Lays the parts of a progress record end to end on a time axis and answers what is to be seen at
// a moment. The constructor fixes one window per part, in the same order as the parts, and the
// queries only read them, so times may be asked in any order. Steps are numbered across the whole
// replay, and each window keeps the count reached before it, which turns a step number into a part
// and an id.
std::vector<TimelapsePart> TimelapsePlan::PartsOf(const ModelController& model, const DataModel& record) {
    std::vector<TimelapsePart> parts;
    for (int i = 0; i < model.PartCount(); ++i) {
        const PartTheModel* part = model.PartAt(i);
        if (part == nullptr) continue;
        const auto found = record.DataPartTheModel.find(part->typePart);
        if (found == record.DataPartTheModel.end() || !found->second) continue;
        DataPartTheModel copy = *found->second;
        part->CleanRecord(copy);
        // A part shown but with nothing coloured stays in: it gets a slide and no colouring time.
        if (!copy.IsShow && copy.listIdMarblesFillColor.empty()) continue;
        parts.push_back({i, std::move(copy.listIdMarblesFillColor)});
    }
    return parts;
}

TimelapsePlan::TimelapsePlan(std::vector<TimelapsePart> parts, double seconds)
    : parts_(std::move(parts)), seconds_(std::max(seconds, 0.0)) {
    for (const TimelapsePart& part : parts_)
        total_ += static_cast<int>(part.ids.size());
    const double count = static_cast<double>(std::max<std::size_t>(parts_.size(), 1));
    // In 8 seconds, 2 parts slide for 0.6 each, but 10 parts only for 8 * 0.25 / 10 = 0.2 each,
    // which leaves 7.36 - 2.0 = 5.36 seconds for colouring.
    slide_ = std::min(kSlideSeconds, seconds_ * kSlideShare / count);
    const double colouring = std::max(seconds_ * (1.0 - kHoldShare) - slide_ * count, 0.0);
    perMarble_ = total_ > 0 ? colouring / static_cast<double>(total_) : 0.0;
    double cursor = 0.0;
    int before = 0;
    for (const TimelapsePart& part : parts_) {
        windows_.push_back({cursor, cursor + slide_, before});
        cursor += slide_ + perMarble_ * static_cast<double>(part.ids.size());
        before += static_cast<int>(part.ids.size());
    }
}

// The 1e-9 keeps a time that falls a rounding error short of a slot from showing one marble too
// few.
int TimelapsePlan::ColouredAt(double t) const {
    int coloured = 0;
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const Window& w = windows_[p];
        const int size = static_cast<int>(parts_[p].ids.size());
        if (t < w.colourStart) break;
        // A marble takes its colour at the start of its own slot, the last one when the part's
        // time is up: a part's last step and the next part's slide never share a moment.
        const double slots = perMarble_ > 0.0 ? std::floor((t - w.colourStart) / perMarble_ + 1e-9) + 1.0 : size;
        coloured = w.before + static_cast<int>(std::clamp(slots, 0.0, static_cast<double>(size)));
    }
    return std::min(coloured, total_);
}

std::pair<std::size_t, int> TimelapsePlan::Step(int n) const {
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const int size = static_cast<int>(parts_[p].ids.size());
        // With parts of 3 and 2 marbles, step 3 fails 3 < 0 + 3 and becomes entry 3 - 3 = 0 of the
        // second part.
        if (n < windows_[p].before + size) return {p, parts_[p].ids[static_cast<std::size_t>(n - windows_[p].before)]};
    }
    return {parts_.size(), -1};
}

float TimelapsePlan::SlideAt(std::size_t part, double t) const {
    if (part >= windows_.size()) return -1.0f;
    const Window& w = windows_[part];
    if (t < w.slideStart) return -1.0f;
    if (slide_ <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp((t - w.slideStart) / slide_, 0.0, 1.0));
}

double TimelapsePlan::TurnAt(double t) const { return seconds_ > 0.0 ? std::clamp(t / seconds_, 0.0, 1.0) : 1.0; }

double TimelapsePlan::FrameTime(int frame, int frames) const {
    // A single frame shows the finished picture, and the division by frames - 1 never meets zero.
    if (frames <= 1) return seconds_;
    return seconds_ * static_cast<double>(frame) / static_cast<double>(frames - 1);
}

} // namespace mt
