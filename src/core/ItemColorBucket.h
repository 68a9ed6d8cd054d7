// One colour bucket: its number, how many marbles of it still wait for a flight, and choosing it.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace mt {

class ItemColorBucket : public engine::Cloneable<ItemColorBucket> {
public:
    static constexpr float kScaleSeconds = 0.8f;
    static constexpr float kChosenScale = 1.3f;

    int Number = 0;
    int Quantity = 0; // marbles of this number in the chosen part with no flight launched at them
    engine::Handle<engine::Image> imgIcon;
    std::function<void()> ChangeColorBucket; // the row's: called when Quantity drops to 0
    engine::Handle<engine::Button> btnOnClick;
    // The part's own group of this number (shared with it, never copied).
    std::shared_ptr<const std::vector<int>> marbleValues;

    void Start() override;

    void SetUp(int number, std::shared_ptr<const std::vector<int>> _marbleValues, std::function<void()> action);
    void ShowUI(int number);
    void BtnOnClick();
    void MinusQuantity();

    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace mt
